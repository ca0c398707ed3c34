#pragma once

#include "files.h"
#include "recordingview.h"
#include "tempdir.h"
#include "typeahead.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Type-ahead with a window system's own case folding, over the same names in a UTF-8 catalogue
// and in a Windows-1250 one: ASCII letters, Romanian letters with and without diacritics (the
// comma-below letters as today's keyboards type them), and a letter of another script, which a
// Windows-1250 catalogue cannot hold.
inline void ExpectTypeAheadIgnoresCase(const app::TypeAhead::FoldCase& foldCase)
{
    struct List
    {
        const char* encoding;
        std::vector<std::string> names;
    };
    const List lists[] = {
        { "UTF-8",
            { "Beta", "\xC4\x82la", "\xC8\x99tergere", "\xC5\xA2int\xC4\x83",
                "a\xC3\xAE"
                "ci",
                "\xCE\xA9mega" } },
        { "Windows-1250",
            { "Beta", "\xC3la", "\xBAtergere", "\xDEint\xE3",
                "a\xEE"
                "ci" } },
    };
    struct Case
    {
        const char* what;
        const char* typed; // UTF-8
        std::optional<std::size_t> utf8Row, windows1250Row;
    };
    const std::optional<std::size_t> none;
    const Case cases[] = {
        { "ASCII, the other case", "b", 0, 0 },
        { "ASCII, not the same letter with a diacritic", "A", 4, 4 },
        { "a-breve finds capital A-breve", "\xC4\x83", 1, 1 },
        { "capital A-breve finds itself", "\xC4\x82L", 1, 1 },
        { "a plain a is not a-breve", "al", none, none },
        { "capital S-comma finds s-comma and s-cedilla", "\xC8\x98T", 2, 2 },
        { "t-cedilla finds capital T-cedilla", "\xC5\xA3i", 3, 3 },
        { "a plain t is not t-cedilla", "t", none, none },
        { "omega finds capital omega", "\xCF\x89m", 5, none },
    };
    for (const List& list : lists) {
        TempDir dir;
        std::string catalogue;
        for (const std::string& name : list.names)
            catalogue += "[03/2001]Util\t" + name + "\td\t;\r\n";
        dir.write("lista.dat", catalogue);
        RecordingWindow window;
        window.results.search(platform::Files(), dir.file("lista.dat"), { { "d" } }, true);
        ASSERT_EQ(window.results.size(), list.names.size());
        const bool utf8 = list.encoding == lists[0].encoding;
        for (const Case& c : cases) {
            app::TypeAhead typeAhead(foldCase);
            std::optional<std::size_t> row;
            std::int64_t atMs = 0;
            // One character at a time, as the keys come.
            for (std::string_view rest = c.typed; !rest.empty(); atMs += 10) {
                std::size_t length = 1;
                while (length < rest.size() && (rest[length] & 0xC0) == 0x80)
                    ++length;
                row = typeAhead.type(rest.substr(0, length), atMs, window.results);
                rest.remove_prefix(length);
            }
            EXPECT_EQ(row, utf8 ? c.utf8Row : c.windows1250Row)
                << list.encoding << " list: " << c.what;
        }
    }
}
