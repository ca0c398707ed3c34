#include "markfinder.h"

namespace catalogue {

MarkedChunk FindMarkedChunk(const char* at, const char* end, const Marks& marks)
{
#if defined(__x86_64__)
    static const auto widest = __builtin_cpu_supports("avx2") ? wide::FindMarkedChunk : base::FindMarkedChunk;
    return widest(at, end, marks);
#else
    return base::FindMarkedChunk(at, end, marks);
#endif
}

}
