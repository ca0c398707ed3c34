#include "listbox.h"

#include "resultlist.h"
#include "textcodec.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace shell {

ListBox::ListBox(const catalogue::ResultList& rows, QWidget* parent)
    : QListView(parent)
    , m_rows(rows)
    , m_names(rows)
    , m_typeAhead(CaseFolded)
{
    setModel(&m_names);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Until a key comes, text an input method commits is timed from here.
    m_sinceLastKey.start();
    // A model reset clears the selection without this signal, so only the user's own changes
    // (mouse, keys, type-ahead, an accessibility client) arrive here.
    connect(
        selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListBox::keepOneSelected);
}

void ListBox::keepOneSelected(const QItemSelection& selected, const QItemSelection& deselected)
{
    const QSignalBlocker quiet(selectionModel());
    if (selected.isEmpty()) {
        // Nothing deselects the one selected row; put it back.
        selectionModel()->select(deselected, QItemSelectionModel::Select);
        viewport()->update();
        if (selectionModel()->selectedRows().size() <= 1)
            return;
    }
    // Whatever selected a row (the mouse, a key, an accessibility client clearing the selection
    // first), it is the only one selected and the current row, so the next key starts from it.
    const QModelIndexList now
        = selected.isEmpty() ? selectionModel()->selectedRows() : selected.indexes();
    if (now.isEmpty())
        return;
    const QModelIndex row = now.last();
    if (selectionModel()->selectedRows().size() != 1 || currentIndex() != row) {
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        viewport()->update();
    }
    emit userSelected();
}

void ListBox::rowsChanged()
{
    m_names.reset();
}

std::optional<std::size_t> ListBox::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return static_cast<std::size_t>(rows.first().row());
}

void ListBox::scrollToTop(std::size_t row)
{
    scrollTo(m_names.index(static_cast<int>(row)), QAbstractItemView::PositionAtTop);
}

void ListBox::selectByUser(int row, bool alsoWhenSelected)
{
    const QModelIndex index = m_names.index(row);
    if (index.isValid() && !selectionModel()->isSelected(index)) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
        return; // the selection change raises the event
    }
    if (alsoWhenSelected)
        emit userSelected();
}

std::optional<int> ListBox::movedRow(int key) const
{
    const int last = m_names.rowCount() - 1;
    const auto selected = selectedRow();
    const int from = selected ? static_cast<int>(*selected) : -1;
    const int rowHeight = std::max(1, sizeHintForRow(0));
    const int page = std::max(1, viewport()->height() / rowHeight - 1);
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return std::max(from - 1, 0);
    case Qt::Key_Down:
    case Qt::Key_Right:
        // With nothing selected the first row is where the caret waits.
        return selected ? std::min(from + 1, last) : 0;
    case Qt::Key_PageUp:
        return std::max(from - page, 0);
    case Qt::Key_PageDown:
        return std::min(std::max(from, 0) + page, last);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    default:
        return std::nullopt;
    }
}

void ListBox::typeAhead(const QString& typed, ulong timestamp)
{
    // The key's own time: keys typed while a long search ran arrive together, but were typed
    // apart.
    const auto timeMs = static_cast<std::int64_t>(timestamp);
    if (typed.isEmpty()) {
        if (const auto row = m_typeAhead.backspace(timeMs, m_rows))
            selectByUser(static_cast<int>(*row), true);
        return;
    }
    // Each character is collected on its own, so that Backspace takes back one.
    for (const char32_t character : typed.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        if (const auto row = m_typeAhead.type(one.toUtf8().toStdString(), timeMs, m_rows))
            selectByUser(static_cast<int>(*row), true);
    }
}

ulong ListBox::committedTextTime() const
{
    return m_lastKeyTimestamp + static_cast<ulong>(m_sinceLastKey.elapsed());
}

bool ListBox::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        m_lastKeyTimestamp = static_cast<QKeyEvent*>(event)->timestamp();
        m_sinceLastKey.start();
    }
    return QListView::event(event);
}

// Qt's item views take an input method's text only while the current row is editable, and these
// rows never are; without it a dead key and its letter would come as two keys.
QVariant ListBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled)
        return isEnabled();
    return QListView::inputMethodQuery(query);
}

void ListBox::inputMethodEvent(QInputMethodEvent* event)
{
    // Text still being composed shows nowhere; only what the input method commits is typed.
    if (!event->commitString().isEmpty())
        typeAhead(event->commitString(), committedTextTime());
    event->accept();
}

// Qt's own search starts from the current row and knows nothing of the collected keys;
// type-ahead does the searching.
void ListBox::keyboardSearch(const QString&) { }

void ListBox::keyPressEvent(QKeyEvent* event)
{
    const auto modifiers = event->modifiers();
    const bool commandKey = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = event->text();
    if (!commandKey && event->key() == Qt::Key_Backspace) {
        typeAhead({}, event->timestamp());
        return;
    }
    // The first character whole: a letter beyond the first plane starts with a surrogate.
    if (!commandKey && !text.isEmpty() && QChar::isPrint(text.toUcs4().front())) {
        typeAhead(text, event->timestamp());
        return;
    }
    // One selected row, whatever Shift or Ctrl say: they extend or leave selections in lists
    // that hold several, and this one holds one.
    if (!(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
        if (const auto row = movedRow(event->key())) {
            if (m_names.rowCount() > 0)
                selectByUser(*row, false);
            return;
        }
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)
            return; // Ctrl+Space would deselect
    }
    QListView::keyPressEvent(event);
}

// Only the left button selects, with or without modifiers; a drag moves the selection along.
void ListBox::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QModelIndex hit = indexAt(event->position().toPoint());
    // A click on the row that is already selected shows that row again.
    if (hit.isValid())
        selectByUser(hit.row(), true);
}

void ListBox::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid())
        selectByUser(hit.row(), false);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

}
