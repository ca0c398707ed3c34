#include "displaytext.h"
#include "matcher.h"
#include "matchessearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace catalogue;

TEST(MatchesSearch, FindsTheTextInNamesAndOptionallyInDescriptions)
{
    struct Case
    {
        const char* name;
        const char* programName;
        const char* description;
        SearchText text;
        bool inDescriptions;
        bool expected;
    };
    const Case cases[] = {
        { "name, same case", "EditorX", "", { "Edit" }, false, true },
        { "name, other case", "EditorX", "", { "edit" }, false, true },
        { "upper case inside the name", "xEDITy", "", { "edit" }, false, true },
        { "text in capitals", "editor", "", { "EDIT" }, false, true },
        { "absent", "Viewer", "editor", { "edit" }, false, false },
        { "description ignored without the flag", "Viewer", "text editor", { "edit" }, false,
            false },
        { "description searched with the flag", "Viewer", "text editor", { "edit" }, true, true },
        { "description in other case", "Viewer", "TEXT EDITOR", { "Edit" }, true, true },
        { "empty text matches nothing", "Editor", "Editor", { "" }, true, false },
        { "empty name, matching description", "", "editor", { "edit" }, true, true },
        { "blanks count", "Editor X", "", { "r X" }, false, true },
        { "blanks count when absent", "EditorX", "", { " X" }, false, false },
        // Windows-1250 s-cedilla (0xBA) and S-cedilla (0xAA): no case folding outside ASCII.
        { "diacritic, same letter", "Mo\xBA", "", { "\xC5\x9F", "\xBA" }, false, true },
        { "diacritic, other case", "Mo\xBA", "", { "\xC5\x9E", "\xAA" }, false, false },
        { "text longer than the name", "Ed", "", { "Edit" }, false, false },
    };
    for (const auto& c : cases) {
        const TCatalogEntry entry { "01/2000", c.programName, c.description };
        EXPECT_EQ(MatchesSearch(entry, c.text, c.inDescriptions), c.expected) << c.name;
    }
}

// Each form is looked for only in fields shown in its encoding; ASCII, shown alike in both, is
// one form looked for everywhere.
TEST(Matcher, KeepsEachFormWithTheEncodingItIsShownIn)
{
    using Forms = std::vector<std::pair<std::string, std::optional<TextEncoding>>>;
    const std::tuple<const char*, SearchText, Forms> cases[] = {
        { "ASCII is one form", { "Edit", "Edit" }, { { "edit", std::nullopt } } },
        { "empty text", { "", "" }, {} },
        { "a-breve has two", { "\xC4\x83Sta", "\xE3Sta" },
            { { "\xC4\x83sta", TextEncoding::Utf8 }, { "\xE3sta", TextEncoding::Windows1250 } } },
        { "s-comma has no Windows-1250 place",
            { "\xC8\x99"
              "coala",
                std::nullopt },
            { { "\xC8\x99"
                "coala",
                TextEncoding::Utf8 } } },
    };
    for (const auto& [name, text, expected] : cases) {
        const Matcher matcher(text, false);
        Forms forms;
        for (const Matcher::Form& form : matcher.forms())
            forms.emplace_back(form.bytes, form.shownIn);
        EXPECT_EQ(forms, expected) << name;
    }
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

// A typed text is looked for as its UTF-8 and its Windows-1250 bytes, each in the fields shown in
// that encoding, so it is found in a catalogue of either kind where a field shows it, in names
// and (with the flag) in descriptions.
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
        // A field is looked in for the form of its own encoding: the Windows-1250 byte of a
        // letter may begin a UTF-8 character, and a letter's UTF-8 bytes may be two Windows-1250
        // letters (0xC3 0xA2 shows "\u0102\u02D8" there).
        { "a-circumflex", "\xC3\xA2", "\xE2", "C\xC3\xA2mp", "C\xE2mp", true, true },
        { "a-circumflex is no piece of a dash", "\xC3\xA2", "\xE2",
            "Editor \xE2\x80\x93 edi\xC8\x9Bia 2", "\xC3\xA2\xBA", false, false },
        { "nor of a quote", "\xC3\xA2", "\xE2",
            "Joc \xE2\x80\x99"
            "95",
            "C\xC3\xA2mp \xAA", false, false },
        { "nor of a euro sign or an ellipsis", "\xC3\xA2", "\xE2", "5 \xE2\x82\xAC\xE2\x80\xA6",
            "\xC3\xA2\x80", false, false },
        { "a-diaeresis is no piece of a CJK letter", "\xC3\xA4", "\xE4",
            "\xE4\xB8\xAD\xE6\x96\x87 Writer", "B\xC3\xA4r \xBA", false, false },
        { "a-diaeresis", "B\xC3\xA4r", "B\xE4r", "B\xC3\xA4r", "B\xE4r", true, true },
        { "a letter with no Windows-1250 place", "\xE4\xB8\xAD", std::nullopt,
            "\xE4\xB8\xAD\xE6\x96\x87 Writer", "\xE4\xB8\xAD\xBA", true, false },
    };
    for (const auto& c : cases) {
        const SearchText text { c.typedUtf8, c.typedWindows1250 };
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

TEST(DisplayEncoding, IsUtf8OnlyForWellFormedUtf8)
{
    const std::pair<const char*, TextEncoding> cases[] = {
        { "", TextEncoding::Utf8 },
        { "Editor", TextEncoding::Utf8 },
        { "\xC8\x99"
          "coal\xC4\x83",
            TextEncoding::Utf8 },
        { "\xE2\x82\xAC \xF0\x9F\x98\x80", TextEncoding::Utf8 }, // three and four bytes
        { "\xBA"
          "coal\xE3",
            TextEncoding::Windows1250 },
        { "\xC3la", TextEncoding::Windows1250 }, // A-breve in Windows-1250, no continuation
        { "ab\xC4", TextEncoding::Windows1250 }, // cut short at the end
        { "\x80", TextEncoding::Windows1250 }, // a continuation byte alone
        { "\xC0\xAF", TextEncoding::Windows1250 }, // overlong "/"
        { "\xE0\x80\xAF", TextEncoding::Windows1250 }, // overlong, three bytes
        { "\xED\xA0\x80", TextEncoding::Windows1250 }, // a surrogate
        { "\xF4\x90\x80\x80", TextEncoding::Windows1250 }, // above U+10FFFF
        { "\xF5\x80\x80\x80", TextEncoding::Windows1250 },
    };
    for (const auto& [bytes, encoding] : cases)
        EXPECT_EQ(DisplayEncoding(bytes), encoding) << bytes;
}
