#include "files.h"

#include "ioerror.h"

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
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES
        && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

std::unique_ptr<ReadStream> Files::openForSharedReading(const std::string& path) const
{
    // Sharing reading only: while we read, nobody may write, and a file someone already holds
    // open for writing is refused by Windows itself with a sharing violation.
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throwLastError();
    auto stream = std::make_unique<FileStream>(file);
    // A pipe or a device put in the file's place after the existence test is not read.
    if (::GetFileType(file) != FILE_TYPE_DISK)
        throw IoError(IoError::FileNotFound);
    return stream;
}

}
