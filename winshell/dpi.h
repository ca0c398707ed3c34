#pragma once

#include <windows.h>

namespace winshell {

// The form is designed at 96 pixels per inch and drawn at the screen's density.
inline constexpr int DesignDpi = 96;

// A length of the design at dpi, to the nearest pixel, halves rounded up (399 at 144 is 599).
int Scaled(int designPixels, int dpi);

// The density of the primary screen, which places a window before it has one of its own.
int SystemDpi();

// The density of the screen the window is on where Windows tells it per window (Windows 10
// version 1607 on), the system's otherwise.
int DpiOf(HWND window);

}
