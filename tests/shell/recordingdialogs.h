#pragma once

#include "dialogs.h"

#include <QList>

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

protected:
    void show(const QString& caption, const QString& text, Icon icon) override
    {
        shown.append({ caption, text, icon });
    }
};
