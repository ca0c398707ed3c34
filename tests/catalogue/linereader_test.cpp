/*
 * Runs byte strings through a LineReader and compares the lines that come out. readAll wraps the
 * bytes in a stream that hands them over in chunks of a given size and calls next() until it
 * returns false, so one table can be checked with different cuts. A stream that throws covers
 * failed reads.
 */
#include "linereader.h"

#include "chunkedstream.h"
#include "ioerror.h"

#include <gtest/gtest.h>

#include <vector>

using namespace catalogue;
using namespace std::string_literals;

namespace {

std::vector<std::string> readAll(const std::string& bytes, std::size_t chunk)
{
    ChunkedStream stream(bytes, [chunk] { return chunk; });
    LineReader reader(stream);
    std::vector<std::string> lines;
    // One string serves for every line, so next() has to replace its content, not add to it.
    std::string line;
    while (reader.next(line))
        lines.push_back(line);
    // Matters most after an empty line, as in "one\n\ntwo\n", where unread bytes are still left.
    EXPECT_FALSE(reader.next(line)) << "the data stays ended";
    return lines;
}

}

TEST(LineReader, SplitsLinesAndStopsAtTheEndOfData)
{
    using Lines = std::vector<std::string>;
    struct Case
    {
        const char* name;
        std::string bytes;
        Lines expected;
    };
    // Literals such as "a\x1a" "b" are split because a hex escape takes in every hex digit after
    // it.
    const Case cases[] = {
        { "LF", "one\ntwo\n", { "one", "two" } },
        { "CR LF gives the same lines", "one\r\ntwo\r\n", { "one", "two" } },
        { "a lone CR is dropped and the line goes on", "on\re\ntwo\n", { "one", "two" } },
        { "last line without an end", "one\ntwo", { "one", "two" } },
        { "empty file", "", {} },
        { "empty first line hides the rest", "\none\ntwo\n", {} },
        { "lines after an empty line are never read", "one\n\ntwo\n", { "one" } },
        { "empty line in CR LF", "one\r\n\r\ntwo\r\n", { "one" } },
        { "a line of only CR counts as empty", "one\n\r\ntwo\n", { "one" } },
        { "CR CR LF", "one\r\r\ntwo\n", { "one", "two" } },
        { "only CR bytes", "\r\r\r", {} },
        { "blanks and tabs are not empty", " \n\t\nx\n", { " ", "\t", "x" } },
        { "Ctrl-Z and NUL are ordinary bytes",
            "a\x1a"
            "b\n\0c\n"s,
            { "a\x1a"
              "b",
                "\0c"s } },
        { "bytes above 127 are kept", "\xE2\xFF\n", { "\xE2\xFF" } },
    };
    for (const auto& c : cases) {
        // Chunks of 1 part each CR from its LF, chunks of 3 cut "one\r\n" after "one", and the
        // largest holds any case whole.
        for (const std::size_t chunk :
            { std::size_t { 1 }, std::size_t { 3 }, std::size_t { 1 } << 20 })
            EXPECT_EQ(readAll(c.bytes, chunk), c.expected) << c.name << ", chunks of " << chunk;
    }
}

TEST(LineReader, ReadsLinesLongerThanItsBlock)
{
    const std::string longLine(1'000'003, 'n');
    // All 1,000,012 bytes fit in one chunk of 1,048,576, so only the reader's own block can cut
    // the line.
    EXPECT_EQ(readAll(longLine + "\r\nshort\r\n", 1 << 20),
        (std::vector<std::string> { longLine, "short" }));
}

TEST(LineReader, PassesReadErrorsOn)
{
    class FailingStream : public platform::ReadStream
    {
    public:
        std::size_t read(char*, std::size_t) override { throw platform::IoError(5); }
    } stream;
    LineReader reader(stream);
    std::string line;
    EXPECT_THROW(reader.next(line), platform::IoError);
}
