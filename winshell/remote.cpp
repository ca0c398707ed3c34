#include "drivetype.h"
#include "files.h"
#include "registry.h"
#include "startup.h"
#include "windowsprogram.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int launcherShow)
{
    const platform::Files files;
    winshell::WindowsProgram program(files, launcherShow);
    return app::RunProgram(program, platform::DriveTypes(), *platform::MachineRegistry());
}
