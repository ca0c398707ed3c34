/*
 * Checks that the running test program's own path comes back full, from a drive root to its file
 * name.
 */
#include "executablepath.h"

#include "win32/driveroot.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(WindowsExecutablePath, IsThisProgramsFullPath)
{
    const std::string self = executablePath();
    EXPECT_FALSE(driveRootOf(self).empty()) << self << " is a full path";
    EXPECT_TRUE(self.ends_with("\\platform_tests.exe")) << self;
}
