#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace catalogue {

// Orders the first n rows of three parallel columns by name (OrdinalCompare), moving each row's
// description and CD code with it. The order of equal names is the one of the classic exchange
// sort (compare row i with every later row, swap when strictly greater), which users have always
// seen; it is not a stable order.
//
// SortResultList gives exactly that order in O(n log n) plus a step per pass for each group of
// equal names, without replaying the swaps. SortResultListByExchange is the literal algorithm,
// n(n - 1)/2 comparisons, kept as the reference.
void SortResultList(std::span<std::string> names, std::span<std::string> descriptions,
    std::span<std::string> cdCodes, std::size_t n);
void SortResultListByExchange(std::span<std::string> names, std::span<std::string> descriptions,
    std::span<std::string> cdCodes, std::size_t n);

}
