#pragma once

#include <QString>

#include <functional>
#include <string_view>

namespace shell {

// The program's message boxes: modal, centred on the screen, one OK button that Enter and
// Escape press. Texts are catalogue bytes.
class Dialogs
{
public:
    enum class Icon { None, Stop };

    explicit Dialogs(QString applicationTitle = {});
    virtual ~Dialogs() = default;

    void setApplicationTitle(QString title) { m_title = std::move(title); }

    // Captioned "Error", with a stop icon.
    void showError(std::string_view text);
    // Captioned with the application's title, no icon.
    void showMessage(std::string_view text);

    // Runs one event handler. An error escaping it is shown as the standard error report
    // (application title, stop icon, the error's text) and the program goes on.
    void runReportingErrors(const std::function<void()>& handler);

    // The last-resort report of a start-up failure, captioned "Application Error".
    void showApplicationError(std::string_view text);

protected:
    // Shows one box and waits until it is closed. Tests replace it to record what would show.
    virtual void show(const QString& caption, const QString& text, Icon icon);

private:
    QString m_title;
};

}
