#include "textcodec.h"

#include <gtest/gtest.h>

using namespace shell;

TEST(TextCodec, ShowsUtf8AsItIsAndEverythingElseAsWindows1250)
{
    EXPECT_EQ(DisplayText("Editor"), QString("Editor"));
    EXPECT_EQ(DisplayText("\xC8\x99" "coala"), QString::fromUtf8("\xC8\x99" "coala")) << "UTF-8 s-comma";
    EXPECT_EQ(DisplayText("\xBA" "coal\xE3"), QString::fromUtf8("\xC5\x9F" "coal\xC4\x83"))
        << "Windows-1250 s-cedilla and a-breve";
    EXPECT_EQ(DisplayText(std::string("a\0b", 3)).size(), 3);

    EXPECT_EQ(CatalogueBytes("edit"), "edit");
    EXPECT_EQ(CatalogueBytes(QString::fromUtf8("\xC5\x9F")), "\xBA") << "typed s-cedilla";
    EXPECT_EQ(CatalogueBytes(QString::fromUtf8("\xE2\x82\xAC")), "\x80") << "euro sign";
    EXPECT_EQ(CatalogueBytes(QString::fromUtf8("\xE6\x97\xA5")), "\xE6\x97\xA5")
        << "outside Windows-1250: UTF-8";
}
