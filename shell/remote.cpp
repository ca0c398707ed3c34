#include "dialogs.h"
#include "drivetypes.h"
#include "files.h"
#include "qtprogram.h"
#include "registry.h"

#include "windowiconpixels.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace {

QIcon windowIcon()
{
    QIcon icon;
    for (const WindowIconSize& size : WindowIconSizes) {
        const QImage pixels(
            reinterpret_cast<const uchar*>(size.argb), size.size, size.size, QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(pixels));
    }
    return icon;
}

}

int main(int argc, char* argv[])
{
    // The window has a fixed size. On a Wayland desktop Qt draws its own frame, which offers to
    // maximise it; through Xwayland the desktop's frame leaves that out, as X desktops do. So X
    // comes first wherever there is one, and Wayland only where there is not; a platform the
    // user chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    QApplication application(argc, argv);
    // Wayland docks find the program's launcher entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("ro.pellandor.KorvexRemote"));
    QApplication::setWindowIcon(windowIcon());
    shell::Dialogs dialogs;
    const platform::Files files;
    shell::QtProgram program(dialogs, files);
    return app::RunProgram(program, platform::DriveTypes(), *platform::MachineRegistry());
}
