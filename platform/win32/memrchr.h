#pragma once

// memrchr is a GNU extension that Windows' C runtime lacks; the catalogue scan looks for the last
// line end of a block with it.

#include <cstddef>

inline void* memrchr(const void* bytes, int value, std::size_t size)
{
    const auto* begin = static_cast<const unsigned char*>(bytes);
    for (const unsigned char* at = begin + size; at != begin;) {
        if (*--at == static_cast<unsigned char>(value))
            return const_cast<unsigned char*>(at);
    }
    return nullptr;
}
