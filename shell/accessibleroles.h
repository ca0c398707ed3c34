#pragma once

class QLabel;
class QString;

namespace shell {

// What screen readers are told where Qt's own choice misleads them: a top-level plain widget
// is a frame, the role of a window (Qt makes it a client area, which AT-SPI calls a filler), a
// plain frame is a panel (Qt makes it a border, which AT-SPI calls a frame too), and a value
// label keeps its name while its text changes. Installed once, for every window.
void InstallAccessibleRoles();

// A label that shows a value: named by what it holds, its text read as its text and each change
// told as a change of text.
void MarkAsValueLabel(QLabel& label, const QString& name);

// Tells screen readers that the text of a value label changed from before to its text now.
void AnnounceValueChange(QLabel& label, const QString& before);

}
