// The mark-finding loop, written once for any vector width. Included by one source file per
// instruction set, each compiled with its own flags, with MARK_FINDER naming its namespace and
// MARK_WIDTH its vector width in bytes.

#include "markfinder.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace catalogue::MARK_FINDER {

MarkedChunk FindMarkedChunk(const char* at, const char* end, const Marks& marks)
{
    using Bytes = char __attribute__((vector_size(MARK_WIDTH)));
    constexpr std::ptrdiff_t width = MARK_WIDTH;
    const std::ptrdiff_t reach = std::max<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(marks.tailOffset), 1);
    const Bytes none {};
    const char wanted = marks.text ? '\xFF' : '\0';
    const Bytes lf = none + '\n', cr = none + '\r', textWanted = none + wanted;
    const Bytes firstOr = none + marks.firstOr, first = none + marks.first;
    const Bytes lastOr = none + marks.lastOr, last = none + marks.last;
    for (; end - at >= width + reach; at += width) {
        Bytes here, next, tail;
        std::memcpy(&here, at, sizeof here);
        std::memcpy(&next, at + 1, sizeof next);
        std::memcpy(&tail, at + marks.tailOffset, sizeof tail);
        const Bytes lfNext = next == lf;
        // An LF before an LF or a CR may start an empty line; a CR before anything but an LF is
        // dropped from its line; head and tail bytes matching may be the search text.
        const Bytes lineMark = ((here == lf) & (lfNext | (next == cr))) | ((here == cr) & ~lfNext);
        const Bytes textMark = textWanted & ((here | firstOr) == first) & ((tail | lastOr) == last);
        const Bytes marked = lineMark | textMark;
#if MARK_WIDTH == 32
        const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(reinterpret_cast<const __m256i&>(marked)));
#elif defined(__SSE2__)
        const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<const __m128i&>(marked)));
#else
        std::uint32_t mask = 0;
        for (int i = 0; i < MARK_WIDTH; ++i)
            mask |= static_cast<std::uint32_t>(marked[i] != 0) << i;
#endif
        if (mask != 0)
            return { at, mask, static_cast<std::size_t>(width) };
    }
    return { at, 0, static_cast<std::size_t>(width) };
}

}
