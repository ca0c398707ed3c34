// Sixteen bytes at a time: SSE2, which every x86-64 has, or the compiler's own vectors elsewhere.
#define MARK_FINDER base
#define MARK_WIDTH 16
#include "markfinder_impl.h"
