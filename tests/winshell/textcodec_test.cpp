#include "textcodec.h"
#include "typeaheadcases.h"

#include <gtest/gtest.h>

using namespace winshell;

// Each row in turn into the one buffer a list refill uses, shorter after longer and empty among
// them, gives what it gives alone.
TEST(TextCodec, ShowsUtf8AsItIsAndEverythingElseAsWindows1250)
{
    struct Case
    {
        const char* bytes;
        const wchar_t* shown;
    };
    const Case cases[] = {
        { "Editor de texte", L"Editor de texte" },
        { "\xC8\x99"
          "coala",
            L"\x0219"
            L"coala" },
        { "", L"" },
        { "\xBA"
          "coal\xE3",
            L"\x015F"
            L"coal\x0103" },
        { "\xF0\x9F\x8E\xB5", L"\xD83C\xDFB5" }, // beyond the first plane: two units
        { "Ed", L"Ed" },
    };
    std::wstring buffer;
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayText(c.bytes), c.shown) << c.bytes;
        DisplayTextInto(c.bytes, buffer);
        EXPECT_EQ(buffer, c.shown) << c.bytes;
    }
}

TEST(TextCodec, TypeAheadIgnoresCaseAsWindowsLowersIt)
{
    ExpectTypeAheadIgnoresCase(CaseFolded);
}
