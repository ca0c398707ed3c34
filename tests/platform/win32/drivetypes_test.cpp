/*
 * Checks how the root is cut out of a Windows path and which kind of drive is reported for it. The
 * first test works on text alone. The second asks the system, so it needs a fixed C: and a CD-ROM
 * at D:.
 */
#include "drivetypes.h"

#include "win32/driveroot.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(WindowsDriveRoot, IsTheDriveLetterOrTheShare)
{
    // A root comes out with a closing backslash even if the path had a slash or nothing there. A
    // share needs both names: an empty or missing server or share gives "".
    const std::pair<const char*, const char*> cases[] = {
        { "C:\\Programe\\Remote\\remote.exe", "C:\\" },
        { "d:/remote.exe", "d:\\" },
        { "\\\\server\\share\\folder\\remote.exe", "\\\\server\\share\\" },
        { "\\\\server\\share", "\\\\server\\share\\" },
        { "\\\\?\\C:\\Programe\\remote.exe", "\\\\?\\C:\\" },
        { "\\\\?\\UNC\\server\\share\\remote.exe", "\\\\?\\UNC\\server\\share\\" },
        { "\\\\server", "" },
        { "\\\\server\\\\remote.exe", "" },
        { "\\\\\\share\\remote.exe", "" },
        { "remote.exe", "" },
        { "\\remote.exe", "" },
        { "1:\\remote.exe", "" },
        { "", "" },
    };
    for (const auto& [path, root] : cases)
        EXPECT_EQ(driveRootOf(path), root) << path;
}

// The test prefix maps D: as a CD-ROM; C: is Wine's fixed system drive.
TEST(WindowsDriveTypes, AskWindowsAboutTheRoot)
{
    const DriveTypes drives;
    EXPECT_EQ(drives.driveTypeOf("C:\\Programe\\Remote\\remote.exe"), DriveType::Fixed);
    EXPECT_EQ(drives.driveTypeOf("D:\\remote.exe"), DriveType::CdRom);
    EXPECT_FALSE(drives.isFixed("D:\\remote.exe"));
    EXPECT_FALSE(drives.isFixed("\\\\server\\share\\remote.exe"));
    EXPECT_EQ(drives.driveTypeOf("remote.exe"), DriveType::Unknown) << "no root, no drive";
}
