#include "catalogscan.h"

#include "chunkedstream.h"
#include "markfinder.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace catalogue;

namespace {

using Rows = std::vector<std::tuple<std::string, std::string, std::string>>;

Rows scan(decltype(&ScanCatalogue) how, const std::string& bytes, const Matcher& matcher,
    std::function<std::size_t()> chunks, std::size_t limit = SIZE_MAX)
{
    ChunkedStream stream(bytes, std::move(chunks));
    Rows rows;
    how(stream, matcher, [&](TCatalogEntry&& e) {
        rows.emplace_back(e.CdCode, e.Name, e.Description);
        return rows.size() < limit;
    });
    return rows;
}

std::size_t whole()
{
    return SIZE_MAX;
}

void expectSameRows(const std::string& bytes, const SearchText& text, bool inDescriptions,
    std::function<std::size_t()> chunks, const std::string& what)
{
    const Matcher matcher(text, inDescriptions);
    const Rows plain = scan(ScanCatalogueLineByLine, bytes, matcher, whole);
    // Both vector widths, whichever this processor would pick.
    for (const auto width : { MarkWidth::Widest, MarkWidth::Narrow }) {
        UseMarkWidth(width);
        EXPECT_EQ(scan(ScanCatalogue, bytes, matcher, chunks), plain)
            << what << (width == MarkWidth::Narrow ? " (16-byte marks)" : "");
    }
    UseMarkWidth(MarkWidth::Widest);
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
        SearchText text { std::vector<std::string>(1 + random() % 2) };
        std::string shown;
        for (std::string& form : text.forms) {
            form.resize(1 + random() % 3);
            for (char& c : form)
                c = textBytes[random() % textBytes.size()];
            shown += " \"" + form + "\"";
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
        { "two forms, the second across the long line", { { "qqq", "nnnnedit" } } },
        { "two forms of different lengths", { { "last edit", "on" } } },
    };
    for (const bool inDescriptions : { false, true }) {
        for (const auto& [what, text] : texts)
            expectSameRows(bytes, text, inDescriptions, whole, what);
    }
    std::mt19937 random(7);
    expectSameRows(
        bytes, { { "edit" } }, false, [&] { return 1 + random() % 100'000; }, "random reads");

    const Matcher edit({ { "edit" } }, false);
    EXPECT_EQ(scan(ScanCatalogue, bytes, edit, whole, 10001),
        scan(ScanCatalogueLineByLine, bytes, edit, whole, 10001));
    EXPECT_EQ(scan(ScanCatalogue, bytes, edit, whole, 10001).size(), 10001u);
}

TEST(ScanCatalogue, LineBeyondTheBufferLimitIsAnErrorAfterTheRowsBeforeIt)
{
    constexpr std::size_t limit = 4096;
    const auto lineOf = [](std::size_t nameSize) {
        return "[03/2001]Util\tEdit" + std::string(nameSize, 'n') + "\td\t;\r\n";
    };
    const std::string bytes = lineOf(1) + lineOf(3000) + lineOf(5000) + lineOf(2);
    for (const std::size_t chunk : { std::size_t(1000), SIZE_MAX }) {
        ChunkedStream stream(bytes, [chunk] { return chunk; });
        std::vector<std::size_t> found;
        try {
            ScanCatalogueWithBufferLimit(
                stream, Matcher({ { "edit" } }, false),
                [&](TCatalogEntry&& e) {
                found.push_back(e.Name.size());
                return true;
                },
                limit);
            ADD_FAILURE() << "a line longer than the limit went through";
        } catch (const std::length_error& error) {
            EXPECT_EQ(error.what(), LineTooLongText);
        }
        EXPECT_EQ(found, (std::vector<std::size_t> { 5, 3004 })) << "reads of " << chunk;
    }
}

TEST(ScanCatalogue, RefusesMoreFormsThanATypedTextHas)
{
    ChunkedStream stream("[03/2001]Util\tEdit\td\t;\r\n", whole);
    EXPECT_THROW(ScanCatalogue(stream, Matcher({ { "a", "b", "c" } }, false),
                     [](TCatalogEntry&&) { return true; }),
        std::invalid_argument);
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
            const Rows rows = scan(ScanCatalogue, bytes, Matcher({ { "edit" } }, false), whole);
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
