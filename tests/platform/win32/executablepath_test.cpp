#include "executablepath.h"

#include "win32/driveroot.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(WindowsExecutablePath, CatalogueSitsBesideTheExecutable)
{
    const std::pair<const char*, const char*> cases[] = {
        { "C:\\Programe\\Remote\\remote.exe", "C:\\Programe\\Remote\\" },
        { "C:\\remote.exe", "C:\\" },
        { "C:/Programe/remote.exe", "C:/Programe/" },
        { "\\\\server\\share\\remote.exe", "\\\\server\\share\\" },
        { "remote.exe", "" },
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(folderOf(path), folder) << path;
    EXPECT_EQ(catalogPathFor("C:\\Program Files\\KORVEX Remote\\remote.exe"),
        "C:\\Program Files\\KORVEX Remote\\lista.dat");

    const std::string self = executablePath();
    EXPECT_FALSE(driveRootOf(self).empty()) << self << " is a full path";
    EXPECT_TRUE(self.ends_with("\\platform_tests.exe")) << self;
}
