#include "textcodec.h"
#include "typeaheadcases.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

// Typed text is looked for as UTF-8 and, where every character has a Windows-1250 place and the
// bytes differ, as Windows-1250 too.
TEST(TextCodec, TypedTextBecomesItsUtf8AndWindows1250Forms)
{
    using Forms = std::vector<std::string>;
    const std::pair<const char*, Forms> cases[] = {
        { "edit", { "edit" } }, { "", { "" } },
        // a-breve, a-circumflex, i-circumflex, s-cedilla, t-cedilla; then capital a-breve
        { "\xC4\x83\xC3\xA2\xC3\xAE\xC5\x9F\xC5\xA3",
            { "\xC4\x83\xC3\xA2\xC3\xAE\xC5\x9F\xC5\xA3", "\xE3\xE2\xEE\xBA\xFE" } },
        { "\xC4\x82STA", { "\xC4\x82STA", "\xC3STA" } },
        { "\xE2\x82\xAC", { "\xE2\x82\xAC", "\x80" } }, // euro sign
        // s-comma and t-comma are looked for with the cedilla in Windows-1250.
        { "\xC8\x99"
          "coala",
            { "\xC8\x99"
              "coala",
                "\xBA"
                "coala" } },
        { "\xC8\x9A\xC8\x9B", { "\xC8\x9A\xC8\x9B", "\xDE\xFE" } },
        // n-tilde, a CJK character: no Windows-1250 place.
        { "Espa\xC3\xB1ol", { "Espa\xC3\xB1ol" } }, { "\xE6\x97\xA5", { "\xE6\x97\xA5" } },
        { "\xC4\x83\xE6\x97\xA5", { "\xC4\x83\xE6\x97\xA5" } }, // one without a place is enough
    };
    for (const auto& [typed, forms] : cases)
        EXPECT_EQ(CatalogueSearchText(QString::fromUtf8(typed)).forms, forms) << typed;
}

TEST(TextCodec, TypeAheadIgnoresCaseAsQtFoldsIt)
{
    ExpectTypeAheadIgnoresCase(CaseFolded);
}
