/*
 * Puts the sample catalogue into place and takes it away again, going by the files on disk alone:
 * no state is kept between calls. Placing looks for a catalogue first, then copies without
 * overwriting. Removal compares the catalogue with the sample block by block and deletes it only
 * when every byte agrees. Failures of the file calls come back as Windows error codes, for the
 * caller to report.
 */
#include "samplecatalogue.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace samplecatalogue {

std::wstring catalogue(const std::wstring& folder)
{
    return folder + L"lista.dat";
}

namespace {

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
        , m_error(isOpen() ? ERROR_SUCCESS : GetLastError())
    {
    }
    ~InputFile()
    {
        if (isOpen())
            CloseHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    // Why it could not be opened.
    DWORD error() const { return m_error; }

    // Fills the buffer as far as the file goes and sets count to how much it put there;
    // returns 0 or the Windows error code of the read.
    DWORD read(std::vector<char>& buffer, DWORD& count)
    {
        count = 0;
        // ReadFile may deliver less than was asked for, so it is repeated until the buffer is full
        // or the file ends. A count below the buffer's size therefore means the end of the file.
        while (count < buffer.size()) {
            DWORD got = 0;
            if (!ReadFile(m_handle, buffer.data() + count, buffer.size() - count, &got, nullptr))
                return GetLastError();
            if (got == 0)
                break;
            count += got;
        }
        return ERROR_SUCCESS;
    }

private:
    // Must stay declared before m_error, whose initialiser calls isOpen() and so needs the handle
    // already set.
    HANDLE m_handle;
    DWORD m_error;
};

}

bool exists(const std::wstring& folder)
{
    // A folder of that name counts as there too, while a query that fails for whatever reason
    // counts as absent.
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

Kept removeIfSample(const std::wstring& folder)
{
    if (!exists(folder))
        return { Kept::Nothing, ERROR_SUCCESS };
    bool same = false;
    if (const unsigned long error = sameBytes(catalogue(folder), sample(folder), same))
        return { Kept::NotCompared, error };
    if (!same)
        return { Kept::NotTheSample, ERROR_SUCCESS };
    // By now sameBytes has returned and closed both its handles, which were opened without sharing
    // deletion and would make this call fail.
    if (!DeleteFileW(catalogue(folder).c_str()))
        return { Kept::NotDeleted, GetLastError() };
    return { Kept::Nothing, ERROR_SUCCESS };
}

unsigned long sameBytes(const std::wstring& first, const std::wstring& second, bool& same)
{
    same = false;
    InputFile one(first);
    if (!one.isOpen())
        return one.error();
    InputFile other(second);
    if (!other.isOpen())
        return other.error();
    std::vector<char> ones(65536);
    std::vector<char> others(ones.size());
    for (;;) {
        DWORD oneCount = 0;
        DWORD otherCount = 0;
        if (const DWORD error = one.read(ones, oneCount))
            return error;
        if (const DWORD error = other.read(others, otherCount))
            return error;
        // Both buffers are the same size and filled as far as possible, so unequal counts mean
        // files of unequal length.
        if (oneCount != otherCount)
            return ERROR_SUCCESS;
        // Both files ended together with no difference found. Two files of 65536 equal bytes get
        // here in the second round, two empty ones in the first.
        if (oneCount == 0) {
            same = true;
            return ERROR_SUCCESS;
        }
        if (!std::equal(ones.begin(), ones.begin() + oneCount, others.begin()))
            return ERROR_SUCCESS;
    }
}

}
