#pragma once

#include "rowtable.h"

#include <cstddef>

namespace catalogue {

// The classic exchange sort of the first n rows by name (compare row i with every later row,
// swap when strictly greater), n(n - 1)/2 comparisons: the order SortResultList must give.
void SortResultListByExchange(RowTable& rows, std::size_t n);

}
