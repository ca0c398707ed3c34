/*
 * Checks the result list's sort for byte order, for rows kept whole, and for leaving equal names
 * in the order the exchange sort gives, which is not always their input order. Rows holds three
 * parallel columns, loads them into a RowTable, sorts that and reads them back. Descriptions and
 * codes carry the row's starting index, so a test can tell where a row came from even among equal
 * names.
 */
#include "sort.h"

#include "exchangesort.h"
#include "stringops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace catalogue;

namespace {

struct Rows
{
    std::vector<std::string> names, descriptions, cdCodes;

    explicit Rows(std::vector<std::string> n)
        : names(std::move(n))
    {
        // Row 2 gets "d2" and "c2" and keeps them through later sorts, as only the constructor
        // numbers the rows.
        for (std::size_t i = 0; i < names.size(); ++i) {
            descriptions.push_back("d" + std::to_string(i));
            cdCodes.push_back("c" + std::to_string(i));
        }
    }
    void sort(std::size_t n) { sortWith(SortResultList, n); }

    // Sorts the rows as one table, as the result list holds them, and reads the columns back.
    void sortWith(decltype(&SortResultList) how, std::size_t n)
    {
        RowTable table(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            table.add(names[i], descriptions[i], cdCodes[i]);
        how(table, n);
        // All rows are read back, not just the first n, so a sort that touched the rows after them
        // would show.
        for (std::size_t i = 0; i < names.size(); ++i) {
            names[i] = table.name(i);
            descriptions[i] = table.description(i);
            cdCodes[i] = table.cdCode(i);
        }
    }
};

}

TEST(SortResultList, OrdersByBytes)
{
    using Names = std::vector<std::string>;
    // Bytes compare as unsigned: \xE2 is 226 and follows z, which is 122. As a signed char it
    // would be negative and come first.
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

    // Here both pairs of twins end in input order, d1 before d4 and d0 before d2, so equal names
    // are not simply reversed.
    Rows longer({ "x", "b", "x", "a", "b" });
    longer.sort(5);
    EXPECT_EQ(longer.names, (std::vector<std::string> { "a", "b", "b", "x", "x" }));
    EXPECT_EQ(longer.descriptions, (std::vector<std::string> { "d3", "d1", "d4", "d0", "d2" }));
}

TEST(SortResultList, SortsOnlyTheFirstNRowsAndIsIdempotent)
{
    Rows rows({ "c", "b", "a" });
    // Only c and b change places; a stays at row 2, though it is the smallest, because it lies
    // outside the first two rows.
    rows.sort(2);
    EXPECT_EQ(rows.names, (std::vector<std::string> { "b", "c", "a" }));
    rows.sort(3);
    const auto once = rows.descriptions;
    rows.sort(3);
    EXPECT_EQ(rows.descriptions, once);
}

namespace {

// Rows whose names come from a pool of `distinct` names, mixing cases, prefixes and high bytes.
Rows randomRows(std::mt19937& random, std::size_t n, std::size_t distinct)
{
    const std::string pieces[] = { "a", "A", "b", "ab", "\xE2", " ", "Edit", "edit", "" };
    std::vector<std::string> pool(distinct);
    for (auto& name : pool) {
        // Runs 1 to 4 times, as k starts between 0 and 3. Empty pieces can leave a name empty, and
        // pool entries may coincide, so distinct is an upper limit.
        for (int k = random() % 4; k >= 0; --k)
            name += pieces[random() % std::size(pieces)];
    }
    std::vector<std::string> names(n);
    for (auto& name : names)
        name = pool[random() % distinct];
    return Rows(std::move(names));
}

void expectSameAsExchangeSort(Rows rows, std::size_t n, const std::string& what)
{
    // Copied before either sort runs, so both start from the same rows.
    Rows reference = rows;
    reference.sortWith(SortResultListByExchange, n);
    rows.sort(n);
    EXPECT_EQ(rows.names, reference.names) << what;
    EXPECT_EQ(rows.descriptions, reference.descriptions) << what;
    EXPECT_EQ(rows.cdCodes, reference.cdCodes) << what;
}

}

TEST(SortResultList, GivesExactlyTheExchangeSortsOrder)
{
    std::mt19937 random(99);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t n = random() % 300;
        // Odd rounds draw from at most 4 names, which makes many ties; even rounds allow up to
        // 1000. Every tenth round sorts only a prefix, and the test of n there avoids a remainder
        // by zero.
        const std::size_t distinct = round % 2 ? 1 + random() % 4 : 1 + random() % 1000;
        const std::size_t sorted = round % 10 == 0 && n > 0 ? random() % n : n;
        expectSameAsExchangeSort(randomRows(random, n, distinct), sorted,
            "round " + std::to_string(round) + ", " + std::to_string(n) + " rows");
        if (HasFailure())
            return;
    }
}

TEST(SortResultList, GivesExactlyTheExchangeSortsOrderForAFullList)
{
    std::mt19937 random(10001);
    expectSameAsExchangeSort(randomRows(random, 10001, 500), 10001, "10001 rows");
}

TEST(SortResultList, SortsLongListsWithRowsKeptTogether)
{
    std::mt19937 random(40000);
    Rows rows = randomRows(random, 40'000, 3000);
    const Rows before = rows;
    rows.sort(rows.names.size());
    EXPECT_TRUE(std::is_sorted(rows.names.begin(), rows.names.end(),
        [](const std::string& a, const std::string& b) { return OrdinalCompare(a, b) < 0; }));
    for (std::size_t i = 0; i < rows.names.size(); ++i) {
        // "d17" marks the row that began as 17, so its name and code are compared with row 17 of
        // the copy taken before the sort.
        const std::size_t from = std::stoul(rows.descriptions[i].substr(1));
        ASSERT_EQ(rows.names[i], before.names[from]) << "row " << i;
        ASSERT_EQ(rows.cdCodes[i], before.cdCodes[from]) << "row " << i;
    }
}
