#include "matcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace catalogue;

TEST(MatchesSearch, FindsTheTextInNamesAndOptionallyInDescriptions)
{
    struct Case
    {
        const char* name;
        const char* programName;
        const char* description;
        const char* text;
        bool inDescriptions;
        bool expected;
    };
    const Case cases[] = {
        { "name, same case", "EditorX", "", "Edit", false, true },
        { "name, other case", "EditorX", "", "edit", false, true },
        { "upper case inside the name", "xEDITy", "", "edit", false, true },
        { "text in capitals", "editor", "", "EDIT", false, true },
        { "absent", "Viewer", "editor", "edit", false, false },
        { "description ignored without the flag", "Viewer", "text editor", "edit", false, false },
        { "description searched with the flag", "Viewer", "text editor", "edit", true, true },
        { "description in other case", "Viewer", "TEXT EDITOR", "Edit", true, true },
        { "empty text matches nothing", "Editor", "Editor", "", true, false },
        { "empty name, matching description", "", "editor", "edit", true, true },
        { "blanks count", "Editor X", "", "r X", false, true },
        { "blanks count when absent", "EditorX", "", " X", false, false },
        // Windows-1250 s-cedilla (0xBA) and S-cedilla (0xAA): no case folding outside ASCII.
        { "diacritic, same byte", "Mo\xBA", "", "\xBA", false, true },
        { "diacritic, other case", "Mo\xBA", "", "\xAA", false, false },
        { "text longer than the name", "Ed", "", "Edit", false, false },
    };
    for (const auto& c : cases) {
        const TCatalogEntry entry { "01/2000", c.programName, c.description };
        EXPECT_EQ(MatchesSearch(entry, SearchText { { c.text } }, c.inDescriptions), c.expected)
            << c.name;
    }
}

TEST(SearchTextFrom, AddsTheWindows1250FormOnlyWhereItDiffers)
{
    struct Case
    {
        const char* name;
        std::string utf8;
        std::optional<std::string> windows1250;
        std::vector<std::string> forms;
    };
    const Case cases[] = {
        { "ASCII is one form", "edit", "edit", { "edit" } },
        { "empty text", "", "", { "" } },
        { "a-breve has two", "\xC4\x83sta", "\xE3sta", { "\xC4\x83sta", "\xE3sta" } },
        { "s-comma has no Windows-1250 place",
            "\xC8\x99"
            "coala",
            std::nullopt,
            { "\xC8\x99"
              "coala" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchTextFrom(c.utf8, c.windows1250).forms, c.forms) << c.name;
}

TEST(WithCedillas, TurnsTheCommaBelowLettersIntoTheCedillaOnes)
{
    const std::pair<std::string, std::string> cases[] = {
        { "\xC8\x98\xC8\x99\xC8\x9A\xC8\x9B", "\xC5\x9E\xC5\x9F\xC5\xA2\xC5\xA3" },
        { "\xC8\x99"
          "coal\xC4\x83",
            "\xC5\x9F"
            "coal\xC4\x83" },
        { "edit", "edit" },
        { "", "" },
        { "\xC8\x97\xC8\x9C", "\xC8\x97\xC8\x9C" }, // the letters beside them stay
        { "\xC8", "\xC8" }, // a lead byte at the end
        { "\xC8\xC8\x99", "\xC8\xC5\x9F" },
    };
    for (const auto& [utf8, expected] : cases)
        EXPECT_EQ(WithCedillas(utf8), expected) << utf8;
}

// A typed text is looked for as its UTF-8 and its Windows-1250 bytes, so it is found in a
// catalogue of either kind, in names and (with the flag) in descriptions.
TEST(MatchesSearch, FindsTypedTextInUtf8AndWindows1250Catalogues)
{
    struct Case
    {
        const char* name;
        const char* typedUtf8;
        std::optional<std::string> typedWindows1250; // as the window encodes it
        const char* inUtf8; // the word as a UTF-8 catalogue holds it
        const char* inWindows1250; // and as a Windows-1250 one does
        bool foundInUtf8, foundInWindows1250;
    };
    const Case cases[] = {
        { "ASCII, other case", "EDIT", "EDIT", "Editor", "Editor", true, true },
        { "a-breve", "\xC4\x83sta", "\xE3sta", "Editor \xC4\x83sta", "Editor \xE3sta", true, true },
        { "a-circumflex, ASCII case ignored beside it", "c\xC3\xA2nt", "c\xE2nt", "C\xC3\xA2ntece",
            "C\xE2ntece", true, true },
        { "i-circumflex", "\xC3\xAEnceput", "\xEEnceput", "\xC3\xAEnceput", "\xEEnceput", true,
            true },
        { "s-cedilla",
            "\xC5\x9F"
            "coal",
            "\xBA"
            "coal",
            "\xC5\x9F"
            "coal\xC4\x83",
            "\xBA"
            "coal\xE3",
            true, true },
        { "t-cedilla",
            "\xC5\xA3"
            "ar",
            "\xFE"
            "ar",
            "\xC5\xA3"
            "ar\xC4\x83",
            "\xFE"
            "ar\xE3",
            true, true },
        // Windows-1250 has no comma-below letters: old catalogues hold the cedilla ones, which
        // the window makes the Windows-1250 form of.
        { "s-comma",
            "\xC8\x99"
            "coal",
            "\xBA"
            "coal",
            "\xC8\x99"
            "coal\xC4\x83",
            "\xBA"
            "coal\xE3",
            true, true },
        { "t-comma",
            "\xC8\x9B"
            "ar",
            "\xFE"
            "ar",
            "\xC8\x9B"
            "ar\xC4\x83",
            "\xFE"
            "ar\xE3",
            true, true },
        { "n-tilde, outside Windows-1250", "Espa\xC3\xB1ol", std::nullopt, "Espa\xC3\xB1ol",
            "Espa\xF1ol", true, false },
        { "capital a-breve does not find the small one", "\xC4\x82sta", "\xC3sta",
            "Editor \xC4\x83sta", "Editor \xE3sta", false, false },
    };
    for (const auto& c : cases) {
        const SearchText text = SearchTextFrom(c.typedUtf8, c.typedWindows1250);
        for (const bool utf8 : { true, false }) {
            const char* word = utf8 ? c.inUtf8 : c.inWindows1250;
            const bool found = utf8 ? c.foundInUtf8 : c.foundInWindows1250;
            const std::string what = std::string(c.name) + (utf8 ? ", UTF-8" : ", Windows-1250");
            EXPECT_EQ(MatchesSearch({ "01/2000", word, "descriere" }, text, false), found)
                << what << ", in the name";
            const TCatalogEntry described { "01/2000", "Program", word };
            EXPECT_EQ(MatchesSearch(described, text, true), found)
                << what << ", in the description";
            EXPECT_FALSE(MatchesSearch(described, text, false))
                << what << ", description unsearched";
        }
    }
}
