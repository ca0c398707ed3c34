#pragma once

#include <cstdint>
#include <span>

// One size of the window icon: size × size pixels, row by row, each 0xAARRGGBB (not
// premultiplied). Made at build time from the icon's drawing (packaging/icons).
struct WindowIconSize
{
    int size;
    const std::uint32_t* argb;
};

extern const std::span<const WindowIconSize> WindowIconSizes;
