#include "korvexremote.h"

#include "controlids.h"
#include "dialogs.h"
#include "dpi.h"
#include "searchtext.h"
#include "textcodec.h"
#include "windowplace.h"

#include <stdexcept>

namespace winshell {

namespace {

constexpr wchar_t kClassName[] = L"KORVEX Remote";
constexpr wchar_t kFace[] = L"MS Sans Serif";
// A fixed single border, the system menu and a minimise box. Windows shows a context-help
// button only on windows without minimise and maximise boxes, so there is none.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kBackground = COLOR_INACTIVEBORDER;

// The design at 96 pixels per inch.
constexpr POINT kPosition { 305, 120 };
constexpr SIZE kClient { 399, 450 };
constexpr int kItemHeight = 13;

WNDCLASSEXW windowClass(HICON icon, HICON smallIcon)
{
    WNDCLASSEXW windowClass {};
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(kBackground + 1));
    windowClass.lpszClassName = kClassName;
    return windowClass;
}

bool isModifiedEnter(const MSG& message)
{
    return message.message == WM_KEYDOWN && message.wParam == VK_RETURN
        && (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0);
}

}

TMainRemote::TMainRemote(const platform::Files& files, std::string catalogPath,
    const Dialogs& dialogs, HWND owner, HICON icon, HICON smallIcon)
    : m_files(files)
    , m_catalogPath(std::move(catalogPath))
    , m_dialogs(dialogs)
    , m_results(*this)
{
    registerClass(windowClass(icon, smallIcon));
    // Placed at the primary screen's density; sized, once it is there, at its own screen's.
    const int systemDpi = SystemDpi();
    const POINT designed { Scaled(kPosition.x, systemDpi), Scaled(kPosition.y, systemDpi) };
    create(kClassName, L"KORVEX Remote", kStyle, designed,
        { Scaled(kClient.cx, systemDpi), Scaled(kClient.cy, systemDpi) }, owner);
    createControls();
    scaleTo(DpiOf(handle()));
    placeOnWorkArea(designed);
    m_focus = TextCaut;
}

TMainRemote::Fonts::Fonts(int dpi)
    // MS Sans Serif 11 pixels is the window's font; bold 13 the labels', regular 13 the edit's.
    : window(kFace, Scaled(11, dpi), false)
    , bold13(kFace, Scaled(13, dpi), true)
    , regular13(kFace, Scaled(13, dpi), false)
{
}

// Edges are scaled, not sizes, so that controls that meet in the design meet at every density.
RECT TMainRemote::scaled(Geometry design) const
{
    return { Scaled(design.left, m_dpi), Scaled(design.top, m_dpi),
        Scaled(design.left + design.width, m_dpi), Scaled(design.top + design.height, m_dpi) };
}

HWND TMainRemote::place(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
    int id, Geometry design, FontOfForm font)
{
    // Siblings clip each other, so the CD label stays above the bevel that frames it. Place and
    // font come with the layout.
    HWND control = CreateWindowExW(exStyle, className, text,
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, handle(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!control)
        throw std::runtime_error("Cannot create the window's controls");
    m_layout.push_back({ control, design, font });
    return control;
}

void TMainRemote::scaleTo(int dpi)
{
    m_dpi = dpi;
    auto fonts = std::make_unique<Fonts>(dpi);
    for (const Placed& placed : m_layout) {
        const RECT place = scaled(placed.design);
        SetWindowPos(placed.control, nullptr, place.left, place.top, place.right - place.left,
            place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(placed.control, WM_SETFONT,
            reinterpret_cast<WPARAM>(((*fonts).*placed.font).handle()), TRUE);
    }
    m_fonts = std::move(fonts);
    SendMessageW(ListaProg->handle(), LB_SETITEMHEIGHT, 0, Scaled(kItemHeight, dpi));
    // The CD label follows its text; until it has one it keeps its design width.
    if (GetWindowTextLengthW(txtCD))
        m_cdLabel->fitText();

    // A maximised window keeps the screen's size. The frame is what the window has beyond its
    // client area, at whatever density Windows draws it.
    if (IsZoomed(handle()))
        return;
    RECT window {};
    RECT client {};
    GetWindowRect(handle(), &window);
    GetClientRect(handle(), &client);
    SetWindowPos(handle(), nullptr, 0, 0,
        window.right - window.left - client.right + Scaled(kClient.cx, dpi),
        window.bottom - window.top - client.bottom + Scaled(kClient.cy, dpi),
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The designed place, or the nearest one where the whole frame fits on the work area (the screen
// without its task bars) of the screen the window opens on.
void TMainRemote::placeOnWorkArea(POINT designed)
{
    RECT frame {};
    GetWindowRect(handle(), &frame);
    MONITORINFO screen {};
    screen.cbSize = sizeof screen;
    GetMonitorInfoW(MonitorFromPoint(designed, MONITOR_DEFAULTTONEAREST), &screen);
    const RECT& area = screen.rcWork;
    const app::ScreenPoint place = app::PlaceOnWorkArea(
        { designed.x, designed.y, frame.right - frame.left, frame.bottom - frame.top },
        { area.left, area.top, area.right - area.left, area.bottom - area.top });
    SetWindowPos(
        handle(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Controls are created in their tab order, which is the order Tab visits them in. A screen
// reader names an edit or a list by the static just before it in this order, so each has one
// there: a static is no tab stop and leaves Tab as it is. The list has no label on the form; its
// label has no size, so it names the list and shows nothing.
void TMainRemote::createControls()
{
    namespace id = ControlId;
    btnCauta = place(L"BUTTON", L"&Cauta", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, id::btnCauta,
        { 312, 12, 83, 25 }, &Fonts::window);
    DescCheck = place(L"BUTTON", L"Cautare si in descrieri", BS_AUTOCHECKBOX | WS_TABSTOP, 0,
        id::DescCheck, { 18, 48, 177, 17 }, &Fonts::bold13);
    place(L"STATIC", L"Programe gasite", SS_LEFT, 0, id::lblListaProg, { 8, 92, 0, 0 },
        &Fonts::window);
    HWND list = place(L"LISTBOX", L"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
        WS_EX_CLIENTEDGE, id::ListaProg, { 8, 92, 381, 251 }, &Fonts::window);
    btnSortare = place(L"BUTTON", L"&Sortare", BS_PUSHBUTTON | WS_TABSTOP, 0, id::btnSortare,
        { 216, 48, 83, 25 }, &Fonts::window);
    btnIesire = place(L"BUTTON", L"&Iesire", BS_PUSHBUTTON | WS_TABSTOP, 0, id::btnIesire,
        { 312, 48, 83, 25 }, &Fonts::window);
    lblCauta
        = place(L"STATIC", L"Cautare", SS_LEFT, 0, id::lblCauta, { 8, 16, 55, 16 }, &Fonts::bold13);
    TextCaut = place(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, id::TextCaut,
        { 68, 12, 227, 24 }, &Fonts::regular13);

    lblCD = place(L"STATIC", L"CD:", SS_LEFT, 0, id::lblCD, { 8, 352, 26, 16 }, &Fonts::bold13);
    txtCD = place(L"STATIC", L"", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, id::txtCD, { 40, 352, 3, 13 },
        &Fonts::window);
    NumarCD = place(L"STATIC", L"", SS_SUNKEN, 0, id::NumarCD, { 38, 350, 99, 19 }, &Fonts::window);
    txtDescriere = place(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, id::txtDescriere,
        { 14, 374, 376, 65 }, &Fonts::window);

    ListaProg = std::make_unique<ListBox>(list, m_results);
    m_cdLabel = std::make_unique<ValueLabel>(txtCD, ValueLabel::Width::FollowsText);
    m_descriptionLabel = std::make_unique<ValueLabel>(txtDescriere, ValueLabel::Width::Fixed);
}

void TMainRemote::processMessage(MSG& message)
{
    // Enter with Shift or Ctrl presses nothing; the dialog keys would take it for plain Enter.
    if (isModifiedEnter(message))
        return;
    if (!handle() || !IsDialogMessageW(handle(), &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (handle())
        markDefaultButton();
}

// As on a dialog form, the focused button is the one Enter presses and the one drawn as
// default; elsewhere that is the search button.
void TMainRemote::markDefaultButton()
{
    const HWND focus = GetFocus();
    const HWND byDefault = focus == btnSortare || focus == btnIesire ? focus : btnCauta;
    for (HWND button : { btnCauta, btnSortare, btnIesire }) {
        const DWORD style = button == byDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) != style)
            SendMessageW(button, BM_SETSTYLE, style, TRUE);
    }
}

LRESULT TMainRemote::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return dispatch(message, wParam, lParam);
    } catch (const std::exception& error) {
        m_dialogs.showErrorReport(handle(), error.what());
        return 0;
    }
}

LRESULT TMainRemote::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case ListBox::CharTyped:
        if (const auto row
            = ListaProg->typeAhead(static_cast<wchar_t>(wParam), static_cast<DWORD>(lParam))) {
            ListaProg->select(*row);
            MainClick();
        }
        return 0;
    case DM_GETDEFID:
        // Asked by the dialog keys when Enter is pressed away from a push button.
        return MAKELRESULT(ControlId::btnCauta, DC_HASDEFID);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Labels, the check box and the corners of the buttons take the window's colour.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(kBackground));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(kBackground));
    }
    case WM_ACTIVATE:
        // The keyboard returns to the control that had it, as on a dialog form.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(handle(), focus))
                m_focus = focus;
        } else if (!HIWORD(wParam)) {
            SetFocus(m_focus);
        }
        return 0;
    case WM_SETFOCUS:
        SetFocus(m_focus);
        return 0;
    case WM_DPICHANGED: {
        // Moved to another screen's density, or the screen's changed: to the place Windows
        // suggests, laid out anew.
        const auto& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(handle(), nullptr, suggested.left, suggested.top,
            suggested.right - suggested.left, suggested.bottom - suggested.top,
            SWP_NOZORDER | SWP_NOACTIVATE);
        scaleTo(HIWORD(wParam));
        return 0;
    }
    case WM_SYSCOMMAND:
        // Minimising hands the program to its taskbar button (the owner), which hides this
        // window with it.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && GetWindow(handle(), GW_OWNER)) {
            ShowWindow(GetWindow(handle(), GW_OWNER), SW_MINIMIZE);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return defaultHandling(message, wParam, lParam);
}

void TMainRemote::command(int id, int code)
{
    switch (id) {
    case ControlId::btnCauta:
        if (code == BN_CLICKED)
            SearchClick();
        break;
    case ControlId::btnSortare:
        if (code == BN_CLICKED)
            SortClick();
        break;
    case ControlId::btnIesire:
        if (code == BN_CLICKED)
            ExitClick();
        break;
    case ControlId::ListaProg:
        if (code == LBN_SELCHANGE)
            MainClick();
        break;
    }
}

std::wstring TMainRemote::searchText() const
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(TextCaut)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(TextCaut, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TMainRemote::SearchClick()
{
    m_results.search(m_files, m_catalogPath, TypedTextOf(searchText()),
        SendMessageW(DescCheck, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

void TMainRemote::MainClick()
{
    m_results.showSelected();
}

void TMainRemote::SortClick()
{
    m_results.sort();
}

void TMainRemote::ExitClick()
{
    // Closed once the handler has returned, not under the button that asked for it.
    PostMessageW(handle(), WM_CLOSE, 0, 0);
}

void TMainRemote::rowsChanged()
{
    ListaProg->showRows();
}

void TMainRemote::scrollToTop(std::size_t row)
{
    ListaProg->scrollToTop(row);
}

void TMainRemote::showCdLabel(std::string_view text)
{
    m_cdLabel->setText(text);
}

void TMainRemote::showDescription(std::string_view text)
{
    m_descriptionLabel->setText(text);
}

void TMainRemote::showError(std::string_view text)
{
    m_dialogs.showError(handle(), text);
}

void TMainRemote::showMessage(std::string_view text)
{
    m_dialogs.showMessage(handle(), text);
}

std::optional<std::size_t> TMainRemote::selectedRow() const
{
    return ListaProg->selectedRow();
}

}
