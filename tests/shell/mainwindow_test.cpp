/*
 * Drives the main window with simulated key, mouse, input-method and accessibility events and
 * checks the rows, the selection, the detail labels and the message boxes. Most tests make a
 * Fixture, search to fill the list, act on a widget and compare what the window then shows; boxes
 * are recorded by the dialogs object, so a test can count and read them. Cases from windowcases
 * are written without Qt types, so objectNameOf, keyEventOf and toQt translate them first. Details
 * are checked through the CD label and the description, which tell one row from another.
 */
#include "files.h"
#include "ioerror.h"
#include "korvexremote.h"
#include "listbox.h"
#include "recordingdialogs.h"
#include "tempdir.h"
#include "typeahead.h"
#include "windowcases.h"
#include "windowfixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>

using shell::Dialogs;
using shell::ListBox;
using shell::TMainRemote;

namespace {

using windowcases::kCatalogue;

class Fixture : public WindowFixture
{
public:
    // An empty catalogue makes a search report the file as missing, which
    // missingAndNotFoundAreTold relies on.
    explicit Fixture(const std::string& catalogue = kCatalogue)
        : WindowFixture(catalogue)
    {
    }
};

// Forty programs, each on the CD of its own year, so the details tell which row is shown.
std::string manyPrograms()
{
    std::string catalogue;
    for (int i = 0; i < 40; ++i) {
        // Padded to two digits, so "Prog17" matches one program only. Row 7 is "Prog07" on CD
        // "01/2007", and tests can work out the year from the row as 2000 + row.
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        catalogue += line("01/" + std::to_string(2000 + i), "Prog" + number, "Descriere " + number);
    }
    return catalogue;
}

// Selects a row as a screen reader does: the list's own "select", or the row's default action.
void selectAccessibly(ListBox* list, int row, bool byAction)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    QVERIFY(table && table->tableInterface());
    if (!byAction) {
        QVERIFY(table->tableInterface()->selectRow(row));
        return;
    }
    // The list has one column, so column 0 is the row itself. Its first action name is taken as
    // the default action; value(0) gives an empty name if there is none.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(row, 0);
    QVERIFY(cell && cell->actionInterface());
    cell->actionInterface()->doAction(cell->actionInterface()->actionNames().value(0));
}

// The names are those findChild looks up in the window. The switch has no default, so a compiler
// can warn when a Control is added without a name here.
const char* objectNameOf(windowcases::Control control)
{
    using windowcases::Control;
    switch (control) {
    case Control::Edit:
        return "TextCaut";
    case Control::CheckBox:
        return "DescCheck";
    case Control::List:
        return "ListaProg";
    case Control::Cauta:
        return "btnCauta";
    case Control::Sortare:
        return "btnSortare";
    case Control::Iesire:
        return "btnIesire";
    }
    return "";
}

// A shared key case as the window system delivers it to Qt: the key, its text and modifiers.
struct QtKey
{
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers;
};
// Enter, Escape and F1 are returned straight from the switch with fixed texts; letters and other
// characters leave it and get their key and text worked out below.
QtKey keyEventOf(const windowcases::KeyCase& test)
{
    using windowcases::Key;
    Qt::KeyboardModifiers modifiers;
    if (test.modifiers & windowcases::Shift)
        modifiers |= Qt::ShiftModifier;
    if (test.modifiers & windowcases::Ctrl)
        modifiers |= Qt::ControlModifier;
    if (test.modifiers & windowcases::Alt)
        modifiers |= Qt::AltModifier;
    switch (test.key) {
    case Key::Enter:
        return { Qt::Key_Return, "\r", modifiers };
    case Key::KeypadEnter:
        // Qt has a key of its own for the keypad's Enter and marks it with KeypadModifier as well;
        // both are needed to tell it from Return.
        return { Qt::Key_Enter, "\r", modifiers | Qt::KeypadModifier };
    case Key::Escape:
        return { Qt::Key_Escape, "\x1b", modifiers };
    case Key::F1:
        return { Qt::Key_F1, QString(), modifiers };
    case Key::Letter:
    case Key::Character:
        break;
    }
    const QChar letter = QChar::fromLatin1(test.letter);
    // Qt's codes for Latin letters are those of the capitals, so 'c' and 'C' both give Key_C and
    // only the text keeps the case. With Ctrl the text below is 'c' - 'a' + 1 = 3.
    const auto key = Qt::Key(letter.toUpper().unicode());
    // With Ctrl the text is the letter's control character, as X11 gives it.
    const QString text = test.modifiers & windowcases::Ctrl
        ? QString(QChar(letter.toLower().unicode() - 'a' + 1))
        : QString(QChar::fromLatin1(windowcases::typedCharacter(test)));
    return { key, text, modifiers };
}

QStringList toQt(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromUtf8(name);
    return list;
}

// What a search for "edit" lists in kCatalogue, before and after Sortare is pressed.
const QStringList kEditNames = toQt(windowcases::kEditNames);
const QStringList kEditSorted = toQt(windowcases::kEditSorted);
}

// Qt Test runs the private slots one by one. A slot ending in _data fills a table, and the slot of
// the same name without it runs once for each row, fetching the columns by name, so a column's
// name and type must agree in both. Each test makes a window of its own, so no state passes from
// one to the next.
class MainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void windowLooksAsDesigned();
    void opensWithinTheWorkArea();
    void searchWithEnterThenSelectWithMouseAndKeys();
    void searchEmptiesTheDetails();
    void typedTextFindsWhatTheRowsShow_data();
    void typedTextFindsWhatTheRowsShow();
    void keysPressTheRightButton_data();
    void keysPressTheRightButton();
    void typeAheadFindsTheFirstNameFromTheTop();
    void composedTextGoesToTypeAhead_data();
    void composedTextGoesToTypeAhead();
    void backspaceOnAnEmptyListShowsNothing();
    void firstArrowSelectsTheFocusedRow();
    void movementKeysLeaveOneRowSelected_data();
    void movementKeysLeaveOneRowSelected();
    void onlyTheLeftButtonSelectsAndNothingDeselects_data();
    void onlyTheLeftButtonSelectsAndNothingDeselects();
    void sortKeepsDetailsWithTheirNames();
    void missingAndNotFoundAreTold();
    void handlerErrorIsReportedAndTheProgramGoesOn();
    void tooManyMatchesFillTheListAndSaySo();
};

void MainWindowTest::windowLooksAsDesigned()
{
    Fixture f;
    QCOMPARE(f.window->windowTitle(), QString("KORVEX Remote"));
    QCOMPARE(f.window->size(), QSize(399, 450));
    // Equal limits are what fix the size.
    QCOMPARE(f.window->minimumSize(), f.window->maximumSize());
    QVERIFY(!(f.window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f.window->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Also the starting point of the Tab round below.
    QCOMPARE(QApplication::focusWidget(), f.edit());

    QCOMPARE(f.get<QPushButton>("btnCauta")->geometry(), QRect(312, 12, 83, 25));
    QCOMPARE(f.list()->geometry(), QRect(8, 92, 381, 251));
    QCOMPARE(f.get<QLabel>("txtDescriere")->size(), QSize(376, 65));
    QVERIFY(f.get<QLabel>("txtDescriere")->wordWrap());
    QCOMPARE(f.get<QPushButton>("btnIesire")->text(), QString("&Iesire"));
    QCOMPARE(f.get<QCheckBox>("DescCheck")->text(), QString("Cautare si in descrieri"));
    QVERIFY(!f.get<QCheckBox>("DescCheck")->isChecked());
    for (const char* name : { "lblCauta", "lblCD", "NumarCD", "txtCD" })
        QVERIFY2(f.window->findChild<QWidget*>(name), name);

    // Tab goes round the controls in their designed order.
    const QStringList order { "btnCauta", "DescCheck", "ListaProg", "btnSortare", "btnIesire",
        "TextCaut" };
    // Each Tab goes to whatever has the focus at that moment, so a wrong stop fails at once under
    // its own name. The sixth comes back to the edit, which closes the circle.
    for (const QString& next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
}

// Run on screens of every size (see CMakeLists.txt): the whole frame lies on the work area of the
// window's screen, and along each axis where the designed place fits, it is there.
void MainWindowTest::opensWithinTheWorkArea()
{
    Fixture f;
    const QRect area = f.window->screen()->availableGeometry();
    const QRect frame = f.window->frameGeometry();
    // The designed corner with the frame's real size. For a frame of 399 by 450 the right edge is
    // 305 + 399 - 1 = 703 and the bottom 120 + 450 - 1 = 569: it fits a work area of 800 by 600,
    // and on one of 640 by 480 neither axis does.
    const QRect designed(QPoint(305, 120), frame.size());
    const auto where = [](QRect rect) {
        return QString("%1,%2 %3x%4")
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height());
    };
    QVERIFY2(area.contains(frame),
        qPrintable(QString("frame %1 outside the work area %2").arg(where(frame), where(area))));
    // The axes are judged apart: a window that has to move left on a narrow screen must still keep
    // its designed top. QRect's right() and bottom() are the last pixels inside, so equal edges
    // still fit.
    if (designed.right() <= area.right())
        QCOMPARE(frame.left(), designed.left());
    if (designed.bottom() <= area.bottom())
        QCOMPARE(frame.top(), designed.top());
}

void MainWindowTest::searchWithEnterThenSelectWithMouseAndKeys()
{
    Fixture f;
    QTest::keyClicks(f.edit(), "edit");
    QTest::keyClick(f.edit(), Qt::Key_Return);
    QCOMPARE(f.names(), kEditNames);
    QVERIFY(f.dialogs.shown.isEmpty());
    // A search selects nothing by itself, which is why the details wait for the first click.
    QVERIFY(!f.list()->selectedRow());

    f.clickRow(1);
    QCOMPARE(f.cd(), QString("Decembrie 1999"));
    QCOMPARE(f.description(), QString("Arata imagini"));

    // Emptied by hand: the selection does not change on the second click, so only a label written
    // anew shows that the click was handled.
    f.get<QLabel>("txtCD")->clear();
    f.clickRow(1);
    // clicking the selected row again shows it again
    QCOMPARE(f.cd(), QString("Decembrie 1999"));

    // From row 1 Down goes to row 2, End to the last of the five rows and Home back to row 0; each
    // lands on a different CD.
    QTest::keyClick(f.list(), Qt::Key_Down);
    QCOMPARE(f.cd(), QString("Mai 2000"));
    QTest::keyClick(f.list(), Qt::Key_End);
    QCOMPARE(f.description(), QString("Editor hex"));
    QTest::keyClick(f.list(), Qt::Key_Home);
    QCOMPARE(f.cd(), QString("Martie 2001"));
    QCOMPARE(f.list()->selectedRow(), std::optional<std::size_t>(0));
}

void MainWindowTest::searchEmptiesTheDetails()
{
    Fixture f;
    f.search("edit");
    f.clickRow(0);
    // The empty labels checked below mean something only if they were filled before.
    QVERIFY(!f.cd().isEmpty());
    f.search("view");
    QCOMPARE(f.names(), QStringList { "Viewer" });
    QCOMPARE(f.cd(), QString());
    QCOMPARE(f.description(), QString());
    QVERIFY(!f.list()->selectedRow());
}

void MainWindowTest::typedTextFindsWhatTheRowsShow_data()
{
    QTest::addColumn<int>("index");
    // Only the index goes into the table, as a column's type has to be known to Qt's meta-type
    // system; the test looks the case up again by it.
    const auto& cases = windowcases::searchCases();
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << int(i);
}

void MainWindowTest::typedTextFindsWhatTheRowsShow()
{
    QFETCH(int, index);
    const windowcases::SearchCase& test = windowcases::searchCases()[std::size_t(index)];

    // Each case brings the catalogue it is searched in.
    Fixture f(test.catalogue);
    f.search(QString::fromUtf8(test.typed), test.inDescriptions);
    const QStringList expected = toQt(test.names);
    QCOMPARE(f.names(), expected);
    // Finding nothing must be told in exactly one box. There is no row to click then, so the test
    // ends here.
    if (expected.isEmpty()) {
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown[0].text, QString("Textul cautat nu a fost gasit!!"));
        return;
    }
    QVERIFY(f.dialogs.shown.isEmpty());
    // Cases that leave this unset are about the names alone.
    if (test.firstDescription) {
        f.clickRow(0);
        QCOMPARE(f.description(), QString::fromUtf8(test.firstDescription));
    }
}

void MainWindowTest::keysPressTheRightButton_data()
{
    QTest::addColumn<int>("index");
    // Passed by index, as in the search cases above.
    const auto& cases = windowcases::keyCases();
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << int(i);
}

void MainWindowTest::keysPressTheRightButton()
{
    QFETCH(int, index);
    const windowcases::KeyCase& test = windowcases::keyCases()[std::size_t(index)];

    Fixture f;
    // The list and the edit are made to disagree, so each outcome leaves its own trace: a search
    // lists "Viewer", a sort gives kEditSorted, and a key that presses nothing leaves kEditNames
    // in place.
    f.search("edit");
    f.edit()->setText("view"); // a search from here would list "Viewer" alone
    QWidget* target = f.get<QWidget>(objectNameOf(test.focus));
    target->setFocus();
    const auto [key, text, modifiers] = keyEventOf(test);
    // Sent with the text built by keyEventOf; keyClick would derive the text from the key by
    // itself.
    QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers);
    // Accelerators press their button with a short animation, so give them time to land.
    QTest::qWait(250);

    using windowcases::Outcome;
    if (test.outcome == Outcome::Exit) {
        // Iesire closes the window, so nothing is left to compare.
        QVERIFY(!f.window->isVisible());
        return;
    }
    QVERIFY(f.window->isVisible());
    // Every outcome but Search and Sort must leave the rows as they were, a typed character
    // included.
    const QStringList expected = test.outcome == Outcome::Search ? QStringList { "Viewer" }
        : test.outcome == Outcome::Sort                          ? kEditSorted
                                                                 : kEditNames;
    QCOMPARE(f.names(), expected);
    // setText leaves the cursor at the end, so a typed character lands behind: "x" would make
    // "viewx". A key that was taken as a command must add nothing.
    QCOMPARE(f.edit()->text(),
        test.outcome == Outcome::Typed ? QString("view") + QChar(windowcases::typedCharacter(test))
                                       : QString("view"));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void MainWindowTest::typeAheadFindsTheFirstNameFromTheTop()
{
    Fixture f;
    f.search("edit");
    // The row each click event showed, in order.
    QList<int> clicked;
    // The slot runs inside the event, so it sees the row as the handler does. 99 stands for no
    // selection, being far beyond the five rows listed.
    QObject::connect(f.list(), &ListBox::userSelected,
        [&] { clicked << static_cast<int>(f.list()->selectedRow().value_or(99)); });
    // Keys come 100 ms apart, a fresh start a pause after the last.
    ulong at = 100'000;
    for (const windowcases::TypeAheadStep& step : windowcases::typeAheadSteps()) {
        const QString typed = QString::fromUtf8(step.typed);
        // When a step finds the row already selected, an emptied label is the only way to see that
        // it was shown again.
        if (step.clearedFirst)
            f.get<QLabel>("txtCD")->clear();
        // The first key adds its own 100 ms, so the gap since the last key is IntervalMs + 100.
        if (step.afresh)
            at += app::TypeAhead::IntervalMs;
        for (const QChar key : typed)
            keyClickAt(f.list(), key, at += 100);
        const auto row = f.list()->selectedRow();
        // The row is checked after the last letter of the step; the rows shown by the letters
        // before it are kept in clicked and compared at the end.
        QVERIFY2(row == step.row,
            qPrintable(QString("\"%1\" left row %2 selected").arg(typed).arg(row.value_or(99))));
        if (step.cd)
            QCOMPARE(f.cd(), QString::fromUtf8(step.cd));
        if (step.description)
            QCOMPARE(f.description(), QString::fromUtf8(step.description));
    }
    // A key that finds the row already selected shows it again; one that finds nothing is quiet.
    QCOMPARE(clicked, (QList<int> { 2, 2, 2, 3, 0, 4, 2, 2, 2, 0, 0 }));

    // Typed a pause apart while the window was busy, handled together: the key times count.
    at += app::TypeAhead::IntervalMs + 100;
    keyClickAt(f.list(), 'a', at);
    // Both events are sent back to back, so a clock read while handling them would see no pause.
    // By their stamps they lie exactly IntervalMs apart, which already counts as one.
    keyClickAt(f.list(), 'x', at + app::TypeAhead::IntervalMs);
    QCOMPARE(f.list()->selectedRow(), std::optional<std::size_t>(4));
}

void MainWindowTest::composedTextGoesToTypeAhead_data()
{
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QStringList>("keysAfter"); // the text of each key
    // The row of each userSelected, in order; the last is the row left selected, and an empty list
    // means row 1 stays.
    QTest::addColumn<QList<int>>("clicked");

    // From row 1, where a search that starts at the current row would find row 2 first.
    const QString nothing;
    const QStringList noKeys;
    QTest::newRow("a dead key's letter") << nothing << "\u00e1" << noKeys << QList<int> { 0 };
    QTest::newRow("in capitals") << nothing << "\u00c1" << noKeys << QList<int> { 0 };
    // One commit is handled letter by letter: "á" and "áb" find row 0, the name beginning with
    // "Áb", and "ábs" finds row 2, so three rows are shown.
    QTest::newRow("several letters at once")
        << nothing << "\u00e1bs" << noKeys << QList<int> { 0, 0, 2 };
    // Composed text and typed keys must build up one prefix: the same three rows come as from a
    // single commit.
    QTest::newRow("followed by keys")
        << nothing << "\u00e1" << QStringList { "b", "s" } << QList<int> { 0, 0, 2 };
    // Backspace takes the last letter off, so "ábs" becomes "áb" again and the search goes back to
    // row 0.
    QTest::newRow("then Backspace")
        << nothing << "\u00e1bs" << QStringList { "\b" } << QList<int> { 0, 0, 2, 0 };
    // The character is two UTF-16 units but one letter: handled unit by unit, it would not give
    // exactly one event.
    QTest::newRow("beyond the first plane")
        << nothing << "\U0001F600" << noKeys << QList<int> { 3 };
    QTest::newRow("a key beyond the first plane")
        << nothing << nothing << QStringList { "\U0001F600" } << QList<int> { 3 };
    // Text still being composed is not committed, so it must not move the selection.
    QTest::newRow("still composing") << "\u00b4" << nothing << noKeys << QList<int> {};
    QTest::newRow("matching nothing") << nothing << "\u00e9" << noKeys << QList<int> {};
}

void MainWindowTest::composedTextGoesToTypeAhead()
{
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(QStringList, keysAfter);
    QFETCH(QList<int>, clicked);
    // In UTF-8: A and a with acute, and a face beyond the first plane.
    const std::string capitalAAcute = "\xC3\x81", aAcute = "\xC3\xA1", face = "\xF0\x9F\x98\x80";
    // Every name contains a b, so one search for "b" lists all four in this order, and the rows in
    // the table above can be counted on.
    Fixture f(line("03/2001", capitalAAcute + "bac", "x") + line("04/2001", "Beta", "x")
        + line("05/2001", aAcute + "bside", "x") + line("06/2001", face + "b", "x"));
    f.search("b");
    QCOMPARE(f.names().size(), 4);
    f.clickRow(1);
    QCOMPARE(f.list()->selectedRow(), std::optional<std::size_t>(1));

    // The dead key's press went to the input method; its release comes to the list.
    QKeyEvent deadKeyUp(QEvent::KeyRelease, Qt::Key_Dead_Acute, Qt::NoModifier);
    // An input-method event carries no timestamp. This release, stamped 100 ms before the first of
    // keysAfter, gives the list a key time close to the text committed next, so the keys that
    // follow can continue it.
    deadKeyUp.setTimestamp(100'000);
    QApplication::sendEvent(f.list(), &deadKeyUp);

    QList<int> shown;
    // Connected only now, so the click on row 1 is not among the rows recorded.
    QObject::connect(f.list(), &ListBox::userSelected,
        [&] { shown << static_cast<int>(f.list()->selectedRow().value_or(99)); });
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(f.list(), &event);
    ulong at = 100'000;
    for (const QString& text : keysAfter) {
        // Backspace is known by its key; for the others the text alone says what was typed, so the
        // key is left unknown.
        const auto key = text == "\b" ? Qt::Key_Backspace : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        press.setTimestamp(at += 100);
        QApplication::sendEvent(f.list(), &press);
    }
    QCOMPARE(shown, clicked);
    // Without a match the row clicked at the start must still be selected.
    QCOMPARE(f.list()->selectedRow(),
        std::optional<std::size_t>(clicked.isEmpty() ? 1 : clicked.last()));
    // An input method composes only for a widget that says it takes its text.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(f.list(), &query);
    QVERIFY(query.value(Qt::ImEnabled).toBool());
}

void MainWindowTest::backspaceOnAnEmptyListShowsNothing()
{
    Fixture f;
    QSignalSpy clicks(f.list(), &ListBox::userSelected);
    f.list()->setFocus();
    QTest::keyClick(f.list(), Qt::Key_Backspace);
    // The event comes although there is no row, so its handler has to cope with an empty selection
    // and leave the details blank.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.cd(), QString());
    QVERIFY(!f.list()->selectedRow());
}

void MainWindowTest::firstArrowSelectsTheFocusedRow()
{
    Fixture f;
    // One window serves all the cases: each search clears the selection, and the focus goes back
    // to the edit at the end so that the next three Tabs start from there.
    for (const windowcases::FirstArrowCase& test : windowcases::firstArrowCases()) {
        f.search(test.searched);
        QTest::keyClick(f.edit(), Qt::Key_Tab); // to Cauta,
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the check box,
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // and the list
        QCOMPARE(QApplication::focusWidget(), f.list());
        for (const windowcases::ListKeyStep& step : test.steps) {
            // Anything but Down is sent as End, so a new ListKey needs a branch here.
            QTest::keyClick(
                f.list(), step.key == windowcases::ListKey::Down ? Qt::Key_Down : Qt::Key_End);
            QCOMPARE(f.list()->selectedRow(), std::optional<std::size_t>(step.row));
            QCOMPARE(f.cd(), QString::fromUtf8(step.cd));
        }
        f.edit()->setFocus();
    }
}

void MainWindowTest::movementKeysLeaveOneRowSelected_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // How the list is reached or its row chosen before the key; the test turns each word into
    // events.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("search");
    // The row selected after the key, or -1 for none.
    QTest::addColumn<int>("expected");

    const std::pair<const char*, int> keys[] = { { "Up", Qt::Key_Up }, { "Down", Qt::Key_Down },
        { "Left", Qt::Key_Left }, { "Right", Qt::Key_Right }, { "Home", Qt::Key_Home },
        { "End", Qt::Key_End }, { "PageUp", Qt::Key_PageUp }, { "PageDown", Qt::Key_PageDown } };
    const char* starts[]
        = { "tab", "enter", "first", "middle", "last", "accessible select", "accessible action" };
    // The list shows 19 rows of the 40; a page moves on by the rows shown less one.
    const int page = 18;
    // Eight keys, seven starts and two list lengths make 112 rows; the five written out below
    // bring in modifiers.
    for (const auto& [keyName, key] : keys) {
        for (const QString start : starts) {
            for (const int rows : { 1, 40 }) {
                const int last = rows - 1;
                const int middle = rows / 2;
                // -1 means that no row is selected, as after "tab" and "enter". The middle is row
                // 20 of 40, and row 0 of a list of one.
                const int from = start == "first"                     ? 0
                    : start == "last"                                 ? last
                    : start.startsWith("access") || start == "middle" ? middle
                                                                      : -1;
                int expected = 0;
                switch (key) {
                case Qt::Key_Up:
                case Qt::Key_Left:
                    // Row 20 gives 19; row 0 and no selection both give 0.
                    expected = std::max(from - 1, 0);
                    break;
                case Qt::Key_Down:
                case Qt::Key_Right:
                    // Without a selection the first arrow selects row 0, and does not step past it
                    // to row 1.
                    expected = from < 0 ? 0 : std::min(from + 1, last);
                    break;
                case Qt::Key_Home:
                    expected = 0;
                    break;
                case Qt::Key_End:
                    expected = last;
                    break;
                case Qt::Key_PageUp:
                    // From 39 a page up lands on 21, from 20 on 2, and from 0 it stays.
                    expected = std::max(from - page, 0);
                    break;
                case Qt::Key_PageDown:
                    // No selection counts as row 0: a page down gives 18 from there, 38 from 20,
                    // and stops at the last row from 39.
                    expected = std::min(std::max(from, 0) + page, last);
                    break;
                }
                // Makes names such as "PageDown from tab, 40 rows", by which a single case can be
                // run.
                const QByteArray name = QByteArray(keyName) + " from " + start.toLatin1() + ", "
                    + QByteArray::number(rows) + " rows";
                QTest::newRow(name.constData()) << key << int(Qt::NoModifier) << start
                                                << (rows == 1 ? "Prog17" : "Prog") << expected;
            }
        }
    }
    // Shift and Ctrl neither extend nor leave the selection.
    QTest::newRow("Shift+Down from middle")
        << int(Qt::Key_Down) << int(Qt::ShiftModifier) << "middle"
        << "Prog" << 21;
    QTest::newRow("Ctrl+Down from middle")
        << int(Qt::Key_Down) << int(Qt::ControlModifier) << "middle"
        << "Prog" << 21;
    QTest::newRow("Ctrl+End from tab") << int(Qt::Key_End) << int(Qt::ControlModifier) << "tab"
                                       << "Prog" << 39;
    // Ctrl+Space is a toggle in Qt's item views; here it must not take the selection off row 20.
    QTest::newRow("Ctrl+Space on middle")
        << int(Qt::Key_Space) << int(Qt::ControlModifier) << "middle"
        << "Prog" << 20;
    // Nor may it select a row where there was none.
    QTest::newRow("Ctrl+Space from tab") << int(Qt::Key_Space) << int(Qt::ControlModifier) << "tab"
                                         << "Prog" << -1;
}

void MainWindowTest::movementKeysLeaveOneRowSelected()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, start);
    QFETCH(QString, search);
    QFETCH(int, expected);

    Fixture f(manyPrograms());
    f.search(search);
    const int rows = f.list()->model()->rowCount();
    // The expected rows were worked out for these two lengths.
    QCOMPARE(rows, search == "Prog" ? 40 : 1);
    // Three Tabs from the edit pass Cauta and the check box. The list then gets the focus as from
    // a user's Tab, which Qt reports to the widget with another reason than setFocus().
    if (start == "tab") {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else {
        f.list()->setFocus();
    }
    QCOMPARE(QApplication::focusWidget(), f.list());
    // Return on the list must not select a row, as the check of before confirms.
    if (start == "enter")
        QTest::keyClick(f.list(), Qt::Key_Return);
    const int from = start == "first" ? 0
        : start == "last"             ? rows - 1
        : start == "middle"           ? rows / 2
                                      : -1;
    if (from >= 0) {
        // Row 39 lies below the 19 rows shown, so it is brought into view before it is clicked.
        f.list()->scrollTo(f.list()->model()->index(from, 0));
        f.clickRow(from);
    } else if (start.startsWith("accessible")) {
        // The case's name ends in "select" or "action", which picks one of the two ways.
        selectAccessibly(f.list(), rows / 2, start.endsWith("action"));
    }
    const auto before = f.list()->selectedRow();
    QCOMPARE(before.has_value(), start != "tab" && start != "enter");
    // In the full list row 20 is the CD of 2020. In the list of one, row 0 is "Prog17", so 17 is
    // added and the year is 2017.
    if (before)
        QVERIFY(f.cd().endsWith(QString::number(2000 + int(*before) + (rows == 1 ? 17 : 0))));

    // Made after the start, so only events of the key under test are counted.
    QSignalSpy clicks(f.list(), &ListBox::userSelected);
    QTest::keyClick(f.list(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    const auto selected = f.list()->selectedRow();
    // Nothing was selected and nothing may be: no row and no event.
    if (expected < 0) {
        QVERIFY(!selected);
        QCOMPARE(clicks.count(), 0);
        return;
    }
    QCOMPARE(selected, std::optional<std::size_t>(expected));
    // The list's own row, Qt's selection and the current index must agree; were they to part, the
    // next key would start from another row than the one shown.
    QCOMPARE(f.list()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(f.list()->currentIndex().row(), expected);
    // A key that stays on its row, such as Up on row 0, raises no event. Coming from no selection,
    // reaching row 0 is a change and raises one.
    const bool changed = !before || int(*before) != expected;
    QCOMPARE(clicks.count(), changed ? 1 : 0);
    QVERIFY2(f.cd().endsWith(QString::number(2000 + expected + (rows == 1 ? 17 : 0))),
        qPrintable(f.cd()));
}

void MainWindowTest::onlyTheLeftButtonSelectsAndNothingDeselects_data()
{
    // A word for the button or modifier, then the row it is aimed at.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("clicks");

    // Row 1 is selected before each action.
    QTest::newRow("right-click") << "right 3" << 1 << 0;
    QTest::newRow("middle-click") << "middle 3" << 1 << 0;
    QTest::newRow("right double-click") << "right-double 3" << 1 << 0;
    // In a multiple selection Ctrl+click would deselect the row. Here it stays, and is shown again
    // like after a plain click, hence the one event.
    QTest::newRow("Ctrl+click on the selected row") << "ctrl 1" << 1 << 1;
    QTest::newRow("Ctrl+click on another row") << "ctrl 3" << 3 << 1;
    QTest::newRow("Shift+click on another row") << "shift 3" << 3 << 1;
    // Empty space under the last row is no row: the selection stays and no event comes.
    QTest::newRow("left click below the rows") << "left-below" << 1 << 0;
    // One event for each of the rows 1, 2 and 3, although row 1 was selected already when the
    // button went down.
    QTest::newRow("left drag from row 1 to 3") << "drag 3" << 3 << 3;
}

void MainWindowTest::onlyTheLeftButtonSelectsAndNothingDeselects()
{
    QFETCH(QString, action);
    QFETCH(int, expected);
    QFETCH(int, clicks);

    Fixture f;
    f.search("edit");
    f.clickRow(1);
    QCOMPARE(f.cd(), QString("Decembrie 1999"));
    // Made after the click on row 1, which would otherwise be counted.
    QSignalSpy events(f.list(), &ListBox::userSelected);

    const QStringList parts = action.split(' ');
    // "left-below" has no second part: value(1) is then empty and toInt() gives 0, a row that
    // branch does not use.
    const int row = parts.value(1).toInt();
    // visualRect gives viewport coordinates, so the events go to the viewport and not to the list
    // itself.
    const QPoint at = f.list()->visualRect(f.list()->model()->index(row, 0)).center();
    QWidget* viewport = f.list()->viewport();
    if (parts[0] == "right")
        QTest::mouseClick(viewport, Qt::RightButton, {}, at);
    else if (parts[0] == "middle")
        QTest::mouseClick(viewport, Qt::MiddleButton, {}, at);
    else if (parts[0] == "right-double")
        QTest::mouseDClick(viewport, Qt::RightButton, {}, at);
    else if (parts[0] == "ctrl")
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at);
    else if (parts[0] == "shift")
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at);
    else if (parts[0] == "left-below")
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 3));
    else if (parts[0] == "drag") {
        const QPoint start = f.list()->visualRect(f.list()->model()->index(1, 0)).center();
        const QPoint middle = f.list()->visualRect(f.list()->model()->index(2, 0)).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        // A move has no button of its own, so the first is NoButton; the second says that the left
        // one is held, which makes it a drag and not a mere hover.
        QMouseEvent move2(QEvent::MouseMove, middle, viewport->mapToGlobal(middle), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move2);
        QMouseEvent move3(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move3);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }

    QCOMPARE(f.list()->selectedRow(), std::optional<std::size_t>(expected));
    QCOMPARE(f.list()->selectionModel()->selectedRows().size(), 1);
    // The right and middle buttons must not move the current row either, or the arrow keys would
    // go on from a row that is not selected.
    QCOMPARE(f.list()->currentIndex().row(), expected);
    QCOMPARE(events.count(), clicks);
    // The table expects only rows 1 and 3, so two CDs are enough.
    QCOMPARE(f.cd(), expected == 1 ? QString("Decembrie 1999") : QString("Ianuarie 1998"));
}

void MainWindowTest::sortKeepsDetailsWithTheirNames()
{
    Fixture f;
    f.search("edit");
    f.clickRow(4);
    QTest::mouseClick(f.get<QPushButton>("btnSortare"), Qt::LeftButton);
    QCOMPARE(f.names(), kEditSorted);
    // The rows have moved, so the old selection is dropped; unlike a search, a sort does not empty
    // the details.
    QVERIFY(!f.list()->selectedRow());
    // the details stay until another row is chosen
    QCOMPARE(f.cd(), QString("Iulie 2002"));
    // Row 1 before the sort is row 3 now. Its description and CD must have moved with the name.
    f.clickRow(3);
    QCOMPARE(f.description(), QString("Arata imagini"));
    QCOMPARE(f.cd(), QString("Decembrie 1999"));

    // Sorting a sorted list must change nothing.
    QTest::mouseClick(f.get<QPushButton>("btnSortare"), Qt::LeftButton);
    QCOMPARE(f.names(), kEditSorted);
}

void MainWindowTest::missingAndNotFoundAreTold()
{
    Fixture missing("");
    missing.search("edit");
    QCOMPARE(missing.dialogs.shown.size(), 1);
    QCOMPARE(missing.dialogs.shown[0].caption, QString("Error"));
    QCOMPARE(missing.dialogs.shown[0].icon, Dialogs::Icon::Stop);
    QCOMPARE(missing.dialogs.shown[0].text,
        QString("Fisierul ce contine lista programelor nu a fost gasit!! Reinstalati sau copiati "
                "fisierul <lista.dat> in directorul de executie!"));
    QVERIFY(missing.names().isEmpty());

    Fixture notFound;
    // An empty text finds nothing; it does not match every program.
    notFound.search("");
    QCOMPARE(notFound.dialogs.shown.size(), 1);
    // Not finding a program is no error: it has the program's own caption and no icon, while the
    // missing file gets "Error" and the stop sign.
    QCOMPARE(notFound.dialogs.shown[0].caption, QString("remote"));
    QCOMPARE(notFound.dialogs.shown[0].icon, Dialogs::Icon::None);
    QCOMPARE(notFound.dialogs.shown[0].text, QString("Textul cautat nu a fost gasit!!"));
}

void MainWindowTest::handlerErrorIsReportedAndTheProgramGoesOn()
{
    // Fails the next search: at the opening (held by a writer), or after the first line.
    struct FailingFiles : platform::Files
    {
        // Read at each opening, so the test can change the failure between two searches of the
        // same window.
        enum class Failure { None, Locked, MidFile } failure = Failure::None;
        std::unique_ptr<platform::ReadStream> openForSharedReading(
            const std::string& path) const override
        {
            if (failure == Failure::Locked)
                throw platform::IoError(32);
            auto file = Files::openForSharedReading(path);
            if (failure == Failure::None)
                return file;
            // Hands over the first line and then fails, so the error strikes when one row has
            // already been read.
            struct FirstLineOnly : platform::ReadStream
            {
                std::unique_ptr<platform::ReadStream> file;
                bool sent = false;
                std::size_t read(char* buffer, std::size_t size) override
                {
                    if (sent)
                        throw platform::IoError(30);
                    sent = true;
                    // The real read may take in more than a line, but only the bytes up to and
                    // including the LF are reported: from "a\nb\n" got is 4 and 2 is returned. The
                    // rest is never seen, as the next call throws.
                    const std::size_t got = file->read(buffer, size);
                    const auto* lf = static_cast<const char*>(std::memchr(buffer, '\n', got));
                    return lf ? static_cast<std::size_t>(lf - buffer + 1) : got;
                }
            };
            auto stream = std::make_unique<FirstLineOnly>();
            stream->file = std::move(file);
            return stream;
        }
    };
    TempDir dir;
    dir.write("lista.dat", kCatalogue);
    // files and dialogs are declared before the window, which goes on using them, so they are
    // destroyed after it.
    FailingFiles files;
    RecordingDialogs dialogs("remote");
    TMainRemote window(files, dir.file("lista.dat"), dialogs);
    window.show();
    auto* edit = window.findChild<QLineEdit*>("TextCaut");
    auto* list = window.findChild<ListBox*>("ListaProg");
    QTest::keyClicks(edit, "edit");

    files.failure = FailingFiles::Failure::Locked;
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].caption, QString("remote"));
    QCOMPARE(dialogs.shown[0].icon, Dialogs::Icon::Stop);
    // The error's own text has no full stop; the box adds it.
    QCOMPARE(dialogs.shown[0].text, QString("I/O error 32."));

    // The rows read before the error stay, and show.
    files.failure = FailingFiles::Failure::MidFile;
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown[1].text, QString("I/O error 30."));
    // The row of the first line stays in the list, and the five rows of an earlier search could
    // not be mistaken for it.
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(list->model()->index(0, 0).data().toString(), QString("EditorX"));

    files.failure = FailingFiles::Failure::None;
    QTest::keyClick(edit, Qt::Key_Return);
    // Five rows, not six: the search starts the list afresh instead of adding to the row left by
    // the failure.
    QCOMPARE(list->model()->rowCount(), 5);
    QCOMPARE(dialogs.shown.size(), 2);

    // A box that cannot be shown is the handler's error too, reported the same way.
    dialogs.failNextBox = true;
    edit->setText("no such program");
    QTest::keyClick(edit, Qt::Key_Return);
    // One more than before: the box that failed is not recorded, only the report about it.
    QCOMPARE(dialogs.shown.size(), 3);
    QCOMPARE(dialogs.shown[2].caption, QString("remote"));
    QCOMPARE(dialogs.shown[2].text, QString("The box could not be shown."));
    QCOMPARE(list->model()->rowCount(), 0);
    QVERIFY(window.isVisible());
}

void MainWindowTest::tooManyMatchesFillTheListAndSaySo()
{
    // Four more matches than the list takes, so the limit is passed and not merely reached.
    std::string catalogue;
    for (int i = 0; i < 10005; ++i)
        catalogue += line("03/2001", "Edit" + std::to_string(i), "d");
    Fixture f(catalogue);
    f.search("edit");
    QCOMPARE(f.list()->model()->rowCount(), 10001);
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].text,
        QString("Sunt afisate doar primele 10001 programe gasite. Restrangeti cautarea!"));
    // With 10001 rows the last is row 10000, and it can be reached and selected like the others.
    QTest::keyClick(f.list(), Qt::Key_End);
    QCOMPARE(f.list()->selectedRow(), std::optional<std::size_t>(10000));

    // The box comes after the rows were found. When it cannot be shown, that is reported, and
    // the rows stay, shown and selectable, in the list and behind it alike.
    f.dialogs.failNextBox = true;
    f.search("edit");
    // Again one more: the notice that failed is not counted, only the report in its place.
    QCOMPARE(f.dialogs.shown.size(), 2);
    QCOMPARE(f.dialogs.shown[1].caption, QString("remote"));
    QCOMPARE(f.dialogs.shown[1].icon, Dialogs::Icon::Stop);
    QCOMPARE(f.dialogs.shown[1].text, QString("The box could not be shown."));
    QCOMPARE(f.list()->model()->rowCount(), 10001);
    QCOMPARE(f.names().last(), QString("Edit10000"));
    QTest::keyClick(f.list(), Qt::Key_End);
    QCOMPARE(f.list()->selectedRow(), std::optional<std::size_t>(10000));
    // The description comes from the data behind the row, so the last row must have its details as
    // well as its name.
    QCOMPARE(f.description(), QString("d"));
}

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
