// Thirty-two bytes at a time; compiled with -mavx2 and only called where the processor has AVX2.
#define MARK_FINDER wide
#define MARK_WIDTH 32
#include "markfinder_impl.h"
