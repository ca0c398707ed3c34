/*
 * Fills a small table with rows of uneven sizes, then reorders, clears and refills it, comparing
 * each row joined into one string so that text slipping between fields shows.
 */
#include "rowtable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace catalogue;

namespace {

std::vector<std::string> rowsOf(const RowTable& table)
{
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < table.size(); ++i) {
        rows.push_back(std::string(table.name(i)) + "|" + std::string(table.description(i)) + "|"
            + std::string(table.cdCode(i)));
    }
    return rows;
}

}

// Rows of any sizes, empty fields among them, keep their fields apart while the text block
// grows under them, and move as one when reordered.
TEST(RowTable, KeepsEachRowsFieldsTogether)
{
    RowTable table(4);
    const std::string big(5000, 'x');
    table.add("a", "", "01/2001");
    table.add("", "", "");
    table.add(big, "d", "");
    table.add("b", big, "02/2002");
    EXPECT_THROW(table.add("full", "", ""), std::length_error);
    const std::vector<std::string> added
        = { "a||01/2001", "||", big + "|d|", "b|" + big + "|02/2002" };
    EXPECT_EQ(rowsOf(table), added);

    // Each entry names the old row that moves to its place. The first order gives b, empty, big,
    // a; the second turns the first three into big, b, empty and, being shorter, leaves a where it
    // is.
    table.permute(std::vector<std::uint32_t> { 3, 1, 2, 0 });
    table.permute(std::vector<std::uint32_t> { 2, 0, 1 });
    EXPECT_EQ(rowsOf(table), (std::vector<std::string> { added[2], added[3], added[1], added[0] }));
    EXPECT_THROW(table.name(4), std::out_of_range);

    table.clear();
    EXPECT_EQ(table.size(), 0u);
    table.add("c", "e", "03/2003");
    EXPECT_EQ(rowsOf(table), (std::vector<std::string> { "c|e|03/2003" }));
}
