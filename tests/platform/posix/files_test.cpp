#include "files.h"

#include "asnobody.h"
#include "ioerror.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

namespace {

// How far a reader of a catalogue got.
enum Outcome { ReadWhole, RefusedAtOpen, StoppedAfterFirstChunk, SomethingElse };

const char* nameOf(int outcome)
{
    const char* const names[] = { "read whole", "refused at open", "stopped after first chunk" };
    return outcome >= 0 && outcome < SomethingElse ? names[outcome] : "something else";
}

// What a writer does to the catalogue once the reader has its first chunk.
using Change = void (*)(const std::string& path);

void writeAt(const std::string& path, int flags, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | flags);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        ::abort();
    ::close(fd);
}

int readThrough(const std::string& path, Change change)
{
    std::unique_ptr<ReadStream> stream;
    try {
        stream = Files().openForSharedReading(path);
    } catch (const IoError& error) {
        return error.code() == 32 ? RefusedAtOpen : SomethingElse;
    }
    char buffer[4];
    if (stream->read(buffer, sizeof buffer) != sizeof buffer)
        return SomethingElse;
    change(path);
    try {
        while (stream->read(buffer, sizeof buffer) > 0) { }
        return ReadWhole;
    } catch (const IoError& error) {
        return error.code() == 32 ? StoppedAfterFirstChunk : SomethingElse;
    }
}

}

TEST(Files, CatalogueWrittenToWhileItIsReadIsASharingViolation)
{
    const Change untouched = [](const std::string&) {};
    const Change appended = [](const std::string& path) { writeAt(path, O_APPEND, "more\n"); };
    const Change truncated = [](const std::string& path) {
        if (::truncate(path.c_str(), 2) != 0)
            ::abort();
    };
    const Change rewritten = [](const std::string& path) { writeAt(path, 0, "x03/2001xNew"); };
    // As a copy that keeps the times does: the same size, the old modification time put back.
    const Change rewrittenWithItsOldTime = [](const std::string& path) {
        struct stat before = {};
        ::stat(path.c_str(), &before);
        writeAt(path, 0, "x03/2001xNew");
        const timespec times[2] = { before.st_atim, before.st_mtim };
        if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
            ::abort();
    };
    // The owner (root here) can take the read lease; any other user cannot, and only sees the
    // file change.
    const struct
    {
        const char* name;
        bool owner;
        bool writerHoldsItOpen;
        Change change;
        Outcome outcome;
    } cases[] = {
        { "owner, untouched", true, false, untouched, ReadWhole },
        { "owner, held open for writing", true, true, untouched, RefusedAtOpen },
        { "owner, appended to", true, false, appended, StoppedAfterFirstChunk },
        { "owner, truncated", true, false, truncated, StoppedAfterFirstChunk },
        { "owner, rewritten in place", true, false, rewritten, StoppedAfterFirstChunk },
        { "owner, rewritten with its old time", true, false, rewrittenWithItsOldTime,
            StoppedAfterFirstChunk },
        { "other user, untouched", false, false, untouched, ReadWhole },
        // Told to no one but the owner: another user's open files are hidden from this reader.
        { "other user, held open but untouched", false, true, untouched, ReadWhole },
        { "other user, appended to", false, false, appended, StoppedAfterFirstChunk },
        { "other user, truncated", false, false, truncated, StoppedAfterFirstChunk },
        { "other user, rewritten in place", false, false, rewritten, StoppedAfterFirstChunk },
    };
    for (const auto& c : cases) {
        TempDir dir;
        ::chmod(dir.path().c_str(), 0755);
        const std::string path = dir.write("lista.dat", "x03/2001xOld\tEditor\tText\t\n");
        ::chmod(path.c_str(), 0666);
        // Installed long ago, so that a change in the same clock tick as the writing above still
        // moves the modification time.
        const timespec longAgo[2] = { { 0, UTIME_OMIT }, { ::time(nullptr) - 3600, 0 } };
        ::utimensat(AT_FDCWD, path.c_str(), longAgo, 0);
        const int writer = c.writerHoldsItOpen ? ::open(path.c_str(), O_WRONLY) : -1;

        const int outcome = c.owner ? readThrough(path, c.change)
                                    : RunAsNobody([&] { return readThrough(path, c.change); });
        EXPECT_STREQ(nameOf(outcome), nameOf(c.outcome)) << c.name;
        if (writer >= 0)
            ::close(writer);
    }
}

TEST(Files, WriterOpeningDuringTheLeaseCheckCannotEndTheReader)
{
    TempDir dir;
    const std::string path = dir.write("lista.dat", "x03/2001xOld\tEditor\tText\t\n");
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (;;) {
            const int fd = ::open(path.c_str(), O_WRONLY);
            if (fd >= 0)
                ::close(fd);
        }
    }
    // The reader runs in a process of its own, so that a signal that gets through ends only it.
    // Its many opens make sure the writer opens the file while a lease is held.
    const pid_t reader = ::fork();
    if (reader == 0) {
        for (int i = 0; i < 20000; ++i) {
            try {
                Files().openForSharedReading(path);
            } catch (const IoError&) {
                // Refused because the writer held it open at that moment: what it should be.
            }
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(reader, &status, 0);
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the reader was ended by signal " << WTERMSIG(status);
}
