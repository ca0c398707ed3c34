#include "sort.h"

#include "stringops.h"

#include <utility>

namespace catalogue {

void SortResultList(std::span<std::string> names, std::span<std::string> descriptions,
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
