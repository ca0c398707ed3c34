#include "korvexremote.h"

#include "controlids.h"
#include "dialogs.h"
#include "searchtext.h"
#include "textcodec.h"

#include <stdexcept>

namespace winshell {

namespace {

constexpr wchar_t kClassName[] = L"KORVEX Remote";
constexpr wchar_t kFace[] = L"MS Sans Serif";
// A fixed single border, the system menu and a minimise box. Windows shows a context-help
// button only on windows without minimise and maximise boxes, so there is none.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kBackground = COLOR_INACTIVEBORDER;
// A character typed into the list: wParam the UTF-16 unit, lParam the key's message time.
constexpr UINT CharTyped = WM_APP + 1;

SIZE windowSizeFor(SIZE client)
{
    RECT frame { 0, 0, client.cx, client.cy };
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    return { frame.right - frame.left, frame.bottom - frame.top };
}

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
    , m_windowFont(kFace, 11, false)
    , m_bold13(kFace, 13, true)
    , m_regular13(kFace, 13, false)
    , m_results(*this)
{
    registerClass(windowClass(icon, smallIcon));
    create(kClassName, L"KORVEX Remote", kStyle, { 305, 120 }, windowSizeFor({ 399, 450 }), owner);
    createControls();
    m_focus = TextCaut;
}

HWND TMainRemote::place(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
    int id, Geometry geometry, const Font& font)
{
    // Siblings clip each other, so the CD label stays above the bevel that frames it.
    HWND control
        = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
            geometry.left, geometry.top, geometry.width, geometry.height, handle(),
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!control)
        throw std::runtime_error("Cannot create the window's controls");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), FALSE);
    return control;
}

// Controls are created in their tab order, which is the order Tab visits them in. A screen
// reader names an edit or a list by the static just before it in this order, so each has one
// there: a static is no tab stop and leaves Tab as it is. The list has no label on the form; its
// label has no size, so it names the list and shows nothing.
void TMainRemote::createControls()
{
    namespace id = ControlId;
    btnCauta = place(L"BUTTON", L"&Cauta", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, id::btnCauta,
        { 312, 12, 83, 25 }, m_windowFont);
    DescCheck = place(L"BUTTON", L"Cautare si in descrieri", BS_AUTOCHECKBOX | WS_TABSTOP, 0,
        id::DescCheck, { 18, 48, 177, 17 }, m_bold13);
    place(
        L"STATIC", L"Programe gasite", SS_LEFT, 0, id::lblListaProg, { 8, 92, 0, 0 }, m_windowFont);
    HWND list = place(L"LISTBOX", L"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
        WS_EX_CLIENTEDGE, id::ListaProg, { 8, 92, 381, 251 }, m_windowFont);
    SendMessageW(list, LB_SETITEMHEIGHT, 0, 13);
    btnSortare = place(L"BUTTON", L"&Sortare", BS_PUSHBUTTON | WS_TABSTOP, 0, id::btnSortare,
        { 216, 48, 83, 25 }, m_windowFont);
    btnIesire = place(L"BUTTON", L"&Iesire", BS_PUSHBUTTON | WS_TABSTOP, 0, id::btnIesire,
        { 312, 48, 83, 25 }, m_windowFont);
    lblCauta = place(L"STATIC", L"Cautare", SS_LEFT, 0, id::lblCauta, { 8, 16, 55, 16 }, m_bold13);
    TextCaut = place(L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, id::TextCaut,
        { 68, 12, 227, 24 }, m_regular13);

    lblCD = place(L"STATIC", L"CD:", SS_LEFT, 0, id::lblCD, { 8, 352, 26, 16 }, m_bold13);
    txtCD = place(L"STATIC", L"", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, id::txtCD, { 40, 352, 3, 13 },
        m_windowFont);
    NumarCD = place(L"STATIC", L"", SS_SUNKEN, 0, id::NumarCD, { 38, 350, 99, 19 }, m_windowFont);
    txtDescriere = place(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, id::txtDescriere,
        { 14, 374, 376, 65 }, m_windowFont);

    ListaProg = std::make_unique<ListBox>(list, m_results);
    m_cdLabel = std::make_unique<Label>(txtCD, Label::Width::FollowsText);
    m_descriptionLabel = std::make_unique<Label>(txtDescriere, Label::Width::Fixed);
}

void TMainRemote::processMessage(MSG& message)
{
    // Enter with Shift or Ctrl presses nothing; the dialog keys would take it for plain Enter.
    if (isModifiedEnter(message))
        return;
    if (const auto keyTime = ListaProg->typedCharacterTime(message)) {
        // Through the window's procedure, where every event handler runs.
        SendMessageW(handle(), CharTyped, message.wParam, static_cast<LPARAM>(*keyTime));
        return;
    }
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
    case CharTyped:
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
    const TypedText typed = TypedTextOf(searchText());
    m_results.search(m_files, m_catalogPath,
        catalogue::SearchTextFrom(typed.utf8, typed.windows1250),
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
