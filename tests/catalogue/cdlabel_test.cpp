/*
 * Checks the label built from a CD code: the first two characters choose the Romanian month name,
 * the third is skipped whatever it is, and up to four more follow as the year.
 */
#include "cdlabel.h"

#include <gtest/gtest.h>

using namespace catalogue;

TEST(FormatCdLabel, NamesTheMonthAndKeepsTheYear)
{
    // "1//2001" has "1/" where the month belongs, so no name is found, yet the blank and the year
    // still come out as " 2001".
    const std::pair<const char*, const char*> cases[] = {
        { "03/2001", "Martie 2001" },
        { "12-1999", "Decembrie 1999" },
        { "01x1997", "Ianuarie 1997" },
        { "09/2000", "Septembrie 2000" },
        { "13/2001", " 2001" },
        { "00/2001", " 2001" },
        { "1//2001", " 2001" },
        { " 1/2001", " 2001" },
        { "", " " },
        { "0", " " },
        { "05", "Mai " },
        { "05/20", "Mai 20" },
        { "05/20011", "Mai 2001" },
    };
    for (const auto& [code, label] : cases)
        EXPECT_EQ(FormatCdLabel(code), label) << "code \"" << code << '"';
}

TEST(FormatCdLabel, KnowsAllTwelveMonths)
{
    const char* names[] = { "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie", "Iulie",
        "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie" };
    for (int month = 1; month <= 12; ++month) {
        const std::string code = (month < 10 ? "0" : "") + std::to_string(month) + "/1998";
        EXPECT_EQ(FormatCdLabel(code), std::string(names[month - 1]) + " 1998");
    }
}
