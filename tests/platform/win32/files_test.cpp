/*
 * Tests Files against the real Windows file system: which paths count as regular files, what a
 * stream reads, and which Windows codes a failed open carries. Each test writes its files into a
 * TempDir of its own; contentsOf turns a stream into a string, and openErrorOf turns an IoError
 * into a number that can be compared. Where odd names or share modes matter, the test calls Win32
 * itself, so the expected state does not come from the code under test.
 */
#include "files.h"

#include "ioerror.h"
#include "tempdir.h"
#include "win32/utf16.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <filesystem>

using namespace platform;

namespace {

// A handle of this process stands in for another program: share modes are checked per handle.
class Handle
{
public:
    Handle(const std::string& path, DWORD access, DWORD share)
        : m_handle(::CreateFileW(Utf16(path).c_str(), access, share, nullptr, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL, nullptr))
        , m_error(::GetLastError())
    {
    }
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null, so isOpen() decides whether
    // there is anything to close.
    ~Handle()
    {
        if (isOpen())
            ::CloseHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    DWORD error() const { return m_error; }

private:
    // Must stay declared before m_error: members are initialised in this order, and GetLastError
    // has to follow CreateFileW. The error means something only when isOpen() is false.
    HANDLE m_handle;
    DWORD m_error;
};

std::string contentsOf(const std::string& path)
{
    // The Files temporary ends with this statement, so the stream has to go on without it.
    const auto stream = Files().openForSharedReading(path);
    std::string contents;
    char buffer[64];
    while (const std::size_t got = stream->read(buffer, sizeof buffer))
        contents.append(buffer, got);
    return contents;
}

// A folder name with more characters than the plain form of a path may have in all.
std::string longerThanAPath()
{
    // Each level is 46 UTF-16 units with its slash, 276 for the six: past MAX_PATH's 260, while
    // every single name stays under the 255 allowed for one component.
    std::string name;
    for (int level = 0; level < 6; ++level)
        name += "Un dosar cu un nume lung, al " + std::to_string(level) + "-lea și ultimul/";
    return name;
}

// 0 means the file opened. The stream is dropped at once, so the call leaves no handle behind to
// disturb a later open.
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

TEST(WindowsFiles, FoundAndReadInAFolderOfAnyNameAndLength)
{
    // Without this length the last folder below would be just another short name.
    ASSERT_GT(Utf16(longerThanAPath()).size(), std::size_t { MAX_PATH });
    const std::pair<const char*, std::string> folders[] = {
        { "ASCII", "Programe" },
        { "Windows-1250 letters", "Programe Ăş Ş" },
        { "comma-below letters", "Ștefan Țară" },
        { "Greek", "Προγράμματα" },
        { "Japanese", "プログラム" },
        { "longer than 260 characters", longerThanAPath() },
    };
    for (const auto& [name, folder] : folders) {
        TempDir dir;
        dir.folder(folder);
        // longerThanAPath() already ends in a slash, so its case asks for a name with two slashes
        // in a row.
        const std::string path = dir.write(folder + "/lista.dat", "abc");
        EXPECT_TRUE(Files().isRegularFile(path)) << name;
        EXPECT_EQ(contentsOf(path), "abc") << name;
        EXPECT_FALSE(Files().isRegularFile(dir.file(folder))) << name << ": a folder";
        // The folder exists and the file does not, hence 2; a missing folder would give 3.
        EXPECT_EQ(openErrorOf(dir.file(folder + "/missing.dat")), 2) << name;
    }
}

// The extended form of a path is taken as written; the program's own paths are made full and
// plain before.
TEST(WindowsFiles, EverySpellingOfAPathFindsTheFile)
{
    TempDir dir;
    dir.folder("Programe");
    const std::string path = dir.write("Programe/lista.dat", "abc");
    std::string backslashes = path;
    std::replace(backslashes.begin(), backslashes.end(), '/', '\\');
    std::string slashes = path;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    // Windows takes a path literally only after a prefix written wholly with backslashes, so that
    // spelling gets the path with backslashes too.
    const std::string spellings[] = {
        backslashes,
        dir.file("Programe/../Programe/./lista.dat"),
        "\\\\?\\" + backslashes,
        "//?/" + slashes,
        "\\\\?/" + slashes,
    };
    for (const std::string& spelling : spellings) {
        EXPECT_TRUE(Files().isRegularFile(spelling)) << spelling;
        EXPECT_EQ(contentsOf(spelling), "abc") << spelling;
    }

    // The current folder belongs to the whole process, so the results are stored and the old
    // folder set again before anything is checked or dir is removed.
    wchar_t current[MAX_PATH] {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(::SetCurrentDirectoryW(Utf16(dir.file("Programe")).c_str()));
    const bool relativeFound = Files().isRegularFile("lista.dat");
    const std::string relativeContents = contentsOf("lista.dat");
    ::SetCurrentDirectoryW(current);
    EXPECT_TRUE(relativeFound) << "relative to the current folder";
    EXPECT_EQ(relativeContents, "abc");
}

// Windows gives a folder whose name ends in a dot or a blank as it is named (the program's own
// folder, say), while its plain form would read the path without them: another folder.
TEST(WindowsFiles, AFolderNameEndingInADotOrABlankIsThatFolder)
{
    TempDir dir;
    std::string root = dir.path();
    std::replace(root.begin(), root.end(), '/', '\\');
    dir.folder("Tools");
    // The decoy: a path that lost its dot or blank would find this file, and its contents would
    // give the mistake away.
    dir.write("Tools/lista.dat", "the other folder's");
    for (const std::string name : { "Tools.", "Tools " }) {
        // The extended form keeps the last dot or blank; through the plain form this would name
        // "Tools" again.
        const std::wstring folder = L"\\\\?\\" + Utf16(root + "\\" + name);
        const std::wstring file = folder + L"\\lista.dat";
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << name;
        const HANDLE handle = ::CreateFileW(
            file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << name;
        // The file holds its own folder's name, so reading it back proves which folder was opened.
        DWORD written = 0;
        ::WriteFile(handle, name.data(), static_cast<DWORD>(name.size()), &written, nullptr);
        ::CloseHandle(handle);

        const std::string path = root + "\\" + name + "\\lista.dat";
        EXPECT_TRUE(Files().isRegularFile(path)) << name;
        EXPECT_EQ(contentsOf(path), name);
        // TempDir's removal takes the plain form, which cannot name them.
        ::DeleteFileW(file.c_str());
        ::RemoveDirectoryW(folder.c_str());
    }
}

TEST(WindowsFiles, ReadsTheWholeFileAndReportsOpenErrorsByTheirWindowsCodes)
{
    TempDir dir;
    const auto stream = Files().openForSharedReading(dir.write("lista.dat", "abc"));
    char buffer[8];
    // Three bytes come although eight were asked for; only the 0 of the next read marks the end.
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
        // The writer shares both reading and writing, so the refusal comes from the reader's side,
        // which does not share writing.
        const Handle writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.isOpen());
        try {
            Files().openForSharedReading(path);
            ADD_FAILURE() << "opened a file held open for writing";
        } catch (const IoError& error) {
            // 32 is ERROR_SHARING_VIOLATION.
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

    // This handle is closed again at the end of the statement, so it plays no part in the writer's
    // refusal below.
    EXPECT_TRUE(Handle(path, GENERIC_READ, FILE_SHARE_READ).isOpen());
    const Handle writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(writer.error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}
