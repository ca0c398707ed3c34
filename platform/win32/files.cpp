#include "files.h"

#include "ioerror.h"
#include "utf16.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// GetLastError's codes are the ones IoError carries.
[[noreturn]] void throwLastError()
{
    throw IoError(static_cast<int>(::GetLastError()));
}

constexpr std::wstring_view kExtended = L"\\\\?\\";

// A path Windows' plain form would take as it is: from a drive's root ("C:\...") or a share
// ("\\server\share\..."), "\" between names, and no name that is "." or ".." or empty but the
// one after a closing "\". A name may end in a dot or a blank, as the folder names the system
// itself gives may (the program's own path among them), which only the extended form keeps.
bool isFullAndPlain(std::wstring_view path)
{
    std::wstring_view names;
    const auto isDriveLetter = [](wchar_t c) { return (c | 0x20) >= L'a' && (c | 0x20) <= L'z'; };
    if (path.size() >= 3 && isDriveLetter(path[0]) && path[1] == L':' && path[2] == L'\\')
        names = path.substr(3);
    else if (path.size() > 2 && path.starts_with(L"\\\\") && path[2] != L'?' && path[2] != L'.')
        names = path.substr(2);
    else
        return false;
    if (names.find(L'/') != std::wstring_view::npos)
        return false;
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = std::min(names.find(L'\\', at), names.size());
        const std::wstring_view name = names.substr(at, end - at);
        if (name.empty() || name == L"." || name == L"..")
            return false;
        at = end + 1;
    }
    return true;
}

// Windows' file functions take a path of any length in its extended form, full and with "\\?\"
// in front; the plain form stops at MAX_PATH (260 characters) unless both the system and the
// program's manifest allow long paths. The extended form is taken as it is written, so a path
// that is full and plain only gets "\\?\" in front; anything else is made full first by the
// plain form's rules ("/" as "\", "." and ".." resolved, a relative path taken from the current
// folder, a device name such as CON or NUL given alone left a device).
std::wstring extendedPath(const std::string& path)
{
    std::wstring plain = Utf16(path);
    if (plain.starts_with(kExtended))
        return plain;
    if (!isFullAndPlain(plain)) {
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
        // A device ("\\.\NUL"), or an extended path spelt with "/", comes back in its own form.
        if (!isFullAndPlain(full))
            return full;
        plain = std::move(full);
    }
    if (plain[1] == L':')
        return std::wstring(kExtended) + plain;
    return std::wstring(kExtended) + L"UNC" + plain.substr(1);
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
