#include "textcodec.h"
#include "typeaheadcases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

using namespace shell;

TEST(TextCodec, ShowsUtf8AsItIsAndEverythingElseAsWindows1250)
{
    EXPECT_EQ(DisplayText("Editor"), QString("Editor"));
    EXPECT_EQ(DisplayText("\xC8\x99"
                          "coala"),
        QString::fromUtf8("\xC8\x99"
                          "coala"))
        << "UTF-8 s-comma";
    EXPECT_EQ(DisplayText("\xBA"
                          "coal\xE3"),
        QString::fromUtf8("\xC5\x9F"
                          "coal\xC4\x83"))
        << "Windows-1250 s-cedilla and a-breve";
    EXPECT_EQ(DisplayText(std::string("a\0b", 3)).size(), 3);
}

// Typed text is looked for as UTF-8 and, where every character has a Windows-1250 place, as
// Windows-1250 too.
TEST(TextCodec, TypedTextBecomesItsUtf8AndWindows1250Forms)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        { "edit", "edit" }, { "", "" },
        // a-breve, a-circumflex, i-circumflex, s-cedilla, t-cedilla; then capital a-breve
        { "\xC4\x83\xC3\xA2\xC3\xAE\xC5\x9F\xC5\xA3", "\xE3\xE2\xEE\xBA\xFE" },
        { "\xC4\x82STA", "\xC3STA" }, { "\xE2\x82\xAC", "\x80" }, // euro sign
        // s-comma and t-comma are looked for with the cedilla in Windows-1250.
        { "\xC8\x99"
          "coala",
            "\xBA"
            "coala" },
        { "\xC8\x9A\xC8\x9B", "\xDE\xFE" },
        // n-tilde, a CJK character: no Windows-1250 place.
        { "Espa\xC3\xB1ol", std::nullopt }, { "\xE6\x97\xA5", std::nullopt },
        { "\xC4\x83\xE6\x97\xA5", std::nullopt }, // one without a place is enough
    };
    for (const auto& [typed, windows1250] : cases) {
        const catalogue::SearchText text = CatalogueSearchText(QString::fromUtf8(typed));
        EXPECT_EQ(text.utf8, typed);
        EXPECT_EQ(text.windows1250, windows1250) << typed;
    }
}

TEST(TextCodec, TypeAheadIgnoresCaseAsQtFoldsIt)
{
    ExpectTypeAheadIgnoresCase(CaseFolded);
}
