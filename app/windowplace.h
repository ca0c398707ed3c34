#pragma once

namespace app {

// A rectangle on the screen, in whatever pixels the window system counts.
struct ScreenRect
{
    int left;
    int top;
    int width;
    int height;
};

struct ScreenPoint
{
    int x;
    int y;

    bool operator==(const ScreenPoint&) const = default;
};

// Where a window's frame goes on its screen's work area (the screen without its task bars): at
// its designed place where the whole frame fits, else at the nearest place where it does. A frame
// wider or higher than the work area starts at its left or top edge, so that the title bar with
// its buttons and menu stays on the screen.
ScreenPoint PlaceOnWorkArea(ScreenRect designedFrame, ScreenRect workArea);

}
