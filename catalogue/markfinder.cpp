/*
 * Sends each scan through one function pointer, set during start-up to the widest finder the
 * processor supports and replaced only by UseMarkWidth, with no locking around it.
 */
#include "markfinder.h"

namespace catalogue {

namespace {

using Finder = MarkedChunk (*)(const char*, const char*, const Marks&);

Finder widest()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        return wide::FindMarkedChunk;
#endif
    return base::FindMarkedChunk;
}

Finder g_finder = widest();

}

void UseMarkWidth(MarkWidth width)
{
    g_finder = width == MarkWidth::Widest ? widest() : base::FindMarkedChunk;
}

MarkedChunk FindMarkedChunk(const char* at, const char* end, const Marks& marks)
{
    return g_finder(at, end, marks);
}

}
