#include "applicationtitle.h"
#include "dialogs.h"
#include "drivetype.h"
#include "executablepath.h"
#include "files.h"
#include "registry.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::string executable = platform::executablePath();
    shell::Dialogs dialogs(shell::ApplicationTitle(executable));
    const platform::Files files;
    return shell::RunProgram(
        dialogs, files, executable,
        [](const std::string& folder) { return platform::DriveTypes {}.isFixed(folder); },
        *platform::MachineRegistry());
}
