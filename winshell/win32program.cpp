#include "win32program.h"

#include "executablepath.h"
#include "resourceids.h"
#include "win32/utf16.h"

#include <commctrl.h>

namespace winshell {

namespace {

HICON programIcon(int sizeMetric)
{
    const int size = GetSystemMetrics(sizeMetric);
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_REMOTE),
        IMAGE_ICON, size, size, LR_SHARED));
}

bool isMinimized(int show)
{
    return show == SW_SHOWMINIMIZED || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE
        || show == SW_FORCEMINIMIZE;
}

}

Win32Program::Win32Program(const platform::Files& files, int launcherShow)
    : m_files(files)
    , m_launcherShow(launcherShow)
{
}

std::string Win32Program::executablePath() const
{
    return platform::executablePath();
}

void Win32Program::createMainWindow(
    std::string_view applicationTitle, const std::string& catalogPath)
{
    // The title comes from the executable's name, which is UTF-8 like every path.
    m_dialogs = std::make_unique<Dialogs>(platform::Utf16(applicationTitle));
    // The manifest asks for the common controls with visual styles; this loads them.
    const INITCOMMONCONTROLSEX controls { sizeof controls, ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&controls);

    const HICON icon = programIcon(SM_CXICON);
    const HICON smallIcon = programIcon(SM_CXSMICON);
    m_application
        = std::make_unique<ApplicationWindow>(m_dialogs->applicationTitle(), icon, smallIcon);
    m_main = std::make_unique<TMainRemote>(
        m_files, catalogPath, *m_dialogs, m_application->handle(), icon, smallIcon);
    m_application->setMainWindow(m_main->handle());
}

// The launcher's show state is split between the two windows: minimised is the taskbar
// window's state (the main window hides with it), maximised the main window's.
void Win32Program::showAsLaunched()
{
    m_application->show();
    if (isMinimized(m_launcherShow)) {
        ShowWindow(m_main->handle(), SW_SHOWNOACTIVATE);
        m_application->minimize();
    } else {
        ShowWindow(m_main->handle(),
            m_launcherShow == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    }
}

int Win32Program::runMainWindow()
{
    showAsLaunched();
    MSG message {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        m_main->processMessage(message);
    return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 1;
}

void Win32Program::showApplicationError(std::string_view text)
{
    Dialogs::showApplicationError(text);
}

}
