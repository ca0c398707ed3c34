#pragma once

#include "files.h"
#include "korvexremote.h"
#include "listbox.h"
#include "recordingdialogs.h"
#include "tempdir.h"
#include "windowcases.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>

// A key typed at a time of its own, as the window system stamps its events: a letter, or '\b'
// for Backspace.
inline void keyClickAt(QWidget* widget, QChar typed, ulong timestamp)
{
    const auto key = typed == '\b' ? Qt::Key_Backspace : Qt::Key(typed.toUpper().unicode());
    for (const auto type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(typed));
        event.setTimestamp(timestamp);
        QApplication::sendEvent(widget, &event);
    }
}

// The real window over a catalogue in a temporary folder (none when the catalogue is empty),
// shown and active, with its message boxes recorded and its list's model checked.
class WindowFixture
{
public:
    explicit WindowFixture(const std::string& catalogue)
    {
        if (!catalogue.empty())
            dir.write("lista.dat", catalogue);
        window = std::make_unique<shell::TMainRemote>(files, dir.file("lista.dat"), dialogs);
        // Checks every change of the list's model against the rules for models.
        modelTester = std::make_unique<QAbstractItemModelTester>(
            list()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // A control by its object name; the window's own name gives the window.
    template <typename T = QWidget> T* get(const QString& name) const
    {
        auto* control = name == window->objectName() ? qobject_cast<T*>(window.get())
                                                     : window->findChild<T*>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
    shell::ListBox* list() const { return get<shell::ListBox>("ListaProg"); }
    QLineEdit* edit() const { return get<QLineEdit>("TextCaut"); }
    QString cd() const { return get<QLabel>("txtCD")->text(); }
    QString description() const { return get<QLabel>("txtDescriere")->text(); }

    QStringList names() const
    {
        QStringList shown;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            shown << list()->model()->index(row, 0).data().toString();
        return shown;
    }
    void search(const QString& text, bool inDescriptions = false)
    {
        edit()->setText(text);
        get<QCheckBox>("DescCheck")->setChecked(inDescriptions);
        QTest::keyClick(edit(), Qt::Key_Return);
    }
    void clickRow(int row)
    {
        const QRect cell = list()->visualRect(list()->model()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    TempDir dir;
    platform::Files files;
    RecordingDialogs dialogs { "remote" };
    std::unique_ptr<shell::TMainRemote> window;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
};
