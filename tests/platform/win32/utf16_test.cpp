/*
 * Checks the conversions between Windows' UTF-16 and UTF-8. The first test takes each name both
 * ways, lone surrogates included, since Windows allows them in names; the second feeds Utf16 bytes
 * that are not UTF-8 and expects one U+FFFD for each byte refused.
 */
#include "win32/utf16.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Utf16, EveryNameWindowsGivesComesBackUnchanged)
{
    struct Case
    {
        const char* name;
        std::wstring utf16;
        std::string utf8;
    };
    // A lone surrogate is spelt in three bytes like any other unit of its size: D83C gives ED A0
    // BC. Some literals are split because a hex escape would swallow a following "b" or "a" as
    // another digit.
    const Case cases[] = {
        { "ASCII", L"C:\\Programe\\remote.exe", "C:\\Programe\\remote.exe" },
        { "Windows-1250 letters", L"\u0102\u015F", "\xC4\x82\xC5\x9F" },
        { "comma below", L"\u0218tefan", "\xC8\x98tefan" },
        { "Greek", L"\u03A0\u03C1\u03CC", "\xCE\xA0\xCF\x81\xCF\x8C" },
        { "Japanese", L"\u65E5\u672C", "\xE6\x97\xA5\xE6\x9C\xAC" },
        { "beyond the first plane", L"\xD83C\xDFB5", "\xF0\x9F\x8E\xB5" },
        { "lone high surrogate",
            std::wstring(L"a\xD83C"
                         L"b"),
            "a\xED\xA0\xBC"
            "b" },
        { "lone low surrogate at the end", std::wstring(L"a\xDFB5"), "a\xED\xBE\xB5" },
        { "low before high", std::wstring(L"\xDFB5\xD83C"), "\xED\xBE\xB5\xED\xA0\xBC" },
        { "empty", L"", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(c.utf16), c.utf8) << c.name;
        EXPECT_EQ(Utf16(c.utf8), c.utf16) << c.name;
    }
}

TEST(Utf16, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    // In the surrogate cases the high half is accepted as a lone one and the three bytes of the
    // low half are refused; otherwise two byte strings would give the same pair.
    const std::pair<std::string, std::wstring> cases[] = {
        { "\xBA"
          "coal\xE3",
            L"\xFFFD"
            L"coal\xFFFD" }, // Windows-1250
        { "\xC0\xAF", L"\xFFFD\xFFFD" }, // "/" in an overlong form
        { "\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD" }, // above U+10FFFF
        { "\xE6\x97", L"\xFFFD\xFFFD" }, // cut short
        { "\xE6x",
            L"\xFFFD"
            L"x" },
        // A pair spelt as two surrogates: only its four-byte form names U+10000.
        { "\xED\xA0\x80\xED\xB0\x80", L"\xD800\xFFFD\xFFFD\xFFFD" },
        { "\xED\xAF\xBF\xED\xBF\xBF"
          "a",
            L"\xDBFF\xFFFD\xFFFD\xFFFD"
            L"a" },
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Utf16(bytes), text) << bytes;
}
