#include "applicationwindow.h"

namespace winshell {

namespace {
constexpr wchar_t kClassName[] = L"KORVEX Remote Application";
}

ApplicationWindow::ApplicationWindow(const std::wstring& title, HICON icon, HICON smallIcon)
{
    WNDCLASSEXW windowClass {};
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    registerClass(windowClass);
    // A pop-up with a caption and no sizing frame keeps its zero size; the caption gives the
    // taskbar button its system menu (restore, minimise, close).
    create(kClassName, title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
        { GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2 }, { 0, 0 },
        nullptr);
}

void ApplicationWindow::show()
{
    ShowWindow(handle(), SW_SHOWNOACTIVATE);
}

void ApplicationWindow::minimize()
{
    ShowWindow(handle(), SW_MINIMIZE);
}

// Restored or chosen from the taskbar: the keyboard belongs to the main window, or to the
// message box it shows.
bool ApplicationWindow::focusMainWindow()
{
    if (!m_main || !IsWindowVisible(m_main))
        return false;
    SetFocus(GetLastActivePopup(m_main));
    return true;
}

LRESULT ApplicationWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
        if (focusMainWindow())
            return 0;
        break;
    case WM_SIZE:
        // Windows hides and shows again the windows a minimised owner owns; Wine does not, so
        // it is asked for explicitly (where Windows did it already, this changes nothing).
        if (wParam == SIZE_MINIMIZED) {
            ShowOwnedPopups(handle(), FALSE);
        } else if (wParam == SIZE_RESTORED) {
            ShowOwnedPopups(handle(), TRUE);
            if (GetActiveWindow() == handle())
                focusMainWindow();
        }
        break;
    case WM_CLOSE:
        // Closing from the taskbar closes the program the way its own window does.
        if (m_main)
            PostMessageW(m_main, WM_CLOSE, 0, 0);
        return 0;
    }
    return defaultHandling(message, wParam, lParam);
}

}
