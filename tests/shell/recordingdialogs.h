#pragma once

#include "dialogs.h"

#include <QList>

#include <stdexcept>
#include <utility>

// Records each box instead of showing it, so tests never block on a modal dialog.
class RecordingDialogs : public shell::Dialogs
{
public:
    struct Shown
    {
        QString caption, text;
        Icon icon;
    };

    using Dialogs::Dialogs;
    QList<Shown> shown;
    // The next box fails to show, as one can when the system is out of resources.
    bool failNextBox = false;

protected:
    void show(const QString& caption, const QString& text, Icon icon) override
    {
        if (std::exchange(failNextBox, false))
            throw std::runtime_error("The box could not be shown");
        shown.append({ caption, text, icon });
    }
};
