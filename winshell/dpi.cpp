/*
 * Converts design lengths to pixels and finds the density to use, per window or system-wide.
 */
#include "dpi.h"

namespace winshell {

int Scaled(int designPixels, int dpi)
{
    // MulDiv keeps a 64-bit product before dividing: 13 at 120 is 16.25, so 16.
    return MulDiv(designPixels, dpi, DesignDpi);
}

int SystemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int DpiOf(HWND window)
{
    // Looked up, not imported: the program also starts on Windows versions before it.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow
        = reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    // GetDpiForWindow returns 0 for an invalid window, which then gets the system's density.
    if (getDpiForWindow)
        if (const UINT dpi = getDpiForWindow(window))
            return static_cast<int>(dpi);
    return SystemDpi();
}

}
