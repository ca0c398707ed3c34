#include "listbox.h"

#include "resultlist.h"
#include "textcodec.h"

#include <stdexcept>
#include <string>

namespace winshell {

namespace {

// The list draws nothing while it is refilled, and everything once it is done, also when
// the refill stops at an error.
class RedrawOff
{
public:
    explicit RedrawOff(HWND control)
        : m_control(control)
    {
        SendMessageW(m_control, WM_SETREDRAW, FALSE, 0);
    }
    ~RedrawOff()
    {
        SendMessageW(m_control, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(m_control, nullptr, TRUE);
    }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    HWND m_control;
};

bool isTypedText(WPARAM unit)
{
    return unit == L'\b' || (unit >= L' ' && unit != 0x7F);
}

thread_local ListBox* t_watched = nullptr;

}

ListBox::ListBox(HWND control, const catalogue::ResultList& rows)
    : m_control(control)
    , m_rows(rows)
    , m_typeAhead(CaseFolded)
{
    m_hook = SetWindowsHookExW(WH_GETMESSAGE, messageTaken, nullptr, GetCurrentThreadId());
    if (!m_hook)
        throw std::runtime_error("Cannot watch the keys typed into the list");
    t_watched = this;
}

ListBox::~ListBox()
{
    UnhookWindowsHookEx(m_hook);
    t_watched = nullptr;
}

LRESULT CALLBACK ListBox::messageTaken(int code, WPARAM removed, LPARAM message)
{
    // A message only looked at stays in the queue as it is, for the loop that takes it.
    if (code == HC_ACTION && removed == PM_REMOVE && t_watched)
        t_watched->takeTypedCharacter(*reinterpret_cast<MSG*>(message));
    return CallNextHookEx(nullptr, code, removed, message);
}

// Windows gives the character that TranslateMessage makes of a key the key's time, Wine the
// time of the translation; the key-down it was made of, which carries the same key data, has the
// right time either way. A character posted on its own has its own.
void ListBox::takeTypedCharacter(MSG& message)
{
    if (message.hwnd != m_control)
        return;
    if (message.message == WM_KEYDOWN)
        m_keyDown = message;
    if (message.message != WM_CHAR || !isTypedText(message.wParam))
        return;
    const bool fromKeyDown = m_keyDown.hwnd && m_keyDown.lParam == message.lParam;
    const DWORD time = fromKeyDown ? m_keyDown.time : message.time;
    m_keyDown = {};
    // Through the parent's procedure, where every event handler runs.
    message.hwnd = GetParent(m_control);
    message.message = CharTyped;
    message.lParam = static_cast<LPARAM>(time);
}

void ListBox::showRows()
{
    const RedrawOff quiet(m_control);
    SendMessageW(m_control, LB_RESETCONTENT, 0, 0);
    std::wstring name;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        DisplayTextInto(m_rows.name(row), name);
        const LRESULT added
            = SendMessageW(m_control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (added == LB_ERR || added == LB_ERRSPACE)
            throw std::runtime_error("Cannot add a row to the list");
    }
}

void ListBox::scrollToTop(std::size_t row)
{
    SendMessageW(m_control, LB_SETTOPINDEX, row, 0);
}

std::optional<std::size_t> ListBox::selectedRow() const
{
    const LRESULT row = SendMessageW(m_control, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR)
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

std::optional<std::size_t> ListBox::typeAhead(wchar_t unit, DWORD keyTime)
{
    m_keyClock += static_cast<std::int32_t>(keyTime - m_lastKeyTime);
    m_lastKeyTime = keyTime;
    const std::int64_t now = m_keyClock;
    if (unit == L'\b') {
        m_highSurrogate = 0;
        return m_typeAhead.backspace(now, m_rows);
    }
    // A character beyond the first plane comes as two messages; it is looked for whole.
    if (IS_HIGH_SURROGATE(unit)) {
        m_highSurrogate = unit;
        return std::nullopt;
    }
    std::wstring typed;
    if (IS_LOW_SURROGATE(unit) && m_highSurrogate)
        typed += m_highSurrogate;
    typed += unit;
    m_highSurrogate = 0;
    return m_typeAhead.type(TypedTextOf(typed).utf8, now, m_rows);
}

void ListBox::select(std::size_t row)
{
    SendMessageW(m_control, LB_SETCURSEL, row, 0);
}

}
