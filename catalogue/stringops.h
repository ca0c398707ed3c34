#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Byte-string operations the catalogue rules are written in. Positions count from 1.
namespace catalogue {

// count characters from position start, clamped: a start below 1 counts as 1 (count is not
// reduced), a start past the end or a negative count gives "", a count past the end stops there.
std::string SubString(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t count);
// The same part of s, without a copy.
std::string_view SubStringView(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t count);

// The first c in [from, to), or to. The C library's memchr is a plain loop behind a call in
// some runtimes (Wine's msvcrt among them), and the lines searched here are short, so a line's
// tabs and its end are found 16 bytes at a time in line.
inline const char* FindByte(const char* from, const char* to, char c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; to - from >= 16; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted));
        if (mask != 0)
            return from + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (from < to && *from != c)
        ++from;
    return from;
}

// Copies size bytes from source to target (which do not overlap), in line. For the same reason
// as FindByte: a row's fields are short, and a call of the C library's memcpy per field is the
// most of what copying them costs where that is a plain routine behind a call. No byte outside
// either range is read or written: a copy is done in pieces of 16, 8, 4 or 1 bytes, the last one
// overlapping the one before it.
inline void CopyBytes(char* target, const char* source, std::size_t size)
{
    const auto piece = [&](auto unit) {
        constexpr std::size_t width = sizeof unit;
        std::size_t at = 0;
        for (; at + width < size; at += width) {
            __builtin_memcpy(&unit, source + at, width);
            __builtin_memcpy(target + at, &unit, width);
        }
        __builtin_memcpy(&unit, source + size - width, width);
        __builtin_memcpy(target + size - width, &unit, width);
    };
#if defined(__SSE2__)
    if (size >= 16)
        return piece(__m128i {});
#endif
    if (size >= 8)
        return piece(std::uint64_t {});
    if (size >= 4)
        return piece(std::uint32_t {});
    for (std::size_t at = 0; at < size; ++at)
        target[at] = source[at];
}

// Only A to Z are lowered; every other byte, diacritics included, stays as it is.
std::string AsciiLower(std::string_view s);
inline char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// loweredPattern occurs in AsciiLower(s), found without lowering a copy of s; an empty pattern
// occurs nowhere.
bool ContainsAsciiFolded(std::string_view s, std::string_view loweredPattern);

// Byte-wise comparison of unsigned byte values; a prefix sorts first. Negative, zero, positive.
int OrdinalCompare(std::string_view a, std::string_view b);

}
