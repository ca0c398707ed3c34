/*
 * Ties each window to the object that made it: create passes this to CreateWindowExW, WindowProc
 * stores it in the window at WM_NCCREATE and from then on calls its handleMessage, until
 * WM_NCDESTROY parts the two.
 */
#include "window.h"

#include <stdexcept>

namespace winshell {

Window::~Window()
{
    // The derived part is already gone here, so messages DestroyWindow sends reach Window's own
    // handleMessage.
    if (m_window)
        DestroyWindow(m_window);
}

void Window::registerClass(WNDCLASSEXW windowClass)
{
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("Cannot register a window class");
}

void Window::create(const wchar_t* className, const wchar_t* caption, DWORD style, POINT position,
    SIZE size, HWND owner)
{
    CreateWindowExW(0, className, caption, style, position.x, position.y, size.cx, size.cy, owner,
        nullptr, GetModuleHandleW(nullptr), this);
    // WindowProc has set m_window during the call, before CreateWindowExW returned.
    if (!m_window)
        throw std::runtime_error("Cannot create a window");
}

LRESULT Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return defaultHandling(message, wParam, lParam);
}

LRESULT Window::defaultHandling(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // WM_GETMINMAXINFO, for one, can arrive before WM_NCCREATE, when no object is stored yet.
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    const LRESULT result = self->handleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Cleared only after handleMessage, whose default handling still needs m_window.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
    }
    return result;
}

}
