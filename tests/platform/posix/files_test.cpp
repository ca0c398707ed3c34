#include "files.h"

#include "ioerror.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

TEST(Files, OnlyRegularFilesExist)
{
    TempDir dir;
    Files files;
    const std::string real = dir.write("real", "x");
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink(real.c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("gone").c_str(), dir.file("dangling").c_str()), 0);

    const std::pair<const char*, bool> cases[] = {
        { "real", true },
        { "link", true },
        { "folder", false },
        { "fifo", false },
        { "dangling", false },
        { "missing", false },
    };
    for (const auto& [name, exists] : cases)
        EXPECT_EQ(files.isRegularFile(dir.file(name)), exists) << name;
}

TEST(Files, ReadsTheWholeFileAndReportsOpenErrors)
{
    TempDir dir;
    Files files;
    const auto stream = files.openForSharedReading(dir.write("data", "abc"));
    char buffer[8];
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(stream->read(buffer, sizeof buffer), 0u);

    try {
        files.openForSharedReading(dir.file("deleted"));
        ADD_FAILURE() << "opened a missing file";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }

    // A FIFO swapped in after the existence test must neither block nor be read.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    EXPECT_THROW(files.openForSharedReading(dir.file("fifo")), IoError);
}
