#pragma once

#include "applicationwindow.h"
#include "dialogs.h"
#include "korvexremote.h"
#include "startup.h"

#include <memory>
#include <string>

namespace platform {
class Files;
}

namespace winshell {

// The program on Windows: its taskbar window and main window, shown as the launcher asked,
// and the message loop they run in.
class Win32Program : public app::Program
{
public:
    // launcherShow is the show state the program was started with (WinMain's nCmdShow).
    Win32Program(const platform::Files& files, int launcherShow);

    std::string executablePath() const override;
    void createMainWindow(
        std::string_view applicationTitle, const std::string& catalogPath) override;
    int runMainWindow() override;
    void showApplicationError(std::string_view text) override;

private:
    void showAsLaunched();

    const platform::Files& m_files;
    const int m_launcherShow;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<ApplicationWindow> m_application;
    std::unique_ptr<TMainRemote> m_main;
};

}
