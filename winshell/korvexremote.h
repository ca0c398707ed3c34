#pragma once

#include "font.h"
#include "listbox.h"
#include "resultlist.h"
#include "resultview.h"
#include "valuelabel.h"
#include "window.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Files;
}

namespace winshell {

class Dialogs;

// The program's one window: the search line, the result list and the details of the selected
// program, all standard Windows controls. It only wires the controls to the result list.
class TMainRemote : public Window, public catalogue::ResultView
{
public:
    TMainRemote(const platform::Files& files, std::string catalogPath, const Dialogs& dialogs,
        HWND owner, HICON icon, HICON smallIcon);

    // One message of the program's loop: first the keys of a dialog form (Tab, Enter, Escape,
    // the accelerators), then the window or control it is for.
    void processMessage(MSG& message);

    void SearchClick();
    void MainClick();
    void SortClick();
    void ExitClick();

    void rowsChanged() override;
    void scrollToTop(std::size_t row) override;
    void showCdLabel(std::string_view text) override;
    void showDescription(std::string_view text) override;
    void showError(std::string_view text) override;
    void showMessage(std::string_view text) override;
    std::optional<std::size_t> selectedRow() const override;

protected:
    // Every event handler runs from here, so an error escaping one is reported and the program
    // goes on.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void command(int id, int code);
    void createControls();
    // The form's three fonts, their heights scaled to the screen's density.
    struct Fonts
    {
        explicit Fonts(int dpi);
        Font window, bold13, regular13;
    };
    using FontOfForm = Font Fonts::*;
    struct Geometry
    {
        int left, top, width, height;
    };
    HWND place(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int id,
        Geometry design, FontOfForm font);
    // Lays the form out from its design at dpi: client area, controls and fonts.
    void scaleTo(int dpi);
    void placeOnWorkArea(POINT designed);
    RECT scaled(Geometry design) const;
    void markDefaultButton();
    std::wstring searchText() const;

    const platform::Files& m_files;
    const std::string m_catalogPath;
    const Dialogs& m_dialogs;
    int m_dpi = 0;
    std::unique_ptr<Fonts> m_fonts;
    // Every control with its design rectangle and font, to lay it out again at another density.
    struct Placed
    {
        HWND control;
        Geometry design;
        FontOfForm font;
    };
    std::vector<Placed> m_layout;

    HWND lblCauta = nullptr;
    HWND btnCauta = nullptr;
    HWND DescCheck = nullptr;
    HWND btnIesire = nullptr;
    HWND btnSortare = nullptr;
    HWND TextCaut = nullptr;
    HWND lblCD = nullptr;
    HWND NumarCD = nullptr;
    HWND txtDescriere = nullptr;
    HWND txtCD = nullptr;
    std::unique_ptr<ListBox> ListaProg;

    // The control that gets the keyboard back when the window is activated again.
    HWND m_focus = nullptr;
    catalogue::ResultList m_results;
    std::unique_ptr<ValueLabel> m_cdLabel;
    std::unique_ptr<ValueLabel> m_descriptionLabel;
};

}
