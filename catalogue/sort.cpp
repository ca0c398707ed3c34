#include "sort.h"

#include "stringops.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace catalogue {

namespace {

    // Ranks that order exactly as the names do: equal names share a rank.
    template <typename Rank>
    std::vector<Rank> rankNames(std::span<const std::string> names)
    {
        std::vector<std::uint32_t> byName(names.size());
        std::iota(byName.begin(), byName.end(), 0u);
        std::sort(byName.begin(), byName.end(),
            [&](std::uint32_t a, std::uint32_t b) { return OrdinalCompare(names[a], names[b]) < 0; });
        std::vector<Rank> rank(names.size());
        Rank current = 0;
        for (std::size_t k = 0; k < byName.size(); ++k) {
            if (k > 0 && names[byName[k]] != names[byName[k - 1]])
                ++current;
            rank[byName[k]] = current;
        }
        return rank;
    }

    // The first position from j on whose rank is strictly below value, or n. Sixteen bytes are
    // compared at a time: eight 16-bit ranks or four 32-bit ones.
    template <typename Rank>
    std::size_t nextSmaller(const Rank* rank, std::size_t j, std::size_t n, Rank value)
    {
#if defined(__SSE2__)
        constexpr std::size_t lanes = 16 / sizeof(Rank);
        const __m128i limit = sizeof(Rank) == 2 ? _mm_set1_epi16(static_cast<short>(value)) : _mm_set1_epi32(value);
        for (; j + lanes <= n; j += lanes) {
            const __m128i some = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rank + j));
            const __m128i less = sizeof(Rank) == 2 ? _mm_cmplt_epi16(some, limit) : _mm_cmplt_epi32(some, limit);
            if (const int below = _mm_movemask_epi8(less))
                return j + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(below))) / sizeof(Rank);
        }
#endif
        for (; j < n; ++j) {
            if (rank[j] < value)
                return j;
        }
        return n;
    }

    // Puts row `from[i]` at position i.
    void permute(std::span<std::string> column, const std::vector<std::uint32_t>& from)
    {
        std::vector<std::string> moved(from.size());
        for (std::size_t i = 0; i < from.size(); ++i)
            moved[i] = std::move(column[from[i]]);
        std::move(moved.begin(), moved.end(), column.begin());
    }

}

namespace {

    template <typename Rank>
    void sortByRanks(std::span<std::string> names, std::span<std::string> descriptions,
        std::span<std::string> cdCodes, std::size_t n)
    {
        std::vector<Rank> rank = rankNames<Rank>(names.first(n));
        std::vector<std::uint32_t> row(n);
        std::iota(row.begin(), row.end(), 0u);
        // The exchange passes: row i takes every later row that is strictly smaller than what
        // it holds at that moment, in order.
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = nextSmaller(rank.data(), i + 1, n, rank[i]); j < n;
                 j = nextSmaller(rank.data(), j + 1, n, rank[i])) {
                std::swap(rank[i], rank[j]);
                std::swap(row[i], row[j]);
            }
        }
        permute(names, row);
        permute(descriptions, row);
        permute(cdCodes, row);
    }

}

void SortResultList(std::span<std::string> names, std::span<std::string> descriptions,
    std::span<std::string> cdCodes, std::size_t n)
{
    // Small ranks let twice as many compare at once; a full result list always has them.
    if (n <= 0x7FFF)
        sortByRanks<std::int16_t>(names, descriptions, cdCodes, n);
    else
        sortByRanks<std::int32_t>(names, descriptions, cdCodes, n);
}

void SortResultListByExchange(std::span<std::string> names, std::span<std::string> descriptions,
    std::span<std::string> cdCodes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (OrdinalCompare(names[i], names[j]) > 0) {
                std::swap(names[i], names[j]);
                std::swap(descriptions[i], descriptions[j]);
                std::swap(cdCodes[i], cdCodes[j]);
            }
        }
    }
}

}
