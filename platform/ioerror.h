#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// An input/output failure, carrying the numeric code users of the old catalogue reader know
// (the classic Windows codes: 2 file not found, 3 path not found, 4 too many open files,
// 5 access denied, 32 sharing violation, ...) and its text.
class IoError : public std::runtime_error
{
public:
    static constexpr int FileNotFound = 2;
    static constexpr int InvalidFilename = 3;
    static constexpr int TooManyOpenFiles = 4;
    static constexpr int AccessDenied = 5;
    static constexpr int NotReady = 21;
    static constexpr int ReadFault = 30;
    static constexpr int GeneralFailure = 31;
    static constexpr int SharingViolation = 32;
    static constexpr int ReadBeyondEnd = 100;
    static constexpr int DiskFull = 101;
    static constexpr int InvalidNumericInput = 106;

    explicit IoError(int code);

    int code() const noexcept { return m_code; }

    // The text shown for a code: the known ones by name, any other as "I/O error <code>".
    static std::string textFor(int code);

private:
    int m_code;
};

}
