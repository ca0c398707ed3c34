#include "dialogs.h"

#include "errorreport.h"
#include "textcodec.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <exception>

namespace shell {

Dialogs::Dialogs(QString applicationTitle)
    : m_title(std::move(applicationTitle))
{
}

void Dialogs::showError(std::string_view text)
{
    show(DisplayText(app::ErrorCaption), DisplayText(text), Icon::Stop);
}

void Dialogs::showMessage(std::string_view text)
{
    show(m_title, DisplayText(text), Icon::None);
}

void Dialogs::runReportingErrors(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        show(m_title, DisplayText(app::ErrorReportText(error.what())), Icon::Stop);
    }
}

void Dialogs::showApplicationError(std::string_view text)
{
    show(DisplayText(app::ApplicationErrorCaption), DisplayText(text), Icon::Stop);
}

void Dialogs::show(const QString& caption, const QString& text, Icon icon)
{
    QMessageBox box(icon == Icon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
        QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Qt makes a box as wide as its text and buttons need and gives the title little more room.
    // A window manager's title bar holds the title, in bold, beside the window's icon and
    // buttons, each about a line high and square, with space between: a narrow box's title
    // would be cut.
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics title(bold);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(title.horizontalAdvance(caption) + 8 * title.height(), 0),
            grid->rowCount(), 0, 1, grid->columnCount());
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box.move(screen->availableGeometry().center() - box.rect().center());
    box.exec();
}

}
