#include "windowplace.h"

#include <algorithm>

namespace app {

namespace {

// One axis: as far along as designed, but no further than the area allows, and never before it.
int placed(int designedStart, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(designedStart, areaStart + areaLength - length));
}

}

ScreenPoint PlaceOnWorkArea(ScreenRect designedFrame, ScreenRect workArea)
{
    return { placed(designedFrame.left, designedFrame.width, workArea.left, workArea.width),
        placed(designedFrame.top, designedFrame.height, workArea.top, workArea.height) };
}

}
