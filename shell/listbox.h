#pragma once

#include "namemodel.h"
#include "typeahead.h"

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
// type-ahead on the row already selected), never the program's own changes to the rows.
class ListBox : public QListView
{
    Q_OBJECT
public:
    explicit ListBox(const catalogue::ResultList& rows, QWidget* parent = nullptr);

    // The rows were replaced or reordered; nothing is selected afterwards.
    void rowsChanged();
    std::optional<std::size_t> selectedRow() const;
    void scrollToTop(std::size_t row);

signals:
    // The user selected a row, or typed into the list; the selection may also be empty.
    void userSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void keepOneSelected(const QItemSelection& selected, const QItemSelection& deselected);
    // The row a movement key leads to, or nothing when the key is not one.
    std::optional<int> movedRow(int key) const;
    // typed is empty for Backspace; timestamp is the key's, in milliseconds.
    void typeAhead(const QString& typed, ulong timestamp);
    // Selects row; the click event follows the change, and with alsoWhenSelected also a
    // selection of the row that is selected already.
    void selectByUser(int row, bool alsoWhenSelected);

    const catalogue::ResultList& m_rows;
    NameModel m_names;
    app::TypeAhead m_typeAhead;
};

}
