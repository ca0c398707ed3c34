/*
 * Passes the Win32 program, the drive types and the registry to RunProgram, whose result becomes
 * the exit code.
 */
#include "drivetypes.h"
#include "files.h"
#include "registry.h"
#include "startup.h"
#include "win32program.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int launcherShow)
{
    const platform::Files files;
    winshell::Win32Program program(files, launcherShow);
    return app::RunProgram(program, platform::DriveTypes(), *platform::MachineRegistry());
}
