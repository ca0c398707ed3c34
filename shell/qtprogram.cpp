/*
 * Runs the main window as a Qt application; createMainWindow must come before runMainWindow, which
 * dereferences the window it built.
 */
#include "qtprogram.h"

#include "dialogs.h"
#include "executablepath.h"
#include "korvexremote.h"
#include "textcodec.h"

#include <QApplication>

namespace shell {

QtProgram::QtProgram(Dialogs& dialogs, const platform::Files& files)
    : m_dialogs(dialogs)
    , m_files(files)
{
}

// unique_ptr needs the complete TMainRemote to delete it, and the header only forward-declares it.
QtProgram::~QtProgram() = default;

std::string QtProgram::executablePath() const
{
    return platform::executablePath();
}

void QtProgram::createMainWindow(std::string_view applicationTitle, const std::string& catalogPath)
{
    m_dialogs.setApplicationTitle(DisplayText(applicationTitle));
    m_window = std::make_unique<TMainRemote>(m_files, catalogPath, m_dialogs);
}

int QtProgram::runMainWindow()
{
    m_window->show();
    // Without a window manager nobody else gives the window the keyboard.
    m_window->activateWindow();
    // Blocks until the event loop ends, by default when the last window closes.
    return QApplication::exec();
}

void QtProgram::showApplicationError(std::string_view text)
{
    m_dialogs.showApplicationError(text);
}

}
