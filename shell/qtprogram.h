#pragma once

#include "startup.h"

#include <memory>

namespace platform {
class Files;
}

namespace shell {

class Dialogs;
class TMainRemote;

// The program as a Qt application: its main window, its message loop and its boxes.
class QtProgram : public app::Program
{
public:
    QtProgram(Dialogs& dialogs, const platform::Files& files);
    ~QtProgram() override;

    std::string executablePath() const override;
    void createMainWindow(
        std::string_view applicationTitle, const std::string& catalogPath) override;
    int runMainWindow() override;
    void showApplicationError(std::string_view text) override;

private:
    Dialogs& m_dialogs;
    const platform::Files& m_files;
    std::unique_ptr<TMainRemote> m_window;
};

}
