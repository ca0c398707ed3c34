#pragma once

#include "typeahead.h"

#include <windows.h>

#include <cstddef>
#include <optional>

namespace catalogue {
class ResultList;
}

namespace winshell {

// The result list's names in a standard list box. The control tells its parent of every change
// the user makes to the selection (LBN_SELCHANGE), the first arrow key after a search selecting
// the row with the focus rectangle, and of none the program makes. Characters typed into it go
// to the parent as CharTyped, so that type-ahead and the click event that follows it run where
// every other event runs.
class ListBox
{
public:
    // wParam: the UTF-16 unit typed; lParam: the list box.
    static constexpr UINT CharTyped = WM_APP + 1;

    ListBox(HWND control, const catalogue::ResultList& rows);
    ~ListBox();
    ListBox(const ListBox&) = delete;
    ListBox& operator=(const ListBox&) = delete;

    // Shows the rows afresh; no row is selected afterwards and the first one is at the top.
    void showRows();
    void scrollToTop(std::size_t row);
    std::optional<std::size_t> selectedRow() const;

    // The row that type-ahead selects for a typed unit (nullopt: leave the selection), and
    // selecting it.
    std::optional<std::size_t> typeAhead(wchar_t unit);
    void select(std::size_t row);

private:
    static LRESULT CALLBACK SubclassProc(
        HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);

    HWND m_control;
    const catalogue::ResultList& m_rows;
    app::TypeAhead m_typeAhead;
    wchar_t m_highSurrogate = 0;
};

}
