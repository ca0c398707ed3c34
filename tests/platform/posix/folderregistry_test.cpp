#include "posix/folderregistry.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}

TEST(FolderRegistry, OpensOnlyExistingKeys)
{
    TempDir dir;
    const FolderRegistry registry(dir.path());
    EXPECT_FALSE(registry.openKey("Software\\Maker"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Software"))) << "opening never creates";

    std::filesystem::create_directories(dir.file("Software/Maker"));
    const auto key = registry.openKey("Software\\Maker");
    ASSERT_TRUE(key);
    key->writeString("Value", "");
    EXPECT_TRUE(std::filesystem::exists(dir.file("Software/Maker/Value")))
        << "the key's own folder";

    dir.write("Software/File", "");
    EXPECT_FALSE(registry.openKey("Software\\File")) << "a file is no key";
}

TEST(FolderRegistry, ReplacesStringValuesWholeWithTheirTerminatingZero)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("Software/Maker"));
    const auto key = FolderRegistry(dir.path()).openKey("Software\\Maker");
    ASSERT_TRUE(key);

    key->writeString("Install Path", "/opt/a longer folder/");
    key->writeString("Install Path", "/opt/b/");
    EXPECT_EQ(contents(dir.file("Software/Maker/Install Path")), std::string("/opt/b/\0", 8));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("Software/Maker")), {}), 1)
        << "no temporary file is left behind";
}

TEST(FolderRegistry, ReplacesALinkPlantedAtTheValueInsteadOfFollowingIt)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("Software/Maker"));
    const std::string victim = dir.write("victim", "keep");
    ASSERT_EQ(::symlink(victim.c_str(), dir.file("Software/Maker/Install Path").c_str()), 0);

    FolderRegistry(dir.path()).openKey("Software\\Maker")->writeString("Install Path", "/opt/");
    EXPECT_EQ(contents(victim), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("Software/Maker/Install Path")));
}

TEST(FolderRegistry, FailedWriteRaisesAndLeavesNothing)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("Software/Maker/Install Path"));
    const auto key = FolderRegistry(dir.path()).openKey("Software\\Maker");
    ASSERT_TRUE(key);
    try {
        key->writeString("Install Path", "/opt/");
        ADD_FAILURE() << "writing over a folder succeeded";
    } catch (const RegistryError& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'Install Path'");
    }
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.file("Software/Maker")), {}), 1);
}
