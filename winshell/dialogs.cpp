/*
 * Decodes byte texts to wide strings and shows them through one local helper, which returns only
 * when the box is dismissed; the methods differ in caption, decoding and flags.
 */
#include "dialogs.h"

#include "errorreport.h"
#include "textcodec.h"
#include "win32/utf16.h"

namespace winshell {

namespace {

// Both strings are passed null-terminated, so anything after an embedded null is not shown.
void show(HWND owner, const std::wstring& caption, const std::wstring& text, UINT flags)
{
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | flags);
}

}

Dialogs::Dialogs(std::wstring applicationTitle)
    : m_title(std::move(applicationTitle))
{
}

void Dialogs::showError(HWND owner, std::string_view text) const
{
    show(owner, DisplayText(app::ErrorCaption), DisplayText(text), MB_ICONSTOP);
}

void Dialogs::showMessage(HWND owner, std::string_view text) const
{
    show(owner, m_title, DisplayText(text), 0);
}

void Dialogs::showErrorReport(HWND owner, std::string_view errorText) const
{
    show(owner, m_title, DisplayText(app::ErrorReportText(errorText)), MB_ICONSTOP);
}

// Static, so it can report a failure before a Dialogs object exists; the caption therefore cannot
// be m_title.
void Dialogs::showApplicationError(std::string_view text)
{
    // No window of ours is up yet, so the box holds back the whole program instead.
    show(nullptr, DisplayText(app::ApplicationErrorCaption), platform::Utf16(text),
        MB_ICONSTOP | MB_TASKMODAL);
}

}
