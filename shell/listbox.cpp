#include "listbox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace shell {

ListBox::ListBox(QWidget* parent)
    : QListView(parent)
{
    setModel(&m_names);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection, not the current row: a mouse press moves the current row before it selects.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_filling)
            emit userSelected();
    });
}

void ListBox::clear()
{
    m_filling = true;
    m_names.clear();
    m_filling = false;
}

void ListBox::append(std::string_view name)
{
    m_names.append(name);
}

std::size_t ListBox::count() const
{
    return static_cast<std::size_t>(m_names.size());
}

std::string ListBox::item(std::size_t row) const
{
    return m_names.bytes(static_cast<int>(row));
}

std::optional<std::size_t> ListBox::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return static_cast<std::size_t>(rows.first().row());
}

void ListBox::publishRows()
{
    m_filling = true;
    m_names.publish();
    m_filling = false;
}

void ListBox::scrollToTop(std::size_t row)
{
    publishRows();
    scrollTo(m_names.index(static_cast<int>(row)), QAbstractItemView::PositionAtTop);
}

void ListBox::selectByUser(int row)
{
    const QModelIndex index = m_names.index(row);
    if (index.isValid() && !selectionModel()->isSelected(index)) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        return; // the selection change raises the event
    }
    emit userSelected();
}

void ListBox::typeAhead(const QString& typed, bool backspace)
{
    if (!m_sinceLastKey.isValid() || m_sinceLastKey.elapsed() >= TypeAheadIntervalMs)
        m_typed.clear();
    m_sinceLastKey.start();
    if (backspace)
        m_typed.chop(1);
    else
        m_typed += typed;

    if (m_typed.isEmpty()) {
        selectByUser(0);
        return;
    }
    for (int row = 0; row < m_names.rowCount(); ++row) {
        if (m_names.text(row).startsWith(m_typed, Qt::CaseInsensitive)) {
            selectByUser(row);
            return;
        }
    }
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = event->text();
    if (!commandKey && event->key() == Qt::Key_Backspace) {
        typeAhead({}, true);
        return;
    }
    if (!commandKey && !text.isEmpty() && text.at(0).isPrint()) {
        typeAhead(text, false);
        return;
    }
    // With nothing selected, the first Up or Down selects the row with the focus (the first
    // one after a search); Qt would step past it, and on a list of one row do nothing.
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (!commandKey && arrow && !selectedRow() && m_names.rowCount() > 0) {
        selectByUser(currentIndex().isValid() ? currentIndex().row() : 0);
        return;
    }
    // With no current row Qt takes every movement key to the first row; End and Page Down
    // should still go to the end and a page on.
    const bool forward = event->key() == Qt::Key_End || event->key() == Qt::Key_PageDown;
    if (forward && !currentIndex().isValid() && m_names.rowCount() > 0)
        selectionModel()->setCurrentIndex(m_names.index(0), QItemSelectionModel::NoUpdate);
    QListView::keyPressEvent(event);
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    // A click on the row that is already selected changes nothing Qt would report, yet the
    // user asked to see that row again.
    const QModelIndex hit = indexAt(event->position().toPoint());
    const bool wasSelected = hit.isValid() && selectionModel()->isSelected(hit);
    QListView::mousePressEvent(event);
    if (wasSelected && selectionModel()->isSelected(hit))
        emit userSelected();
}

}
