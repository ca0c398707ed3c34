#pragma once

#include "typeahead.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace catalogue {
class ResultList;
}

namespace winshell {

// The result list's names in a standard list box. The control tells its parent of every change
// the user makes to the selection (LBN_SELCHANGE), the first arrow key after a search selecting
// the row with the focus rectangle, and of none the program makes. Characters typed into it are
// taken for type-ahead in place of the control's own search by first letter, as the thread's
// message loops take them from the queue: the program's own, a message box's, and the one
// Windows runs while the scroll bar is dragged, which passes keys on to the list. The control
// keeps no subclass: under Wine every message to a window with comctl32's subclass costs a call
// to the server, which made a refill of 10001 rows 65 times slower. One list per thread.
class ListBox
{
public:
    // What a character typed into the list becomes, for the list's parent, in whichever loop
    // takes it: wParam the UTF-16 unit, lParam the key's own time (so that keys typed while the
    // program was busy are as far apart as they were typed).
    static constexpr UINT CharTyped = WM_APP + 1;

    ListBox(HWND control, const catalogue::ResultList& rows);
    ~ListBox();
    ListBox(const ListBox&) = delete;
    ListBox& operator=(const ListBox&) = delete;

    HWND handle() const { return m_control; }

    // Shows the rows afresh; no row is selected afterwards and the first one is at the top.
    void showRows();
    void scrollToTop(std::size_t row);
    std::optional<std::size_t> selectedRow() const;

    // The row that type-ahead selects for a typed unit (nullopt: leave the selection), and
    // selecting it; keyTime as CharTyped carries it.
    std::optional<std::size_t> typeAhead(wchar_t unit, DWORD keyTime);
    void select(std::size_t row);

private:
    // Sees every message a loop of the thread takes from the queue; turns a character typed
    // into the list into CharTyped.
    static LRESULT CALLBACK messageTaken(int code, WPARAM removed, LPARAM message);
    void takeTypedCharacter(MSG& message);

    HWND m_control;
    HHOOK m_hook = nullptr;
    const catalogue::ResultList& m_rows;
    app::TypeAhead m_typeAhead;
    wchar_t m_highSurrogate = 0;
    MSG m_keyDown {};
    // Message times wrap after 49.7 days; the keys' clock adds their 32-bit differences.
    DWORD m_lastKeyTime = 0;
    std::int64_t m_keyClock = 0;
};

}
