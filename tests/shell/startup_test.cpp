/*
 * Starts the program through app::RunProgram with recorded dialogs and a temporary folder as the
 * registry, then checks its exit code, its dialogs and its windows. What already lies under
 * Software/Pellandor decides the outcome: with the parent folder alone the install path can be
 * written, while a folder in the value's own place makes the write fail. ProgramAt supplies the
 * executable path or throws in its stead, which gives the second kind of start-up error.
 */
#include "drivetypes.h"
#include "files.h"
#include "ioerror.h"
#include "posix/folderregistry.h"
#include "qtprogram.h"
#include "recordingdialogs.h"
#include "tempdir.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

// Gives the same answer for every path, so the result does not hang on the drives of the machine
// running the test.
struct FixedDrives : platform::DriveTypes
{
    platform::DriveType driveTypeOf(const std::string&) const override
    {
        return platform::DriveType::Fixed;
    }
};

// The real program, started as if from /opt/korvex/remote, or from nowhere at all.
class ProgramAt : public shell::QtProgram
{
public:
    ProgramAt(shell::Dialogs& dialogs, bool pathFails)
        : QtProgram(dialogs, m_files)
        , m_pathFails(pathFails)
    {
    }
    std::string executablePath() const override
    {
        if (m_pathFails)
            throw platform::IoError(2);
        return "/opt/korvex/remote";
    }

private:
    platform::Files m_files;
    bool m_pathFails;
};

bool anyWindowVisible()
{
    // topLevelWidgets lists hidden windows too, hence the check of each one.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            return true;
    return false;
}

}

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void closingTheWindowEndsWithZero();
    void startUpErrorsEndWithOneAndNoWindow_data();
    void startUpErrorsEndWithOneAndNoWindow();
};

void StartupTest::closingTheWindowEndsWithZero()
{
    TempDir registryRoot;
    std::filesystem::create_directories(registryRoot.file("Software/Pellandor"));
    RecordingDialogs dialogs;
    ProgramAt program(dialogs, false);
    bool windowWasShown = false;
    // Queued before RunProgram, which blocks while the window is open: the timer fires once the
    // event loop runs, notes whether a window is visible, and only then closes them all.
    QTimer::singleShot(0, [&] {
        windowWasShown = anyWindowVisible();
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
    });
    const int code
        = app::RunProgram(program, FixedDrives(), platform::FolderRegistry(registryRoot.path()));
    QCOMPARE(code, 0);
    QVERIFY(windowWasShown);
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(std::filesystem::exists(registryRoot.file("Software/Pellandor/Install Path")));
}

void StartupTest::startUpErrorsEndWithOneAndNoWindow_data()
{
    QTest::addColumn<bool>("pathFails");
    QTest::addColumn<QString>("reportStart");
    QTest::addColumn<QString>("reportEnd");
    QTest::newRow("registry write fails") << false << "Exception RegistryError in module remote at "
                                          << "\nFailed to set data for 'Install Path'.";
    QTest::newRow("executable path unknown") << true << "Exception IoError in module ? at "
                                             << "\nFile not found.";
}

void StartupTest::startUpErrorsEndWithOneAndNoWindow()
{
    QFETCH(bool, pathFails);
    QFETCH(QString, reportStart);
    QFETCH(QString, reportEnd);

    TempDir registryRoot;
    std::filesystem::create_directories(registryRoot.file("Software/Pellandor/Install Path"));
    RecordingDialogs dialogs;
    ProgramAt program(dialogs, pathFails);
    const int code
        = app::RunProgram(program, FixedDrives(), platform::FolderRegistry(registryRoot.path()));
    QCOMPARE(code, 1);
    // QCOMPARE leaves the function on a mismatch, so shown[0] below is read only when an entry
    // exists.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].caption, QString("Application Error"));
    QCOMPARE(dialogs.shown[0].icon, shell::Dialogs::Icon::Stop);
    // Only the two ends are compared; what the report says after "at " is left open.
    QVERIFY2(dialogs.shown[0].text.startsWith(reportStart), qPrintable(dialogs.shown[0].text));
    QVERIFY2(dialogs.shown[0].text.endsWith(reportEnd), qPrintable(dialogs.shown[0].text));
    QVERIFY(!anyWindowVisible());
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
