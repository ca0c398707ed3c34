#include "samplecatalogue.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace samplecatalogue {

namespace {

std::wstring catalogue(const std::wstring& folder)
{
    return folder + L"lista.dat";
}
std::wstring sample(const std::wstring& folder)
{
    return folder + L"lista.dat.sample";
}

// A file opened for reading as the program reads its catalogue: a writer elsewhere makes it
// unreadable.
class InputFile
{
public:
    explicit InputFile(const std::wstring& path)
        : m_handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
            FILE_FLAG_SEQUENTIAL_SCAN, nullptr))
    {
    }
    ~InputFile()
    {
        if (isOpen())
            CloseHandle(m_handle);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

    // Fills the buffer as far as the file goes and returns how much it put there; false on a
    // read error.
    bool read(std::vector<char>& buffer, DWORD& count)
    {
        count = 0;
        while (count < buffer.size()) {
            DWORD got = 0;
            if (!ReadFile(m_handle, buffer.data() + count, buffer.size() - count, &got, nullptr))
                return false;
            if (got == 0)
                break;
            count += got;
        }
        return true;
    }

private:
    HANDLE m_handle;
};

}

bool exists(const std::wstring& folder)
{
    return GetFileAttributesW(catalogue(folder).c_str()) != INVALID_FILE_ATTRIBUTES;
}

unsigned long place(const std::wstring& folder)
{
    if (exists(folder))
        return ERROR_SUCCESS;
    // The copy itself refuses to replace a file that appeared meanwhile.
    if (CopyFileW(sample(folder).c_str(), catalogue(folder).c_str(), TRUE))
        return ERROR_SUCCESS;
    DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS ? ERROR_SUCCESS : error;
}

void removeIfSample(const std::wstring& folder)
{
    if (sameBytes(catalogue(folder), sample(folder)))
        DeleteFileW(catalogue(folder).c_str());
}

bool sameBytes(const std::wstring& first, const std::wstring& second)
{
    InputFile one(first);
    InputFile other(second);
    if (!one.isOpen() || !other.isOpen())
        return false;
    std::vector<char> ones(65536);
    std::vector<char> others(ones.size());
    for (;;) {
        DWORD oneCount = 0;
        DWORD otherCount = 0;
        if (!one.read(ones, oneCount) || !other.read(others, otherCount) || oneCount != otherCount)
            return false;
        if (oneCount == 0)
            return true;
        if (!std::equal(ones.begin(), ones.begin() + oneCount, others.begin()))
            return false;
    }
}

}
