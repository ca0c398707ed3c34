// What assistive technology and high-density screens get from the window: each control's
// accessible name, role and state, the list's rows, the detail labels' announcements, and the
// fixed form drawn at the scale factor this process was started with (QT_SCALE_FACTOR).

#include "files.h"
#include "korvexremote.h"
#include "recordingdialogs.h"
#include "tempdir.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QtMath>

#include <memory>

using shell::TMainRemote;

namespace {

// The longest CD label there is, and a description that fills most of its four lines.
const std::string kCatalogue = line("09/2003", "EditorX", "Editor de texte")
    + line("12/1999", "Edit Pro",
        "Editor de texte cu evidentierea sintaxei pentru douazeci de "
        "limbaje de programare, cautare si inlocuire in mai multe "
        "fisiere deodata, macrouri si comparare de fisiere")
    + line("05/2000", "Viewer", "Arata imagini");

class Fixture : public WindowFixture
{
public:
    Fixture()
        : WindowFixture(kCatalogue)
    {
    }
    QAccessibleInterface* accessible(const QString& name) const
    {
        return QAccessible::queryAccessibleInterface(get(name));
    }
};

// The accessibility events delivered while it lives, in place of the bridge that would pass them
// to a screen reader.
class Announcements
{
public:
    Announcements()
    {
        s_heard.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            s_heard.append({ event->object(), event->type() });
        });
    }
    ~Announcements() { QAccessible::installUpdateHandler(nullptr); }

    bool of(const QObject* object, QAccessible::Event type) const
    {
        return s_heard.contains({ object, type });
    }
    void clear() { s_heard.clear(); }

private:
    static inline QList<QPair<const QObject*, QAccessible::Event>> s_heard;
};

// The controls whose text is drawn, for the scale check.
const QStringList kTextControls { "lblCauta", "btnCauta", "DescCheck", "btnSortare", "btnIesire",
    "lblCD", "txtCD", "txtDescriere" };

// Where a control's text may be drawn, in the image's pixels: a button's bevel is no place
// for it.
QRect textArea(const QWidget* control, const QImage& image)
{
    const int bevel
        = qobject_cast<const QPushButton*>(control) ? qCeil(3 * image.devicePixelRatio()) : 0;
    return image.rect().adjusted(bevel, bevel, -bevel, -bevel);
}

// The bounding box of the text's pixels (those far from the window's colour) within the area.
QRect inkOf(const QImage& image, QRect area, QColor background)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAbs(qGray(image.pixel(x, y)) - qGray(background.rgb())) > 80)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// A control drawn as on a screen of ordinary density, whatever the scale of this process.
QImage drawnAtOne(QWidget* control)
{
    QImage image(control->size(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    image.fill(control->palette().window().color());
    control->render(&image);
    return image;
}

// Whether a text drawn at ratio 1 shows all of it: a line as wide as the font says, a wrapped
// text with all its lines inside the label.
bool drawnWhole(const QWidget* control, QRect ink)
{
    const QFontMetricsF metrics(control->font());
    if (const auto* label = qobject_cast<const QLabel*>(control); label && label->wordWrap()) {
        const QRectF needed
            = metrics.boundingRect(QRectF(label->contentsRect()), Qt::TextWordWrap, label->text());
        return needed.height() <= label->contentsRect().height();
    }
    const QString text = control->property("text").toString().remove(QLatin1Char('&'));
    return ink.width() >= metrics.horizontalAdvance(text) - 2;
}

QRectF logical(QRect pixels, qreal ratio)
{
    return QRectF(pixels.topLeft() / ratio, pixels.size() / ratio);
}

QString where(QRectF rect)
{
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}
}

class AccessibilityTest : public QObject
{
    Q_OBJECT
private slots:
    void controlsAreNamed_data();
    void controlsAreNamed();
    void statesFollowTheControls();
    void labelsNameWhatTheyDescribe();
    void listTellsItsRowsAndSelection_data();
    void listTellsItsRowsAndSelection();
    void detailLabelsAnnounceChanges();
    void formScalesWithoutCuttingText();
    void cdValueStandsOnItsCaptionsBaseline();
};

void AccessibilityTest::controlsAreNamed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("focusable");
    QTest::addColumn<bool>("described");

    const auto row = [](const char* what, const char* control, const char* name,
                         QAccessible::Role role, bool focusable, bool described) {
        QTest::newRow(what) << QString(control) << QString(name) << int(role) << focusable
                            << described;
    };
    using A = QAccessible;
    row("window, a frame by its title", "MainRemote", "KORVEX Remote", A::Window, false, true);
    row("search label", "lblCauta", "Cautare", A::StaticText, false, false);
    row("search edit by its label", "TextCaut", "Cautare", A::EditableText, true, true);
    row("search button without the &", "btnCauta", "Cauta", A::Button, true, true);
    row("check box", "DescCheck", "Cautare si in descrieri", A::CheckBox, true, true);
    row("sort button", "btnSortare", "Sortare", A::Button, true, true);
    row("exit button", "btnIesire", "Iesire", A::Button, true, true);
    row("result list", "ListaProg", "Programe gasite", A::List, true, true);
    row("CD label", "lblCD", "CD:", A::StaticText, false, false);
    row("CD bevel, a plain panel", "NumarCD", "", A::Pane, false, false);
    // The detail labels are named by what they hold, whatever they show.
    row("CD of the chosen program", "txtCD", "CD-ul programului ales", A::StaticText, false, true);
    row("its description", "txtDescriere", "Descrierea programului ales", A::StaticText, false,
        true);
}

void AccessibilityTest::controlsAreNamed()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(bool, focusable);
    QFETCH(bool, described);

    Fixture f;
    QAccessibleInterface* accessible = f.accessible(control);
    QVERIFY(accessible && accessible->isValid());
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(bool(accessible->state().focusable), focusable);
    QCOMPARE(accessible->state().invisible, 0);
    QCOMPARE(accessible->state().disabled, 0);
    QCOMPARE(!accessible->text(QAccessible::Description).isEmpty(), described);
}

void AccessibilityTest::statesFollowTheControls()
{
    Fixture f;
    QVERIFY(f.accessible("TextCaut")->state().focused);
    QVERIFY(f.accessible("TextCaut")->state().editable);
    QVERIFY(f.accessible("btnCauta")->state().defaultButton);
    QVERIFY(!f.accessible("btnSortare")->state().defaultButton);

    QAccessibleInterface* check = f.accessible("DescCheck");
    QVERIFY(check->state().checkable);
    QVERIFY(!check->state().checked);
    QTest::keyClick(f.get("DescCheck"), Qt::Key_Space);
    QVERIFY(check->state().checked);

    QTest::keyClick(f.get("TextCaut"), Qt::Key_Tab);
    QVERIFY(!f.accessible("TextCaut")->state().focused);
    QVERIFY(f.accessible("btnCauta")->state().focused);
}

void AccessibilityTest::labelsNameWhatTheyDescribe()
{
    Fixture f;
    const auto labelOf = [&](const QString& control) {
        const auto relations = f.accessible(control)->relations(QAccessible::Label);
        return relations.size() == 1 ? relations.first().first->object()->objectName() : QString();
    };
    QCOMPARE(labelOf("TextCaut"), QString("lblCauta"));
    QCOMPARE(labelOf("txtCD"), QString("lblCD"));
}

void AccessibilityTest::listTellsItsRowsAndSelection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");

    QTest::newRow("two names") << "edit" << 2;
    QTest::newRow("one name") << "view" << 1;
    QTest::newRow("nothing found") << "qqzzx" << 0;
}

void AccessibilityTest::listTellsItsRowsAndSelection()
{
    QFETCH(QString, text);
    QFETCH(int, rows);

    Fixture f;
    f.search(text);
    QAccessibleInterface* list = f.accessible("ListaProg");
    QAccessibleTableInterface* table = list->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), rows);
    QVERIFY(table->selectedRows().isEmpty());
    if (rows == 0)
        return;

    const int last = rows - 1;
    f.clickRow(last);
    QCOMPARE(table->selectedRows(), QList<int> { last });
    QAccessibleInterface* cell = table->cellAt(last, 0);
    QCOMPARE(cell->text(QAccessible::Name), f.list()->model()->index(last, 0).data().toString());
    QVERIFY(cell->state().selected);
    // The details are read as text, the same the window shows, under their own names.
    for (const QString name : { "txtCD", "txtDescriere" }) {
        QAccessibleInterface* label = f.accessible(name);
        QAccessibleTextInterface* read = label->textInterface();
        QVERIFY2(read, qPrintable(name));
        const QString shown = static_cast<QLabel*>(f.get(name))->text();
        QVERIFY2(!shown.isEmpty(), qPrintable(name));
        QCOMPARE(read->text(0, read->characterCount()), shown);
        QVERIFY(label->text(QAccessible::Name) != shown);
    }
}

// Only a running accessibility bridge delivers events; tests/shell/accessibility_bus.sh starts
// one (AT-SPI on a private D-Bus under Xvfb) and runs this case there.
void AccessibilityTest::detailLabelsAnnounceChanges()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("the offscreen platform has no accessibility bridge");
    Fixture f;
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000))
        QSKIP("no accessibility bridge is active in this session");
    Announcements heard;

    f.search("edit");
    f.clickRow(1);
    QVERIFY(heard.of(f.get("txtCD"), QAccessible::TextUpdated));
    QVERIFY(heard.of(f.get("txtDescriere"), QAccessible::TextUpdated));

    // A new search empties both, and that is said too.
    heard.clear();
    f.search("view");
    QVERIFY(heard.of(f.get("txtCD"), QAccessible::TextUpdated));
    QVERIFY(heard.of(f.get("txtDescriere"), QAccessible::TextUpdated));
}

// Run once per scale factor (see CMakeLists.txt). Each text is compared with the same control
// drawn at ratio 1 in this process: it must show whole there, and here at the same place and
// size give or take rounding, so that nothing is cut and the form keeps its proportions.
void AccessibilityTest::formScalesWithoutCuttingText()
{
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    Fixture f;
    f.search("edit");
    f.clickRow(1); // the longest description and CD label of the catalogue
    QCOMPARE(f.window->devicePixelRatioF(), scale);
    QCOMPARE(f.window->size(), QSize(399, 450));
    QCOMPARE(f.window->grab().size(), QSize(399, 450) * scale);

    for (const QString& name : kTextControls) {
        QWidget* control = f.get(name);
        const QColor background = control->palette().window().color();
        const QImage plain = drawnAtOne(control);
        const QImage scaled = control->grab().toImage();
        const QRect atOne = inkOf(plain, textArea(control, plain), background);
        const QRect atScale = inkOf(scaled, textArea(control, scaled), background);
        QVERIFY2(!atOne.isEmpty(), qPrintable(name));

        QVERIFY2(drawnWhole(control, atOne), qPrintable(name + " is cut at scale 1"));
        const QRectF drawn = logical(atScale, scale);
        const QRectF designed(atOne);
        const qreal drift = qMax(
            qMax(qAbs(drawn.left() - designed.left()), qAbs(drawn.right() - designed.right())),
            qMax(qAbs(drawn.top() - designed.top()), qAbs(drawn.bottom() - designed.bottom())));
        QVERIFY2(drift <= 1.5,
            qPrintable(QString("%1 at scale %2: text at %3 instead of %4")
                           .arg(name)
                           .arg(scale)
                           .arg(where(drawn), where(designed))));
    }
}

// Neither "CD:" nor a month and year reaches below the baseline, so the lowest row of each text's
// ink is its baseline.
void AccessibilityTest::cdValueStandsOnItsCaptionsBaseline()
{
    Fixture f;
    f.search("edit");
    f.clickRow(1);
    const auto baseline = [&](const QString& name) {
        QWidget* label = f.get(name);
        const QImage plain = drawnAtOne(label);
        return label->y() + inkOf(plain, plain.rect(), label->palette().window().color()).bottom();
    };
    QCOMPARE(static_cast<QLabel*>(f.get("txtCD"))->text(), QString("Decembrie 1999"));
    QCOMPARE(baseline("txtCD"), baseline("lblCD"));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
