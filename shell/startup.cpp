/*
 * Builds the main window, stores the install path and only then shows the window, so a registry
 * failure ends in a message and exit code 1 without the event loop being entered.
 */
#include "startup.h"

#include "dialogs.h"
#include "executablepath.h"
#include "korvexremote.h"
#include "registry.h"

#include <QApplication>

namespace shell {

int RunProgram(Dialogs& dialogs, const platform::Files& files, const std::string& executable,
    const FixedDriveQuery& isFixedDrive, const platform::Registry& registry)
{
    TMainRemote MainRemote(files, platform::catalogPathFor(executable), dialogs);
    try {
        RegisterInstallPath(executable, isFixedDrive, registry);
    } catch (const platform::RegistryError& error) {
        // With no slash, npos + 1 wraps to 0 and the whole string is the module name.
        const std::string module = executable.substr(executable.rfind('/') + 1);
        dialogs.showApplicationError("RegistryError", module,
            reinterpret_cast<const void*>(&RunProgram), error.what());
        return 1;
    }
    MainRemote.show();
    // Without a window manager nobody else gives the window the keyboard.
    MainRemote.activateWindow();
    return QApplication::exec();
}

}
