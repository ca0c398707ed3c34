#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// An input/output failure, carrying the numeric code users of the old catalogue reader know
// (2 file not found, 5 access denied, 32 sharing violation, ...) and its text.
class IoError : public std::runtime_error
{
public:
    explicit IoError(int code);

    int code() const noexcept { return m_code; }

    // The text shown for a code: the known ones by name, any other as "I/O error <code>".
    static std::string textFor(int code);

    // Maps a Linux errno onto the codes above.
    static int codeFromErrno(int err);

private:
    int m_code;
};

[[noreturn]] void throwIoErrorFromErrno(int err);

}
