#include "executablepath.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ExecutablePath, CatalogueSitsBesideTheExecutable)
{
    EXPECT_EQ(folderOf("/opt/remote/remote"), "/opt/remote/");
    EXPECT_EQ(folderOf("/remote"), "/");
    EXPECT_EQ(
        catalogPathFor("/opt/korvex remote/bin.x/remote"), "/opt/korvex remote/bin.x/lista.dat");

    const std::string self = executablePath();
    EXPECT_EQ(self.front(), '/');
    EXPECT_NE(self.find("platform_tests"), std::string::npos) << self;
}
