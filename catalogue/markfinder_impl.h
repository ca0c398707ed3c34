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

namespace {

// One loop per number of forms, so that a plain text pays for one comparison and no more.
template <std::size_t Forms>
MarkedChunk findMarkedChunk(const char* at, const char* end, const Marks& marks)
{
    using Bytes = char __attribute__((vector_size(MARK_WIDTH)));
    constexpr std::ptrdiff_t width = MARK_WIDTH;
    const Bytes none {};
    const Bytes lf = none + '\n', cr = none + '\r';
    std::ptrdiff_t reach = 1;
    std::array<std::size_t, Forms> tailOffset;
    std::array<Bytes, Forms> firstOr, first, secondOr, second, lastOr, last;
    for (std::size_t k = 0; k < Forms; ++k) {
        const Marks::Form& form = marks.forms[k];
        reach = std::max(reach, static_cast<std::ptrdiff_t>(form.tailOffset));
        tailOffset[k] = form.tailOffset;
        firstOr[k] = none + form.firstOr;
        first[k] = none + form.first;
        secondOr[k] = none + form.secondOr;
        second[k] = none + form.second;
        lastOr[k] = none + form.lastOr;
        last[k] = none + form.last;
    }
    for (; end - at >= width + reach; at += width) {
        Bytes here, next;
        std::memcpy(&here, at, sizeof here);
        std::memcpy(&next, at + 1, sizeof next);
        const Bytes lfNext = next == lf;
        // An LF before an LF or a CR may start an empty line; a CR before anything but an LF
        // is dropped from its line; head and tail bytes matching may be a form of the text.
        Bytes marked = ((here == lf) & (lfNext | (next == cr))) | ((here == cr) & ~lfNext);
        for (std::size_t k = 0; k < Forms; ++k) {
            Bytes tail;
            std::memcpy(&tail, at + tailOffset[k], sizeof tail);
            marked |= ((here | firstOr[k]) == first[k]) & ((next | secondOr[k]) == second[k])
                & ((tail | lastOr[k]) == last[k]);
        }
#if MARK_WIDTH == 32
        const auto mask = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(reinterpret_cast<const __m256i&>(marked)));
#elif defined(__SSE2__)
        const auto mask = static_cast<std::uint32_t>(
            _mm_movemask_epi8(reinterpret_cast<const __m128i&>(marked)));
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

MarkedChunk FindMarkedChunk(const char* at, const char* end, const Marks& marks)
{
    static_assert(Marks::MaxForms == 2, "one loop for each number of forms");
    switch (marks.formCount) {
    case 0:
        return findMarkedChunk<0>(at, end, marks);
    case 1:
        return findMarkedChunk<1>(at, end, marks);
    default:
        return findMarkedChunk<2>(at, end, marks);
    }
}

}
