#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace winshell {

// The program's message boxes: modal, centred on the screen, one OK button that Enter and
// Escape press. Texts are catalogue or error bytes, shown by the catalogue's rule.
class Dialogs
{
public:
    explicit Dialogs(std::wstring applicationTitle);

    const std::wstring& applicationTitle() const { return m_title; }

    // Captioned "Error", with a stop icon.
    void showError(HWND owner, std::string_view text) const;
    // Captioned with the application title, no icon.
    void showMessage(HWND owner, std::string_view text) const;
    // The standard report of an error that escaped an event handler.
    void showErrorReport(HWND owner, std::string_view errorText) const;
    // The last-resort report of a start-up failure; the text is UTF-8, as the module's name in it
    // is, whatever letters the name has.
    static void showApplicationError(std::string_view text);

private:
    std::wstring m_title;
};

}
