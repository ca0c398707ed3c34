#include "stringops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace catalogue;

TEST(SubString, ClampsLikeTheCatalogueRulesExpect)
{
    struct Case
    {
        const char* name;
        std::ptrdiff_t start, count;
        const char* expected;
    };
    const Case cases[] = {
        { "inside", 2, 3, "bcd" },
        { "count runs past the end", 4, 100, "def" },
        { "start below one keeps the count", 0, 2, "ab" },
        { "negative start keeps the count", -5, 3, "abc" },
        { "start just past the end", 7, 1, "" },
        { "start far past the end", 100, 1, "" },
        { "negative count", 2, -1, "" },
        { "zero count", 2, 0, "" },
        { "last character", 6, 1, "f" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubString("abcdef", c.start, c.count), c.expected) << c.name;
    EXPECT_EQ(SubString("", 1, 5), "");
}

// Every length across the 16-byte steps, every start offset, the byte at every place and
// nowhere, and a second one after the first: always the first, as std::find gives it. The bytes
// before the range hold the byte searched for, and the range ends its allocation, so that a read
// outside it shows as a wrong result or under AddressSanitizer.
TEST(FindByte, GivesTheFirstWithinTheRangeAsStdFindDoes)
{
    for (const char c : { '\t', '\xE2' }) {
        for (std::size_t offset = 0; offset < 16; ++offset) {
            for (std::size_t length = 0; length <= 48; ++length) {
                for (std::size_t at = 0; at <= length; ++at) {
                    std::vector<char> bytes(offset + length, 'x');
                    std::fill_n(bytes.begin(), offset, c);
                    if (at < length) {
                        bytes[offset + at] = c;
                        bytes[offset + length - 1] = c;
                    }
                    const char* from = bytes.data() + offset;
                    const char* to = from + length;
                    ASSERT_EQ(FindByte(from, to, c), std::find(from, to, c))
                        << "offset " << offset << ", length " << length << ", at " << at;
                }
            }
        }
    }
}

TEST(CopyBytes, CopiesExactlyTheRangeAsMemcpyDoes)
{
    // Each size through every piece width and both sides of each; each range in a buffer of
    // its own size, so that AddressSanitizer stops a byte read or written outside it.
    for (std::size_t size = 0; size <= 40; ++size) {
        std::vector<char> source(size);
        for (std::size_t i = 0; i < size; ++i)
            source[i] = static_cast<char>('a' + i % 26);
        const auto target = std::make_unique<char[]>(size);
        CopyBytes(target.get(), source.data(), size);
        ASSERT_TRUE(std::equal(source.begin(), source.end(), target.get())) << "size " << size;
    }
}

TEST(AsciiLower, LowersOnlyAtoZ)
{
    EXPECT_EQ(AsciiLower("AZaz09@[`{"), "azaz09@[`{");
    // Windows-1250 capitals with diacritics (A-circumflex, S-cedilla) stay as stored.
    EXPECT_EQ(AsciiLower("\xC2\xAA"
                         "B"),
        "\xC2\xAA"
        "b");
}

TEST(OrdinalCompare, ComparesUnsignedBytesAndPutsPrefixesFirst)
{
    EXPECT_LT(OrdinalCompare("Beta", "alpha"), 0) << "capitals sort before small letters";
    EXPECT_LT(OrdinalCompare("Edit", "Editor"), 0) << "a prefix sorts first";
    EXPECT_LT(OrdinalCompare("Editor 2", "Editor2"), 0);
    EXPECT_GT(OrdinalCompare("\xE2", "z"), 0) << "bytes from 128 on sort after ASCII";
    EXPECT_EQ(OrdinalCompare("same", "same"), 0);
    EXPECT_EQ(OrdinalCompare("", ""), 0);
    EXPECT_EQ(OrdinalCompare("b", "a"), 1);
    EXPECT_EQ(OrdinalCompare("a", "b"), -1);
}
