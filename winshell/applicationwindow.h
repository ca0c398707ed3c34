#pragma once

#include "window.h"

#include <string>

namespace winshell {

// The window behind the program's taskbar button. The button shows the application title
// ("remote") while the main window keeps its own caption; Windows takes a button's text from
// the caption of the window it stands for, so that window is this one, visible but zero in
// size, owning the main window. Minimising goes through it so that the button, not a stray
// title bar, stands for the minimised program.
class ApplicationWindow : public Window
{
public:
    ApplicationWindow(const std::wstring& title, HICON icon, HICON smallIcon);

    // The window that activation and closing are handed on to.
    void setMainWindow(HWND main) { m_main = main; }

    void show();
    void minimize();

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool focusMainWindow();

    HWND m_main = nullptr;
};

}
