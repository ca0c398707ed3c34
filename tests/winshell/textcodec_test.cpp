#include "textcodec.h"
#include "typeaheadcases.h"

#include <gtest/gtest.h>

using namespace winshell;

TEST(TextCodec, ShowsUtf8AsItIsAndEverythingElseAsWindows1250)
{
    EXPECT_EQ(DisplayText("Editor"), L"Editor");
    EXPECT_EQ(DisplayText("\xC8\x99"
                          "coala"),
        L"\x0219"
        L"coala");
    EXPECT_EQ(DisplayText("\xBA"
                          "coal\xE3"),
        L"\x015F"
        L"coal\x0103");
}

TEST(TextCodec, TypeAheadIgnoresCaseAsWindowsLowersIt)
{
    ExpectTypeAheadIgnoresCase(CaseFolded);
}
