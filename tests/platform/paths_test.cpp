#include "paths.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

// The same paths on both systems: a backslash is a folder's end only on Windows; elsewhere it
// may be part of a file's name.
TEST(FolderOf, KeepsTheFolderWithItsSeparatorForTheSystemsSeparators)
{
    struct Case
    {
        const char* path;
        const char* posixFolder;
        const char* windowsFolder;
    };
    const Case cases[] = {
        { "/opt/remote/remote", "/opt/remote/", "/opt/remote/" },
        { "/remote", "/", "/" },
        { "remote.exe", "", "" },
        { "C:/Programe/remote.exe", "C:/Programe/", "C:/Programe/" },
        { "C:\\Programe\\Remote\\remote.exe", "", "C:\\Programe\\Remote\\" },
        { "C:\\remote.exe", "", "C:\\" },
        { "\\\\server\\share\\remote.exe", "", "\\\\server\\share\\" },
        { "/opt/odd\\name/remote", "/opt/odd\\name/", "/opt/odd\\name/" },
        { "C:/Programe\\remote.exe", "C:/", "C:/Programe\\" },
    };
#ifdef _WIN32
    const bool windows = true;
#else
    const bool windows = false;
#endif
    for (const Case& c : cases)
        EXPECT_EQ(folderOf(c.path), windows ? c.windowsFolder : c.posixFolder) << c.path;
}
