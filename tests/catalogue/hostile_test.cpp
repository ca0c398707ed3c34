// Catalogue files as they turn up in the wild, each run through the real search with real files,
// checked for what the user would see: the rows, the message, or the error report's code.

#include "files.h"
#include "ioerror.h"
#include "recordingview.h"
#include "resultlist.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>
#ifndef _WIN32
#include "asnobody.h"
#include <sys/stat.h>
#endif

using namespace catalogue;
using namespace std::string_literals;

namespace {

using Strings = std::vector<std::string>;

// The prefix tells which kind of box came up, so the right text in the wrong kind of box still
// fails a comparison.
const std::string kNotFound = "message: Textul cautat nu a fost gasit!!";
const std::string kMissing = "error: " + std::string(ResultList::MissingCatalogText);

struct Outcome
{
    Strings rows;
    Strings messages;
    // Stays 0 when no IoError was thrown; exceptions of other types are not caught in searchIn and
    // fail the test.
    int ioError = 0;
};

// Searches for text (names and descriptions) in the catalogue that make() lays out at path.
Outcome searchIn(const std::function<void(const TempDir&, const std::string& path)>& make,
    const SearchText& text, const platform::Files& files = platform::Files())
{
    TempDir dir;
    const std::string path = dir.file("lista.dat");
    make(dir, path);
    RecordingWindow window;
    Outcome outcome;
    try {
        window.results.search(files, path, text, true);
    } catch (const platform::IoError& error) {
        outcome.ioError = error.code();
    }
    // Read after the catch, from a window declared outside the try, so whatever was shown before a
    // failure is recorded along with the error code.
    outcome.rows = window.view.items();
    outcome.messages = window.view.shown;
    return outcome;
}

// The content is captured by value because the returned function outlives the parameter. It
// ignores the path it is given and writes "lista.dat" itself, so the name here must stay the one
// searchIn looks for.
std::function<void(const TempDir&, const std::string&)> bytes(std::string content)
{
    return [content](const TempDir& dir, const std::string&) { dir.write("lista.dat", content); };
}

// searchIn looks in descriptions too, so a search text that occurs in "descriere" would hit every
// line made here, whatever its name.
std::string line(const std::string& name)
{
    return "[03/2001]Util\t" + name + "\tdescriere\t;\r\n";
}

}

TEST(HostileCatalogue, OddBytesNeverCrashAndGiveTheRowsTheyHold)
{
    struct Case
    {
        const char* name;
        std::string content;
        SearchText text;
        Strings rows;
    };
    // What a window makes of "\xC4\x83sta" (a-breve) typed: its UTF-8 and Windows-1250 forms.
    const SearchText typedBreve { "\xC4\x83sta", "\xE3sta" };
    // Names holding a NUL are written with the s suffix, since a plain literal would end at the
    // NUL when turned into a string. In the CR CR LF case both CRs are dropped, which leaves an
    // empty line; that ends the data, so "Edit2" is never reached.
    const Case cases[] = {
        { "empty file", "", { { "edit" } }, {} },
        { "one empty line", "\r\n", { { "edit" } }, {} },
        { "only CR bytes", std::string(1000, '\r'), { { "edit" } }, {} },
        { "CR CR LF ends the data", line("Edit1") + "\r\r\n" + line("Edit2"), { { "edit" } }, { "Edit1" } },
        { "no line end at all", "[03/2001]Util\tEditor\tdescriere\t;", { { "edit" } }, { "Editor" } },
        { "NUL inside a name", line("Ed\0it"s) + line("Edit"), { { "edit" } }, { "Edit" } },
        { "NUL searched for", line("Ed\0it"s), { { "d\0i"s } }, { "Ed\0it"s } },
        { "Ctrl-Z is an ordinary byte", line("Edit\x1a") + "\x1a" + line("Edit2"), { { "edit" } },
            { "Edit\x1a", "Edit2" } },
        { "bytes 128 to 255, not UTF-8", line("Edit\xFF\xFE\x80"), { { "edit" } }, { "Edit\xFF\xFE\x80" } },
        { "valid UTF-8 with diacritics", line("Edit\xC8\x99" "coal\xC4\x83"),
            { { "\xC8\x99" "coal" } }, { "Edit\xC8\x99" "coal\xC4\x83" } },
        { "UTF-8 catalogue, typed a-breve",
            line("Editor \xC4\x83sta") + "[03/2001]Util\tViewer\tcel \xC4\x83sta\t;\r\n",
            typedBreve, { "Editor \xC4\x83sta", "Viewer" } },
        { "Windows-1250 catalogue, typed a-breve",
            line("Editor \xE3sta") + "[03/2001]Util\tViewer\tcel \xE3sta\t;\r\n", typedBreve,
            { "Editor \xE3sta", "Viewer" } },
        // Typed a-circumflex's Windows-1250 byte begins a UTF-8 dash and quote.
        { "UTF-8 catalogue, typed a-circumflex",
            line("Editor \xE2\x80\x93 edi\xC8\x9Bia 2") + line("C\xC3\xA2mp") + line("Joc \xE2\x80\x99" "95"),
            { "\xC3\xA2", "\xE2" }, { "C\xC3\xA2mp" } },
        { "a binary file", [] {
             // A formula instead of random numbers gives the same bytes on every run. The largest
             // product, 69999 * 7919, is about 554 million and still fits in an int.
             std::string junk;
             for (int i = 0; i < 70000; ++i)
                 junk += static_cast<char>((i * 7919 + i / 13) % 256);
             return junk;
         }(), { { "edit" } }, {} },
    };
    for (const auto& c : cases) {
        const Outcome outcome = searchIn(bytes(c.content), c.text);
        EXPECT_EQ(outcome.rows, c.rows) << c.name;
        EXPECT_EQ(outcome.ioError, 0) << c.name;
        // A search without rows shows one box, the not-found message, and a search with rows shows
        // none. An empty file therefore counts as searched, not as missing.
        EXPECT_EQ(outcome.messages, c.rows.empty() ? Strings { kNotFound } : Strings {}) << c.name;
    }
}

TEST(HostileCatalogue, AHugeSingleLineIsSearchedWhole)
{
    // "xedit" needs the last x of the filler and the "Edit" behind it, so the hit lies some 200 MB
    // into the line.
    const std::string huge
        = "[03/2001]Util\t" + std::string(200u << 20, 'x') + "Edit\tdescriere\t;";
    const Outcome outcome = searchIn(bytes(huge), { { "xedit" } });
    // ASSERT, not EXPECT, because the next line reads rows[0], which does not exist if nothing was
    // found.
    ASSERT_EQ(outcome.rows.size(), 1u);
    // The row must hold the name uncut: 209,715,200 filler bytes and the 4 of "Edit".
    EXPECT_EQ(outcome.rows[0].size(), (200u << 20) + 4);
}

// FIFOs, links and other users to read as are Linux matters; the Windows platform tests have
// Windows' own cases.
#ifndef _WIN32
TEST(HostileCatalogue, WhatIsNoRegularFileCountsAsMissing)
{
    using Make = std::function<void(const TempDir&, const std::string&)>;
    // Each function leaves something other than a regular file at the path, or nothing. The FIFO
    // has no writer, so opening it for plain reading would block; the kind of file has to be
    // tested before the open.
    const std::pair<const char*, Make> cases[] = {
        { "a folder",
            [](const TempDir&, const std::string& path) { ::mkdir(path.c_str(), 0755); } },
        { "a FIFO", [](const TempDir&, const std::string& path) { ::mkfifo(path.c_str(), 0644); } },
        { "a dangling link",
            [](const TempDir& dir,
                const std::string&
                    path) { std::filesystem::create_symlink(dir.file("gone"), path); } },
        { "missing", [](const TempDir&, const std::string&) {} },
    };
    for (const auto& [name, make] : cases) {
        const Outcome outcome = searchIn(make, { { "edit" } });
        EXPECT_EQ(outcome.messages, Strings { kMissing }) << name;
        EXPECT_TRUE(outcome.rows.empty()) << name;
    }

    const Outcome linked = searchIn(
        [](const TempDir& dir, const std::string& path) {
        // The target is written while the arguments are evaluated, so it exists before the link to
        // it is made.
        std::filesystem::create_symlink(dir.write("real.dat", line("Editor")), path);
        },
        { { "edit" } });
    EXPECT_EQ(linked.rows, Strings { "Editor" }) << "a link to a real catalogue is followed";
}
#endif

TEST(HostileCatalogue, FileDeletedAfterTheExistenceTestIsNotFound)
{
    // Makes the race happen on every run: the file is there when the search asks and gone by the
    // time it opens it.
    struct VanishingFiles : platform::Files
    {
        bool isRegularFile(const std::string& path) const override
        {
            // Must be asked before the unlink; the other way round the answer would be false and
            // the search would take its missing-file path.
            const bool exists = Files::isRegularFile(path);
            ::unlink(path.c_str());
            return exists;
        }
    } files;
    const Outcome outcome = searchIn(bytes(line("Editor")), { { "edit" } }, files);
    // The failure surfaces as an IoError with no message box, unlike a file that was missing from
    // the start.
    EXPECT_EQ(outcome.ioError, 2);
    // The s suffix makes this a comparison of characters; two plain C strings would be compared by
    // address.
    EXPECT_EQ(platform::IoError(outcome.ioError).what(), "File not found"s);
    EXPECT_TRUE(outcome.messages.empty());
}

#ifndef _WIN32
TEST(HostileCatalogue, UnreadableFileIsAccessDenied)
{
    TempDir dir;
    // Mode 0600 shuts other users out of the file, while 0755 on the folder lets them reach it, so
    // the refusal comes from the file itself.
    const std::string path = dir.write("lista.dat", line("Editor"));
    ::chmod(path.c_str(), 0600);
    ::chmod(dir.path().c_str(), 0755);
    // The owner may read a 0600 file and root passes over the mode bits, so the open has to run as
    // another user. The lambda turns the exception into a plain number, with 0 for a file that
    // opened.
    const int code = RunAsNobody([&] {
        try {
            platform::Files().openForSharedReading(path);
            return 0;
        } catch (const platform::IoError& error) {
            return error.code();
        }
    });
    EXPECT_EQ(code, 5) << "File access denied";
}
#endif
