#pragma once

#include "rowtable.h"

#include <cstddef>

namespace catalogue {

// Orders the first n rows of the table by name (OrdinalCompare); each row's description and CD
// code move with it. The order of equal names is the one of the classic exchange sort (compare
// row i with every later row, swap when strictly greater), which users have always seen; it is
// not a stable order.
//
// It gives exactly that order in O(n log n) plus a step per pass for each group of equal names,
// without replaying the swaps.
void SortResultList(RowTable& rows, std::size_t n);

}
