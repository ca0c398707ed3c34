#include "dialogs.h"

#include "errorreport.h"
#include "textcodec.h"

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
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box.move(screen->availableGeometry().center() - box.rect().center());
    box.exec();
}

}
