/*
 * Cuts, lowers, searches and compares byte strings without regard to locale. The search folds only
 * the text, byte by byte, so a pattern holding A to Z would never match.
 */
#include "stringops.h"

#include <algorithm>

namespace catalogue {

std::string SubString(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t count)
{
    return std::string(SubStringView(s, start, count));
}

std::string_view SubStringView(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t count)
{
    const auto length = static_cast<std::ptrdiff_t>(s.size());
    start = std::max<std::ptrdiff_t>(start, 1);
    if (start > length || count < 0)
        return {};
    // At least 1 here, since start lies within the text. With length 5, start 3 and count 10, it
    // is 3, and characters 3 to 5 are returned.
    const std::ptrdiff_t available = length - start + 1;
    return s.substr(
        static_cast<std::size_t>(start - 1), static_cast<std::size_t>(std::min(count, available)));
}

std::string AsciiLower(std::string_view s)
{
    std::string lowered(s);
    for (char& c : lowered)
        c = AsciiLower(c);
    return lowered;
}

bool ContainsAsciiFolded(std::string_view s, std::string_view loweredPattern)
{
    if (loweredPattern.empty())
        return false;
    return std::search(s.begin(), s.end(), loweredPattern.begin(), loweredPattern.end(),
               [](char a, char b) { return AsciiLower(a) == b; })
        != s.end();
}

int OrdinalCompare(std::string_view a, std::string_view b)
{
    // char_traits<char> compares as unsigned bytes, like memcmp.
    const int order = a.compare(b);
    // Reduces the result to -1, 0 or 1, whatever size compare returns.
    return (order > 0) - (order < 0);
}

}
