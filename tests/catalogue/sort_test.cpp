#include "sort.h"

#include <gtest/gtest.h>

#include <vector>

using namespace catalogue;

namespace {

struct Rows {
    std::vector<std::string> names, descriptions, cdCodes;

    explicit Rows(std::vector<std::string> n)
        : names(std::move(n))
    {
        for (std::size_t i = 0; i < names.size(); ++i) {
            descriptions.push_back("d" + std::to_string(i));
            cdCodes.push_back("c" + std::to_string(i));
        }
    }
    void sort(std::size_t n) { SortResultList(names, descriptions, cdCodes, n); }
};

}

TEST(SortResultList, OrdersByBytes)
{
    using Names = std::vector<std::string>;
    const std::pair<Names, Names> cases[] = {
        { { "beta", "Alpha", "alpha", "Beta" }, { "Alpha", "Beta", "alpha", "beta" } },
        { { "Editor", "Edit" }, { "Edit", "Editor" } },
        { { "Editor2", "Editor 2" }, { "Editor 2", "Editor2" } },
        { { "\xE2mbal", "zeta", "Zeta", "9" }, { "9", "Zeta", "zeta", "\xE2mbal" } },
        { { "", "a", "" }, { "", "", "a" } },
        { {}, {} },
    };
    for (const auto& [input, expected] : cases) {
        Rows rows(input);
        rows.sort(input.size());
        EXPECT_EQ(rows.names, expected);
    }
}

TEST(SortResultList, MovesDescriptionsAndCodesWithTheirNames)
{
    Rows rows({ "c", "a", "b" });
    rows.sort(3);
    EXPECT_EQ(rows.names, (std::vector<std::string> { "a", "b", "c" }));
    EXPECT_EQ(rows.descriptions, (std::vector<std::string> { "d1", "d2", "d0" }));
    EXPECT_EQ(rows.cdCodes, (std::vector<std::string> { "c1", "c2", "c0" }));
}

TEST(SortResultList, KeepsTheExchangeSortsOrderOfEqualNames)
{
    // Row 0 is swapped with "a", which carries it past its equal twin at row 1.
    Rows rows({ "b", "b", "a" });
    rows.sort(3);
    EXPECT_EQ(rows.names, (std::vector<std::string> { "a", "b", "b" }));
    EXPECT_EQ(rows.descriptions, (std::vector<std::string> { "d2", "d1", "d0" }));

    Rows longer({ "x", "b", "x", "a", "b" });
    longer.sort(5);
    EXPECT_EQ(longer.names, (std::vector<std::string> { "a", "b", "b", "x", "x" }));
    EXPECT_EQ(longer.descriptions, (std::vector<std::string> { "d3", "d1", "d4", "d0", "d2" }));
}

TEST(SortResultList, SortsOnlyTheFirstNRowsAndIsIdempotent)
{
    Rows rows({ "c", "b", "a" });
    rows.sort(2);
    EXPECT_EQ(rows.names, (std::vector<std::string> { "b", "c", "a" }));
    rows.sort(3);
    const auto once = rows.descriptions;
    rows.sort(3);
    EXPECT_EQ(rows.descriptions, once);
}
