/*
 * Checks for an absolute path containing platform_tests, which the test binary's path must
 * therefore contain.
 */
#include "executablepath.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ExecutablePath, IsThisProgramsFullPath)
{
    const std::string self = executablePath();
    EXPECT_EQ(self.front(), '/');
    EXPECT_NE(self.find("platform_tests"), std::string::npos) << self;
}
