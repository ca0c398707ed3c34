#pragma once

#include "gui.h"

#include <QString>

#include <functional>
#include <string_view>

namespace shell {

// The program's message boxes: modal, centred on the screen, one OK button that Enter and
// Escape press.
class Dialogs : public catalogue::MessageBoxes
{
public:
    enum class Icon { None, Stop };

    explicit Dialogs(QString applicationTitle);

    void showError(std::string_view text) override;
    void showMessage(std::string_view text) override;

    // Runs one event handler. An error escaping it is shown as the standard error report
    // (application title, stop icon, the error's text) and the program goes on.
    void runReportingErrors(const std::function<void()>& handler);

    // The last-resort report of a start-up failure; its text always ends in a full stop.
    void showApplicationError(std::string_view kind, std::string_view module, const void* address,
        std::string_view text);

    // The error's text with a full stop added, unless it is empty or already ends in a
    // character that sorts at or below "." (such as "!" or ".").
    static QString errorReportText(std::string_view text);
    static QString applicationErrorText(std::string_view kind, std::string_view module,
        const void* address, std::string_view text);

protected:
    // Shows one box and waits until it is closed. Tests replace it to record what would show.
    virtual void show(const QString& caption, const QString& text, Icon icon);

private:
    QString m_title;
};

}
