#include "dialogs.h"
#include "drivetype.h"
#include "files.h"
#include "registry.h"
#include "windowprogram.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    shell::Dialogs dialogs;
    const platform::Files files;
    shell::WindowProgram program(dialogs, files);
    return app::RunProgram(program, platform::DriveTypes(), *platform::MachineRegistry());
}
