#pragma once

#include <windows.h>

namespace winshell {

// A top-level window of ours: its class is registered with one window procedure that hands
// every message to the object that created the window.
class Window
{
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND handle() const { return m_window; }

protected:
    Window() = default;
    virtual ~Window();

    // windowClass names the class and gives its look; the procedure is filled in here.
    static void registerClass(WNDCLASSEXW windowClass);
    void create(const wchar_t* className, const wchar_t* caption, DWORD style, POINT position,
        SIZE size, HWND owner);

    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
};

}
