#include "korvexremote.h"

#include "accessibleroles.h"
#include "dialogs.h"
#include "listbox.h"
#include "textcodec.h"
#include "windowplace.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace shell {

namespace {

// The window was laid out for this face. Where it is missing, a face of Arial's widths
// keeps the captions inside their fixed places; wider sans-serif faces would cut them.
// Only installed faces are asked for: each missing one costs a fallback search through
// fontconfig for every font of the window, a twentieth of the start-up's work. With none
// of them installed, fontconfig is left to find a stand-in of Arial's widths.
QFont windowFont(int pixelHeight, bool bold)
{
    const QStringList wanted { QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Arial") };
    const QStringList installed = QFontDatabase::families();
    QStringList faces;
    for (const QString& face : wanted) {
        if (installed.contains(face, Qt::CaseInsensitive))
            faces << face;
    }
    QFont font;
    font.setFamilies(faces.isEmpty() ? wanted : faces);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

template <typename Control> Control* place(QWidget* parent, const char* name, QRect geometry)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

// Where the window's frame is designed to open.
constexpr QPoint kPosition { 305, 120 };

app::ScreenRect screenRect(const QRect& rect)
{
    return { rect.x(), rect.y(), rect.width(), rect.height() };
}

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}

TMainRemote::TMainRemote(
    const platform::Files& files, std::string catalogPath, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
            | Qt::WindowContextHelpButtonHint)
    , m_files(files)
    , m_catalogPath(std::move(catalogPath))
    , m_dialogs(dialogs)
    , m_results(*this)
{
    setObjectName(QStringLiteral("MainRemote"));
    setWindowTitle(QStringLiteral("KORVEX Remote"));
    setFont(windowFont(11, false));
    setFixedSize(399, 450);
    placeOnWorkArea();

    createControls();
    m_cdLabel = std::make_unique<ValueLabel>(*txtCD, ValueLabel::Width::FollowsText);
    m_descriptionLabel = std::make_unique<ValueLabel>(*txtDescriere, ValueLabel::Width::Fixed);
    connectHandlers();
    setUpKeys();
    setUpAccessibility();
}

void TMainRemote::createControls()
{
    const QFont bold13 = windowFont(13, true);

    lblCauta = place<QLabel>(this, "lblCauta", { 8, 16, 55, 16 });
    lblCauta->setText(QStringLiteral("Cautare"));
    lblCauta->setFont(bold13);

    TextCaut = place<QLineEdit>(this, "TextCaut", { 68, 12, 227, 24 });
    TextCaut->setFont(windowFont(13, false));

    btnCauta = place<QPushButton>(this, "btnCauta", { 312, 12, 83, 25 });
    btnCauta->setText(QStringLiteral("&Cauta"));
    btnCauta->setDefault(true);

    DescCheck = place<QCheckBox>(this, "DescCheck", { 18, 48, 177, 17 });
    DescCheck->setText(QStringLiteral("Cautare si in descrieri"));
    DescCheck->setFont(bold13);

    btnSortare = place<QPushButton>(this, "btnSortare", { 216, 48, 83, 25 });
    btnSortare->setText(QStringLiteral("&Sortare"));

    btnIesire = place<QPushButton>(this, "btnIesire", { 312, 48, 83, 25 });
    btnIesire->setText(QStringLiteral("&Iesire"));

    ListaProg = new ListBox(m_results, this);
    ListaProg->setObjectName(QStringLiteral("ListaProg"));
    ListaProg->setGeometry(8, 92, 381, 251);

    lblCD = place<QLabel>(this, "lblCD", { 8, 352, 26, 16 });
    lblCD->setText(QStringLiteral("CD:"));
    lblCD->setFont(bold13);

    NumarCD = place<QFrame>(this, "NumarCD", { 38, 350, 99, 19 });
    NumarCD->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // The CD's value stands on the baseline of its bold caption, a few pixels below its design
    // place, which put the tops of the two texts level.
    txtCD = place<QLabel>(this, "txtCD", { 40, 352, 3, 13 });
    for (QLabel* label : { lblCD, txtCD })
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtCD->move(txtCD->x(),
        lblCD->y() + QFontMetrics(lblCD->font()).ascent() - QFontMetrics(txtCD->font()).ascent());

    txtDescriere = place<QLabel>(this, "txtDescriere", { 14, 374, 376, 65 });
    txtDescriere->setFixedSize(376, 65);
    txtDescriere->setWordWrap(true);
    txtDescriere->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (QWidget* label : { static_cast<QWidget*>(lblCauta), static_cast<QWidget*>(lblCD),
             static_cast<QWidget*>(txtCD), static_cast<QWidget*>(txtDescriere) })
        label->setFocusPolicy(Qt::NoFocus);

    setTabOrder(btnCauta, DescCheck);
    setTabOrder(DescCheck, ListaProg);
    setTabOrder(ListaProg, btnSortare);
    setTabOrder(btnSortare, btnIesire);
    setTabOrder(btnIesire, TextCaut);
    TextCaut->setFocus();
}

// What a screen reader says of each control. The window is named by its title, controls with a
// caption by it, the edit by the label beside it (buddy); the two detail labels by what they
// hold, their text read as text, the CD's labelled by its caption. The bevel is decoration.
void TMainRemote::setUpAccessibility()
{
    InstallAccessibleRoles();
    setAccessibleDescription(QStringLiteral("Cauta programe in catalogul CD-urilor"));
    lblCauta->setBuddy(TextCaut);
    TextCaut->setAccessibleDescription(QStringLiteral("Textul cautat in numele programelor"));
    btnCauta->setAccessibleDescription(QStringLiteral("Cauta textul in catalog"));
    DescCheck->setAccessibleDescription(
        QStringLiteral("Cauta textul si in descrierile programelor"));
    btnSortare->setAccessibleDescription(QStringLiteral("Sorteaza lista dupa nume"));
    btnIesire->setAccessibleDescription(QStringLiteral("Inchide programul"));
    ListaProg->setAccessibleName(QStringLiteral("Programe gasite"));
    ListaProg->setAccessibleDescription(
        QStringLiteral("Alegeti un program pentru a vedea CD-ul si descrierea lui"));
    lblCD->setBuddy(txtCD);
    MarkAsValueLabel(*txtCD, QStringLiteral("CD-ul programului ales"));
    txtCD->setAccessibleDescription(QStringLiteral("Luna si anul CD-ului programului ales"));
    MarkAsValueLabel(*txtDescriere, QStringLiteral("Descrierea programului ales"));
    txtDescriere->setAccessibleDescription(QStringLiteral("Ce face programul ales"));
}

// The designed place, or the nearest one where the whole frame fits on the work area of the screen
// it opens on. Until a window manager has framed the window, its frame is the window itself.
void TMainRemote::placeOnWorkArea()
{
    const QScreen* screen = QGuiApplication::screenAt(kPosition);
    if (!screen)
        screen = this->screen();
    const QRect designed(kPosition, frameGeometry().size());
    const app::ScreenPoint place
        = app::PlaceOnWorkArea(screenRect(designed), screenRect(screen->availableGeometry()));
    move(place.x, place.y);
}

// A window manager frames the window once it is shown, which moves it by the frame's edges: then
// its whole frame is known and is placed, once; later moves are the user's.
void TMainRemote::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!m_placedWithFrame && frameGeometry().size() != size()) {
        m_placedWithFrame = true;
        placeOnWorkArea();
    }
}

void TMainRemote::connectHandlers()
{
    connect(btnCauta, &QPushButton::clicked, this, [this] { run(&TMainRemote::SearchClick); });
    connect(btnSortare, &QPushButton::clicked, this, [this] { run(&TMainRemote::SortClick); });
    connect(btnIesire, &QPushButton::clicked, this, [this] { run(&TMainRemote::ExitClick); });
    connect(ListaProg, &ListBox::userSelected, this, [this] { run(&TMainRemote::MainClick); });
}

void TMainRemote::setUpKeys()
{
    for (QWidget* control : { static_cast<QWidget*>(TextCaut), static_cast<QWidget*>(DescCheck),
             static_cast<QWidget*>(ListaProg), static_cast<QWidget*>(btnCauta),
             static_cast<QWidget*>(btnSortare), static_cast<QWidget*>(btnIesire) })
        control->installEventFilter(this);
}

void TMainRemote::run(void (TMainRemote::*handler)())
{
    m_dialogs.runReportingErrors([this, handler] { (this->*handler)(); });
}

// The keys of a classic dialog form: Enter presses the search button (or the focused button),
// Escape does nothing, and on a button or the check box the accelerator letters work alone.
bool TMainRemote::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    auto* focusedButton = qobject_cast<QPushButton*>(watched);

    if (isEnter(key)) {
        if (modifiers == Qt::NoModifier)
            (focusedButton ? focusedButton : btnCauta)->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape)
        return true;
    // The accelerator letters ignore case, so Shift (like Caps Lock) changes nothing.
    const bool plainLetter = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    if (plainLetter && (focusedButton || watched == DescCheck)) {
        const QString letter = key->text().toLower();
        QPushButton* target = letter == QLatin1String("c") ? btnCauta
            : letter == QLatin1String("s")                 ? btnSortare
            : letter == QLatin1String("i")                 ? btnIesire
                                                           : nullptr;
        if (target) {
            target->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainRemote::SearchClick()
{
    m_results.search(
        m_files, m_catalogPath, CatalogueSearchText(TextCaut->text()), DescCheck->isChecked());
}

void TMainRemote::MainClick()
{
    m_results.showSelected();
}

void TMainRemote::SortClick()
{
    m_results.sort();
}

void TMainRemote::ExitClick()
{
    close();
}

void TMainRemote::rowsChanged()
{
    ListaProg->rowsChanged();
}

void TMainRemote::scrollToTop(std::size_t row)
{
    ListaProg->scrollToTop(row);
}

void TMainRemote::showCdLabel(std::string_view text)
{
    m_cdLabel->setText(text);
}

void TMainRemote::showDescription(std::string_view text)
{
    m_descriptionLabel->setText(text);
}

void TMainRemote::showError(std::string_view text)
{
    m_dialogs.showError(text);
}

void TMainRemote::showMessage(std::string_view text)
{
    m_dialogs.showMessage(text);
}

std::optional<std::size_t> TMainRemote::selectedRow() const
{
    return ListaProg->selectedRow();
}

}
