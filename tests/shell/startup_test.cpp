#include "files.h"
#include "recordingdialogs.h"
#include "posix/folderregistry.h"
#include "startup.h"
#include "tempdir.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void closingTheWindowEndsWithZero();
    void failedRegistrationEndsWithOneAndNoWindow();
};

void StartupTest::closingTheWindowEndsWithZero()
{
    TempDir registryRoot;
    std::filesystem::create_directories(registryRoot.file("Software/Pellandor"));
    RecordingDialogs dialogs("remote");
    bool windowWasShown = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            windowWasShown = windowWasShown || window->isVisible();
            window->close();
        }
    });
    const int code = shell::RunProgram(dialogs, platform::Files(), "/opt/korvex/remote",
        [](const std::string&) { return true; }, platform::FolderRegistry(registryRoot.path()));
    QCOMPARE(code, 0);
    QVERIFY(windowWasShown);
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(std::filesystem::exists(registryRoot.file("Software/Pellandor/Install Path")));
}

void StartupTest::failedRegistrationEndsWithOneAndNoWindow()
{
    TempDir registryRoot;
    std::filesystem::create_directories(registryRoot.file("Software/Pellandor/Install Path"));
    RecordingDialogs dialogs("remote");
    const int code = shell::RunProgram(dialogs, platform::Files(), "/opt/korvex/remote",
        [](const std::string&) { return true; }, platform::FolderRegistry(registryRoot.path()));
    QCOMPARE(code, 1);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].caption, QString("Application Error"));
    QCOMPARE(dialogs.shown[0].icon, shell::Dialogs::Icon::Stop);
    QVERIFY2(dialogs.shown[0].text.startsWith("Exception RegistryError in module remote at "),
        qPrintable(dialogs.shown[0].text));
    QVERIFY(dialogs.shown[0].text.endsWith("\nFailed to set data for 'Install Path'."));
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!window->isVisible());
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
