#include "valuelabel.h"

#include "textcodec.h"

#include <commctrl.h>

#include <string>

namespace winshell {

namespace {

int textWidth(HWND control, const std::wstring& text)
{
    HDC dc = GetDC(control);
    const HGDIOBJ previous
        = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return extent.cx;
}

}

ValueLabel::ValueLabel(HWND control, Width width)
    : m_control(control)
    , m_width(width)
{
    SetWindowSubclass(m_control, SubclassProc, 0, 0);
}

ValueLabel::~ValueLabel()
{
    RemoveWindowSubclass(m_control, SubclassProc, 0);
}

// The dialog keys look for accelerators in the text of every static control, whatever its
// style says about drawing them; a control that is not one for them keeps its text out of it.
LRESULT CALLBACK ValueLabel::SubclassProc(
    HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_GETDLGCODE)
        return 0;
    return DefSubclassProc(window, message, wParam, lParam);
}

void ValueLabel::setText(std::string_view bytes)
{
    SetWindowTextW(m_control, DisplayText(bytes).c_str());
    fitText();
}

void ValueLabel::fitText()
{
    if (m_width != Width::FollowsText)
        return;
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(m_control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(m_control, text.data(), static_cast<int>(text.size()))));
    RECT frame {};
    GetWindowRect(m_control, &frame);
    SetWindowPos(m_control, nullptr, 0, 0, textWidth(m_control, text), frame.bottom - frame.top,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}
