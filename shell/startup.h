#pragma once

#include "installpath.h"

#include <string>

namespace platform {
class Files;
class Registry;
}

namespace shell {

class Dialogs;

// The program from start to end: the main window, the install path, the event loop. Returns the
// exit code: 0 when the window is closed, 1 when the install path could not be stored (the
// window is then never shown).
int RunProgram(Dialogs& dialogs, const platform::Files& files, const std::string& executable,
    const FixedDriveQuery& isFixedDrive, const platform::Registry& registry);

}
