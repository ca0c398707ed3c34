#pragma once

#include "namemodel.h"
#include "typeahead.h"

#include <QElapsedTimer>
#include <QListView>

#include <cstddef>
#include <optional>

namespace catalogue {
class ResultList;
}

namespace shell {

// The result list as the user knows it from classic list boxes: at most one row is selected and
// it is always the current row; the left button, the movement keys and type-ahead select, and
// nothing deselects. The click event follows the user's selection changes (and a click or a
// type-ahead on the row already selected), never the program's own changes to the rows. Text
// typed into it, by a key or committed by an input method (a dead key and the letter after it,
// a composed character), goes to type-ahead only; Qt's own search by first letters never runs.
class ListBox : public QListView
{
    Q_OBJECT
public:
    explicit ListBox(const catalogue::ResultList& rows, QWidget* parent = nullptr);

    // The rows were replaced or reordered; nothing is selected afterwards.
    void rowsChanged();
    std::optional<std::size_t> selectedRow() const;
    void scrollToTop(std::size_t row);
    void keyboardSearch(const QString& search) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // The user selected a row, or typed into the list; the selection may also be empty.
    void userSelected();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void keepOneSelected(const QItemSelection& selected, const QItemSelection& deselected);
    // The row a movement key leads to, or nothing when the key is not one.
    std::optional<int> movedRow(int key) const;
    // typed is empty for Backspace, else one or more characters; timestamp is the key's, in
    // milliseconds.
    void typeAhead(const QString& typed, ulong timestamp);
    // An input method's text comes without its key: the time of the last key the list saw, plus
    // the time since that key arrived. While the window is responsive that is the key's own
    // time; after a busy spell it is no earlier than the key before it.
    ulong committedTextTime() const;
    // Selects row; the click event follows the change, and with alsoWhenSelected also a
    // selection of the row that is selected already.
    void selectByUser(int row, bool alsoWhenSelected);

    const catalogue::ResultList& m_rows;
    NameModel m_names;
    app::TypeAhead m_typeAhead;
    QElapsedTimer m_sinceLastKey;
    ulong m_lastKeyTimestamp = 0;
};

}
