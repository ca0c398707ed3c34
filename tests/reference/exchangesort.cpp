#include "exchangesort.h"

#include "stringops.h"

#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace catalogue {

void SortResultListByExchange(RowTable& rows, std::size_t n)
{
    // The swaps are made on row numbers and the table reordered once: the same order, and the
    // table needs no swap of its own.
    std::vector<std::uint32_t> from(n);
    std::iota(from.begin(), from.end(), 0u);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (OrdinalCompare(rows.name(from[i]), rows.name(from[j])) > 0)
                std::swap(from[i], from[j]);
        }
    }
    rows.permute(from);
}

}
