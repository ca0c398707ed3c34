#include "files.h"

#include "ioerror.h"
#include "utf16.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

namespace platform {

namespace {

// GetLastError's codes are the ones IoError carries.
[[noreturn]] void throwLastError()
{
    throw IoError(static_cast<int>(::GetLastError()));
}

// Windows' file functions take a path of any length in its extended form, full and with "\\?\"
// in front; the plain form stops at MAX_PATH (260 characters) unless both the system and the
// program's manifest allow long paths. The extended form is taken as it is written, so the path
// is made full first by the plain form's rules: "/" as "\", "." and ".." resolved, a relative
// path taken from the current folder, a device name (CON, NUL) left a device.
std::wstring extendedPath(const std::string& path)
{
    constexpr std::wstring_view extended = L"\\\\?\\";
    const std::wstring plain = Utf16(path);
    if (plain.starts_with(extended))
        return plain;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(
            plain.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return plain; // opening it tells what is wrong with it
        const bool fits = length < full.size();
        // Too small a buffer is told the size it needs, its terminating zero counted.
        full.resize(length);
        if (fits)
            break;
    }
    if (full.starts_with(L"\\\\.\\"))
        return full;
    if (full.starts_with(L"\\\\"))
        return std::wstring(extended) + L"UNC" + full.substr(1);
    if (full.size() >= 2 && full[1] == L':')
        return std::wstring(extended) + full;
    return full;
}

class FileStream : public ReadStream
{
public:
    explicit FileStream(HANDLE file)
        : m_file(file)
    {
    }
    ~FileStream() override { ::CloseHandle(m_file); }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t read(char* buffer, std::size_t size) override
    {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
        DWORD got = 0;
        if (!::ReadFile(m_file, buffer, wanted, &got, nullptr))
            throwLastError();
        return got;
    }

private:
    HANDLE m_file;
};

}

bool Files::isRegularFile(const std::string& path) const
{
    const DWORD attributes = ::GetFileAttributesW(extendedPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES
        && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

std::unique_ptr<ReadStream> Files::openForSharedReading(const std::string& path) const
{
    // Sharing reading only: while we read, nobody may write, and a file someone already holds
    // open for writing is refused by Windows itself with a sharing violation.
    const HANDLE file = ::CreateFileW(extendedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throwLastError();
    auto stream = std::make_unique<FileStream>(file);
    // A pipe or a device put in the file's place after the existence test is not read.
    if (::GetFileType(file) != FILE_TYPE_DISK)
        throw IoError(IoError::FileNotFound);
    return stream;
}

}
