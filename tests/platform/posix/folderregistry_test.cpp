/*
 * Checks a registry kept in folders: the key Software\Maker is the folder Software/Maker below the
 * root, and a value is a file in it. The tests create the key's folder themselves, because openKey
 * does not, then write through the key and inspect the folder directly. A write goes to a
 * temporary with a leading dot, which is then renamed to the value's name. Several tests follow
 * from that: links are replaced, failures leave nothing behind and old temporaries are cleared
 * away.
 */
#include "posix/folderregistry.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// A missing file gives "" like an empty one, so comparing with a non-empty text also proves that
// the file exists. Zero bytes are kept.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A set, because directory_iterator gives names in no fixed order and the listings before and
// after a write are compared.
std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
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
    // The registry is a temporary that is gone after this statement, so the key has to work
    // without it.
    const auto key = FolderRegistry(dir.path()).openKey("Software\\Maker");
    ASSERT_TRUE(key);

    // The longer value goes first: writing the shorter one over it in place would leave the tail
    // of the old text behind.
    key->writeString("Install Path", "/opt/a longer folder/");
    key->writeString("Install Path", "/opt/b/");
    // The length is passed because a string made from the literal alone would stop at the zero:
    // seven characters and the zero make 8.
    EXPECT_EQ(contents(dir.file("Software/Maker/Install Path")), std::string("/opt/b/\0", 8));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("Software/Maker")), {}), 1)
        << "no temporary file is left behind";
}

TEST(FolderRegistry, ReplacesALinkPlantedAtTheValueInsteadOfFollowingIt)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("Software/Maker"));
    const std::string victim = dir.write("victim", "keep");
    // Opening the value's name for writing would follow this link and overwrite victim; a rename
    // replaces the link itself.
    ASSERT_EQ(::symlink(victim.c_str(), dir.file("Software/Maker/Install Path").c_str()), 0);

    FolderRegistry(dir.path()).openKey("Software\\Maker")->writeString("Install Path", "/opt/");
    EXPECT_EQ(contents(victim), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("Software/Maker/Install Path")));
}

TEST(FolderRegistry, FailedWriteRaisesAndLeavesNothing)
{
    const struct
    {
        const char* name;
        const char* value;
        bool folderInTheWay;
    } cases[] = {
        { "a folder where the value goes", "Install Path", true },
        { "a leading dot, the mark of a temporary", ".Install Path", false },
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string keyFolder = dir.file("Software/Maker");
        std::filesystem::create_directories(keyFolder);
        // A file cannot be renamed onto a folder, so this write can fail with its temporary
        // already made, and that has to be removed again.
        if (c.folderInTheWay)
            std::filesystem::create_directory(keyFolder + "/" + c.value);
        // Taken after the obstacle is in place, so that any difference later comes from the failed
        // write.
        const auto before = namesIn(keyFolder);
        const auto key = FolderRegistry(dir.path()).openKey("Software\\Maker");
        ASSERT_TRUE(key);
        try {
            key->writeString(c.value, "/opt/");
            ADD_FAILURE() << c.name << ": the write succeeded";
        } catch (const RegistryError& error) {
            EXPECT_EQ(error.what(), "Failed to set data for '" + std::string(c.value) + "'")
                << c.name;
        }
        EXPECT_EQ(namesIn(keyFolder), before) << c.name;
    }
}

TEST(FolderRegistry, TemporaryFilesCannotBeTakenForValues)
{
    TempDir dir;
    const std::string keyFolder = dir.file("Software/Maker");
    std::filesystem::create_directories(keyFolder);
    // Non-blocking, so that the read below returns at once if no file was created, instead of
    // hanging the test.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch must be set before the write, as inotify reports later events only. IN_CREATE
    // leaves out names that arrive by rename.
    ASSERT_GE(::inotify_add_watch(watch, keyFolder.c_str(), IN_CREATE), 0);

    FolderRegistry(dir.path()).openKey("Software\\Maker")->writeString("Install Path", "/opt/");

    // What a writer killed half-way would leave is every file it created: the value itself only
    // arrives by rename.
    alignas(inotify_event) char events[4096];
    const ssize_t size = ::read(watch, events, sizeof events);
    ::close(watch);
    ASSERT_GT(size, 0) << "the value is written through a temporary";
    // Events vary in length: each is the fixed structure followed by len bytes of padded name, so
    // the step to the next one is the sum of both.
    for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        EXPECT_EQ(event->name[0], '.') << "created " << event->name;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
}

TEST(FolderRegistry, WritingRemovesTheValuesOwnStaleTemporaries)
{
    // A temporary is named with a dot, the value's name, a dot and six characters, so Ab12Cd7 with
    // its seven does not match. A matching but fresh file stays, since its writer may still be at
    // work.
    const struct
    {
        const char* name;
        const char* file;
        bool stale;
        bool removed;
    } cases[] = {
        { "left by a killed writer", ".Install Path.Ab12Cd", true, true },
        { "a writer starting at this moment", ".Install Path.Xy34Zw", false, false },
        { "another value's", ".Other.Ab12Cd", true, false },
        { "not a temporary's name", ".Install Path.Ab12Cd7", true, false },
        { "a value's name, however it looks", "Install Path.Ab12Cd", true, false },
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string keyFolder = dir.file("Software/Maker");
        std::filesystem::create_directories(keyFolder);
        const std::string leftover = dir.write(std::string("Software/Maker/") + c.file, "/old/");
        if (c.stale) {
            // Sets only the modification time back, by 120 seconds; the access time is left alone.
            const timespec twoMinutesAgo[2] = { { 0, UTIME_OMIT }, { ::time(nullptr) - 120, 0 } };
            ::utimensat(AT_FDCWD, leftover.c_str(), twoMinutesAgo, 0);
        }
        FolderRegistry(dir.path()).openKey("Software\\Maker")->writeString("Install Path", "/opt/");
        // NE because the two are opposites: the file must exist exactly when it was not to be
        // removed.
        EXPECT_NE(std::filesystem::exists(leftover), c.removed) << c.name;
        EXPECT_EQ(contents(keyFolder + "/Install Path"), std::string("/opt/\0", 6)) << c.name;
    }
}
