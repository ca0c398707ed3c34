#include "applicationtitle.h"
#include "dialogs.h"
#include "drivetype.h"
#include "executablepath.h"
#include "files.h"
#include "registry.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace {

// The sizes built into the program (packaging/icons), one folder "NxN" each; a size is only
// decoded when it is drawn.
QIcon windowIcon()
{
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString& folder : icons.entryList(QDir::Dirs)) {
        const int size = folder.section(QLatin1Char('x'), 0, 0).toInt();
        icon.addFile(
            icons.filePath(folder + QStringLiteral("/korvex-remote.png")), QSize(size, size));
    }
    return icon;
}

}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Wayland docks find the program's launcher entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("ro.pellandor.KorvexRemote"));
    QApplication::setWindowIcon(windowIcon());
    const std::string executable = platform::executablePath();
    shell::Dialogs dialogs(shell::ApplicationTitle(executable));
    const platform::Files files;
    return shell::RunProgram(
        dialogs, files, executable, platform::isFixedDrive, platform::Registry());
}
