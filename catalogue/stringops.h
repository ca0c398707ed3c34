#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Byte-string operations the catalogue rules are written in. Positions count from 1.
namespace catalogue {

// count characters from position start, clamped: a start below 1 counts as 1 (count is not
// reduced), a start past the end or a negative count gives "", a count past the end stops there.
std::string SubString(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t count);
// The same part of s, without a copy.
std::string_view SubStringView(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t count);

// Position of the first occurrence of pattern in s, or 0; an empty pattern or s gives 0.
std::size_t FirstPos(std::string_view pattern, std::string_view s);

// Only A to Z are lowered; every other byte, diacritics included, stays as it is.
std::string AsciiLower(std::string_view s);
inline char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// FirstPos(loweredPattern, AsciiLower(s)) > 0, without lowering a copy of s.
bool ContainsAsciiFolded(std::string_view s, std::string_view loweredPattern);

// Byte-wise comparison of unsigned byte values; a prefix sorts first. Negative, zero, positive.
int OrdinalCompare(std::string_view a, std::string_view b);

}
