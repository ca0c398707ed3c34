#include "catalogscan.h"

#include "chunkedstream.h"
#include "markfinder.h"
#include "plainscan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace catalogue;

namespace {

using Rows = std::vector<std::tuple<std::string, std::string, std::string>>;

Rows scan(decltype(&ScanCatalogueLineByLine) how, const std::string& bytes, const Matcher& matcher,
    std::function<std::size_t()> chunks, std::size_t limit = SIZE_MAX)
{
    ChunkedStream stream(bytes, std::move(chunks));
    Rows rows;
    how(stream, matcher, [&](const TCatalogEntry& e) {
        rows.emplace_back(e.CdCode, e.Name, e.Description);
        return rows.size() < limit;
    });
    return rows;
}

std::size_t whole()
{
    return SIZE_MAX;
}

// The fast scan with its own blocks, and with blocks so small that most lines are longer than
// a block and are cut as they stream by.
void ScanInOwnBlocks(platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink)
{
    ScanCatalogue(stream, matcher, sink);
}
void ScanInOneByteBlocks(
    platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink)
{
    ScanCatalogue(stream, matcher, sink, 1);
}
void ScanInTinyBlocks(platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink)
{
    ScanCatalogue(stream, matcher, sink, 13);
}

void expectSameRows(const std::string& bytes, const SearchText& text, bool inDescriptions,
    std::function<std::size_t()> chunks, const std::string& what)
{
    const Matcher matcher(text, inDescriptions);
    const Rows plain = scan(ScanCatalogueLineByLine, bytes, matcher, whole);
    // Both vector widths, whichever this processor would pick.
    for (const auto width : { MarkWidth::Widest, MarkWidth::Narrow }) {
        UseMarkWidth(width);
        EXPECT_EQ(scan(ScanInOwnBlocks, bytes, matcher, chunks), plain)
            << what << (width == MarkWidth::Narrow ? " (16-byte marks)" : "");
    }
    UseMarkWidth(MarkWidth::Widest);
    for (const auto how : { ScanInOneByteBlocks, ScanInTinyBlocks })
        EXPECT_EQ(scan(how, bytes, matcher, chunks), plain)
            << what << (how == ScanInOneByteBlocks ? " (1-byte blocks)" : " (13-byte blocks)");
}

}

// Files made of the bytes that decide the edge cases: tabs, CR, LF, the two cases of the search
// letters, bytes above 127 (s-cedilla in Windows-1250 and UTF-8 among them) and NUL. The text
// has one form, or two as a typed letter beyond ASCII has.
TEST(ScanCatalogue, GivesExactlyTheRowsOfThePlainScan)
{
    std::mt19937 random(12345);
    const std::string textBytes = "eEdDiItT\xBA\xAA\xC5\x9F";
    const std::string alphabet = textBytes + "\t\t\t\r\n\n   x\xFF" + '\0';
    for (int round = 0; round < 4000; ++round) {
        std::string bytes(random() % 400, ' ');
        for (char& c : bytes)
            c = alphabet[random() % alphabet.size()];
        // Mostly catalogue-like lines, so that names and descriptions are really there.
        if (round % 2 == 0) {
            std::string lines;
            for (const char c : bytes)
                lines += c == '\n' ? std::string("\tEdit\tdesc Ed\xC5\x9F\t;\r\n") + "x01/2001x"
                                   : std::string(1, c);
            bytes = "x01/2001x" + lines;
        }
        const auto randomForm = [&] {
            std::string form(1 + random() % 3, ' ');
            for (char& c : form)
                c = textBytes[random() % textBytes.size()];
            return form;
        };
        SearchText text { randomForm() };
        std::string shown = " \"" + text.utf8 + "\"";
        if (random() % 2) {
            text.windows1250 = randomForm();
            shown += " \"" + *text.windows1250 + "\"";
        }
        const bool inDescriptions = random() % 2;
        const std::size_t chunk = 1 + random() % 50;
        expectSameRows(
            bytes, text, inDescriptions, [chunk] { return chunk; },
            "round " + std::to_string(round) + " forms" + shown);
        if (HasFailure())
            return; // one failing file says it all
    }
}

TEST(ScanCatalogue, HandlesLinesLongerThanItsBlocksAndStopsWhenAsked)
{
    const std::string longName(5'000'000, 'n');
    std::string bytes;
    for (int i = 0; i < 30'000; ++i)
        bytes += "[03/2001]Util\tEdit " + std::to_string(i) + "\td\t;\r\n";
    bytes += "[03/2001]Util\t" + longName + "Edit\tlong\t;\r\n";
    bytes += "[03/2001]Util\tEdit\ton\rc\re\t;\r\n"; // lone CRs are dropped from the line
    bytes += "[03/2001]Util\tlast edit\tno line end\t;";

    const std::pair<const char*, SearchText> texts[] = {
        { "edit", { { "edit" } } },
        { "nnnnedit", { { "nnnnedit" } } },
        { "once", { { "once" } } },
        { "n", { { "n" } } },
        { "qqq", { { "qqq" } } },
        { "two forms, the second across the long line", { "qqq", "nnnnedit" } },
        { "two forms of different lengths", { "last edit", "on" } },
    };
    for (const bool inDescriptions : { false, true }) {
        for (const auto& [what, text] : texts)
            expectSameRows(bytes, text, inDescriptions, whole, what);
    }
    std::mt19937 random(7);
    expectSameRows(
        bytes, { { "edit" } }, false, [&] { return 1 + random() % 100'000; }, "random reads");

    const Matcher edit({ { "edit" } }, false);
    EXPECT_EQ(scan(ScanInOwnBlocks, bytes, edit, whole, 10001),
        scan(ScanCatalogueLineByLine, bytes, edit, whole, 10001));
    EXPECT_EQ(scan(ScanInOwnBlocks, bytes, edit, whole, 10001).size(), 10001u);
}

// Lines far longer than a block, cut as they stream by: only the CD code, the name, the
// description and the line's last character decide the row; a long leading field or tail is
// passed over, and the text found there does not count.
TEST(ScanCatalogue, CutsLinesLongerThanABlockAsThePlainScanDoes)
{
    const std::string many(300, 'n');
    const std::string many_edit = many + "edit" + many;
    const struct
    {
        const char* what;
        std::string bytes;
        Rows rows; // searching "edit" in names and descriptions
    } cases[] = {
        { "long name", "x03/2001xU\t" + many_edit + "\td\t;\n", { { "03/2001", many_edit, "d" } } },
        { "long description", "x03/2001xU\tn\t" + many_edit + "\t;\n",
            { { "03/2001", "n", many_edit } } },
        { "long leading field holding the text", "x03/2001x" + many_edit + "\tn\td\t;\n", {} },
        { "long tail holding the text", "x03/2001xU\tn\td\t" + many_edit + "\n", {} },
        { "long tail after a hit", "x03/2001xU\tedit\td\t" + many + "\n",
            { { "03/2001", "edit", "d" } } },
        { "the closing tab is the last character", "x03/2001xU\tn\t" + many_edit + "\t\n", {} },
        { "a name with no closing tab", "x03/2001xU\t" + many_edit + "\n", {} },
        { "CRs inside", "x03/2\r001xU\t" + many + "\red\rit\td\t;\r\n",
            { { "03/2001", many + "edit", "d" } } },
        { "no line end", "x03/2001xU\tn\t" + many_edit + "\t;", { { "03/2001", "n", many_edit } } },
        { "long CR-only line ends the data", std::string(500, '\r') + "\nx03/2001xU\tedit\td\t;\n",
            {} },
        { "the line after a long one",
            "x03/2001xU\t" + many + "\td\t;\nx04/2002xU\tedit\td\t;\nx05/2003xU\tedit\t\t;\n",
            { { "04/2002", "edit", "d" }, { "05/2003", "edit", "" } } },
    };
    const Matcher edit({ { "edit" } }, true);
    for (const auto& c : cases) {
        for (const std::size_t chunk : { std::size_t(1), std::size_t(7), SIZE_MAX }) {
            const auto reads = [chunk] { return chunk; };
            EXPECT_EQ(scan(ScanInTinyBlocks, c.bytes, edit, reads), c.rows) << c.what;
            EXPECT_EQ(scan(ScanCatalogueLineByLine, c.bytes, edit, reads), c.rows) << c.what;
        }
    }
}

TEST(ScanCatalogue, StopsAtTheFirstEmptyLineWhereverItFalls)
{
    const std::string line = "[03/2001]Util\tEdit\td\t;\r\n";
    for (const std::string emptyLine : { "\r\n", "\n", "\r\r\n" }) {
        for (const std::size_t before : { 0, 1, 5000, 60000 }) {
            std::string bytes;
            for (std::size_t i = 0; i < before; ++i)
                bytes += line;
            bytes += emptyLine + line + line;
            const Rows rows = scan(ScanInOwnBlocks, bytes, Matcher({ { "edit" } }, false), whole);
            EXPECT_EQ(rows.size(), before) << before << " lines before the empty one";
        }
    }
}

// This machine may run only one of the two widths, and a 32-bit build has only the 16-byte one;
// each must mark exactly the bytes the rule names, so each is held to a byte-by-byte reading of
// it.
TEST(FindMarkedChunk, BothWidthsMarkTheSameBytes)
{
    std::vector<MarkedChunk (*)(const char*, const char*, const Marks&)> finders
        = { base::FindMarkedChunk };
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        finders.push_back(wide::FindMarkedChunk);
#endif
    const auto marked = [](const std::string& bytes, std::size_t i, const Marks& m) {
        const char c = bytes[i];
        const char next = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
        const bool line
            = (c == '\n' && (next == '\n' || next == '\r')) || (c == '\r' && next != '\n');
        bool text = false;
        for (std::size_t k = 0; k < m.formCount; ++k) {
            const Marks::Form& f = m.forms[k];
            text = text
                || (static_cast<char>(c | f.firstOr) == f.first
                    && static_cast<char>(next | f.secondOr) == f.second
                    && static_cast<char>(bytes[i + f.tailOffset] | f.lastOr) == f.last);
        }
        return line || text;
    };
    std::mt19937 random(321);
    const std::string alphabet = "eEtT\r\n\n\t x\xBA\xC5\x9F";
    for (int round = 0; round < 300; ++round) {
        std::string bytes(100 + random() % 300, ' ');
        for (char& c : bytes)
            c = alphabet[random() % alphabet.size()];
        // No form, one, or two of different lengths: a letter either case, or an exact byte.
        Marks marks;
        marks.formCount = round % 3;
        marks.forms[0] = { random() % 5, 0x20, 'e', 0x20, 't' };
        marks.forms[1] = { random() % 5, 0, '\xC5', 0x20, 't' };
        // A second byte to match too, or any (as a form of one byte has).
        if (round % 2) {
            marks.forms[0].secondOr = 0x20;
            marks.forms[0].second = 't';
        }
        for (const auto find : finders) {
            std::vector<std::size_t> found;
            const char* at = bytes.data();
            for (;;) {
                const MarkedChunk chunk = find(at, bytes.data() + bytes.size(), marks);
                const std::size_t chunkStart = static_cast<std::size_t>(chunk.at - bytes.data());
                if (chunk.mask == 0) {
                    // Every byte passed over before the tail is unmarked.
                    for (std::size_t i = static_cast<std::size_t>(at - bytes.data());
                         i < chunkStart; ++i)
                        ASSERT_FALSE(marked(bytes, i, marks)) << "round " << round << " byte " << i;
                    break;
                }
                for (std::size_t i = static_cast<std::size_t>(at - bytes.data());
                     i < chunkStart + chunk.width; ++i) {
                    const bool inMask = i >= chunkStart && (chunk.mask >> (i - chunkStart) & 1);
                    ASSERT_EQ(inMask, i >= chunkStart && marked(bytes, i, marks))
                        << "round " << round << " byte " << i << " width " << chunk.width;
                }
                at = chunk.at + chunk.width;
            }
        }
    }
}
