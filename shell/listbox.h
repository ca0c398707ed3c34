#pragma once

#include "gui.h"
#include "namemodel.h"

#include <QElapsedTimer>
#include <QListView>

namespace shell {

// The result list as the user knows it from classic list boxes: one selected row, a click event
// whenever the user changes the selection (mouse or keys, never when the program fills it), and
// type-ahead that jumps to the first name beginning with what was typed.
class ListBox : public QListView, public catalogue::ListControl
{
    Q_OBJECT
public:
    static constexpr int TypeAheadIntervalMs = 500;

    explicit ListBox(QWidget* parent = nullptr);

    void clear() override;
    void append(std::string_view name) override;
    std::size_t count() const override;
    std::string item(std::size_t row) const override;
    std::optional<std::size_t> selectedRow() const override;
    void scrollToTop(std::size_t row) override;

    // Shows the rows appended since the last call.
    void publishRows();

signals:
    // The user selected a row, or typed into the list; the selection may also be empty.
    void userSelected();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void typeAhead(const QString& typed, bool backspace);
    void selectByUser(int row);

    NameModel m_names;
    QString m_typed;
    QElapsedTimer m_sinceLastKey;
    bool m_filling = false;
};

}
