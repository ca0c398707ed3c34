#include "files.h"

#include "ioerror.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>

using namespace platform;

namespace {

// A handle of this process stands in for another program: share modes are checked per handle.
class Handle
{
public:
    Handle(const std::string& path, DWORD access, DWORD share)
        : m_handle(::CreateFileA(
            path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
        , m_error(::GetLastError())
    {
    }
    ~Handle()
    {
        if (isOpen())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    DWORD error() const { return m_error; }

private:
    HANDLE m_handle;
    DWORD m_error;
};

int openErrorOf(const std::string& path)
{
    try {
        Files().openForSharedReading(path);
        return 0;
    } catch (const IoError& error) {
        return error.code();
    }
}

}

TEST(WindowsFiles, OnlyFilesExist)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    const std::pair<std::string, bool> cases[] = {
        { dir.write("lista.dat", "x"), true },
        { dir.file("folder"), false },
        { dir.file("missing"), false },
        { dir.file("missing\\lista.dat"), false },
    };
    for (const auto& [path, exists] : cases)
        EXPECT_EQ(Files().isRegularFile(path), exists) << path;
}

TEST(WindowsFiles, ReadsTheWholeFileAndReportsOpenErrorsByTheirWindowsCodes)
{
    TempDir dir;
    const auto stream = Files().openForSharedReading(dir.write("lista.dat", "abc"));
    char buffer[8];
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 0u);

    EXPECT_EQ(openErrorOf(dir.file("deleted.dat")), 2) << "File not found";
    EXPECT_EQ(openErrorOf(dir.file("gone\\lista.dat")), 3)
        << "a missing folder is Windows' path not found";
}

TEST(WindowsFiles, WriterHoldingTheCatalogueIsASharingViolation)
{
    TempDir dir;
    const std::string path = dir.write("lista.dat", "abc");
    {
        const Handle writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.isOpen());
        try {
            Files().openForSharedReading(path);
            ADD_FAILURE() << "opened a file held open for writing";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), 32);
            EXPECT_STREQ(error.what(), "I/O error 32");
        }
    }
    EXPECT_EQ(openErrorOf(path), 0) << "once the writer is gone the file opens again";
}

TEST(WindowsFiles, WhileReadingOthersMayReadButNotWrite)
{
    TempDir dir;
    const std::string path = dir.write("lista.dat", "abc");
    const auto stream = Files().openForSharedReading(path);

    EXPECT_TRUE(Handle(path, GENERIC_READ, FILE_SHARE_READ).isOpen());
    const Handle writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(writer.error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}
