// The real remote.exe, started as its own process and driven from outside: window messages for
// what the mouse does, keys posted to the focused control or sent through the input queue.
#include "controlids.h"
#include "remoteprocess.h"
#include "win32/utf16.h"
#include "windowcases.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

// A shared case shows in a failure by its name.
namespace windowcases {
void PrintTo(const KeyCase& test, std::ostream* out)
{
    *out << test.name;
}
void PrintTo(const SearchCase& test, std::ostream* out)
{
    *out << test.name;
}
}

namespace {

namespace id = winshell::ControlId;
using Names = std::vector<std::wstring>;

using windowcases::kCatalogue;

Names toWide(const std::vector<std::string>& names)
{
    Names wide;
    for (const std::string& name : names)
        wide.push_back(platform::Utf16(name));
    return wide;
}

const Names kEditNames = toWide(windowcases::kEditNames);
const Names kEditSorted = toWide(windowcases::kEditSorted);

std::wstring titleOf(HWND window)
{
    wchar_t text[256] {};
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] {};
    GetClassNameW(window, name, 64);
    return name;
}

LONG styleOf(HWND window)
{
    return GetWindowLongW(window, GWL_STYLE);
}

POINT centreOf(const RECT& rect)
{
    return { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
}

// The controls as designed at 96 pixels per inch, and the design's fonts.
struct Control
{
    int id;
    const wchar_t* kind;
    const wchar_t* caption;
    RECT place; // left, top, right, bottom
    int fontHeight;
    bool bold;
};
const Control kControls[] = {
    { id::lblCauta, L"Static", L"Cautare", { 8, 16, 63, 32 }, 13, true },
    { id::TextCaut, L"Edit", L"", { 68, 12, 295, 36 }, 13, false },
    { id::btnCauta, L"Button", L"&Cauta", { 312, 12, 395, 37 }, 11, false },
    { id::DescCheck, L"Button", L"Cautare si in descrieri", { 18, 48, 195, 65 }, 13, true },
    { id::btnSortare, L"Button", L"&Sortare", { 216, 48, 299, 73 }, 11, false },
    { id::btnIesire, L"Button", L"&Iesire", { 312, 48, 395, 73 }, 11, false },
    { id::ListaProg, L"ListBox", L"", { 8, 92, 389, 343 }, 11, false },
    { id::lblCD, L"Static", L"CD:", { 8, 352, 34, 368 }, 13, true },
    { id::NumarCD, L"Static", L"", { 38, 350, 137, 369 }, 11, false },
    { id::txtCD, L"Static", L"", { 40, 352, 43, 365 }, 11, false },
    { id::txtDescriere, L"Static", L"", { 14, 374, 390, 439 }, 11, false },
    { id::lblListaProg, L"Static", L"Programe gasite", { 8, 92, 8, 92 }, 11, false },
};
constexpr SIZE kClient { 399, 450 };

const Control& designOf(int id)
{
    return *std::find_if(std::begin(kControls), std::end(kControls),
        [id](const Control& control) { return control.id == id; });
}
constexpr POINT kPosition { 305, 120 };

}

// A colour for inactive borders that nothing else on the screen has, for the test's own Wine
// session only; the old one comes back afterwards.
class DistinctInactiveBorder
{
public:
    static constexpr COLORREF Colour = RGB(10, 200, 30);
    DistinctInactiveBorder()
    {
        const INT element = COLOR_INACTIVEBORDER;
        SetSysColors(1, &element, &Colour);
    }
    ~DistinctInactiveBorder()
    {
        const INT element = COLOR_INACTIVEBORDER;
        SetSysColors(1, &element, &m_old);
    }
    DistinctInactiveBorder(const DistinctInactiveBorder&) = delete;
    DistinctInactiveBorder& operator=(const DistinctInactiveBorder&) = delete;

private:
    COLORREF m_old = GetSysColor(COLOR_INACTIVEBORDER);
};

TEST(MainWindow, LooksAsDesigned)
{
    const DistinctInactiveBorder colour;
    RemoteProcess remote(kCatalogue);
    const HWND window = remote.window();
    EXPECT_EQ(classOf(window), L"KORVEX Remote");
    EXPECT_EQ(titleOf(window), L"KORVEX Remote");

    // The place and size, at every density: DrawnAtEveryDensity.
    const LONG style = styleOf(window);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the border must not resize";
    // Between the controls the window shows the colour of inactive borders.
    const HDC screen = GetDC(window);
    EXPECT_EQ(GetPixel(screen, 200, 84), DistinctInactiveBorder::Colour);
    ReleaseDC(window, screen);

    // The taskbar button belongs to the window that owns this one and carries the title.
    const HWND taskbar = GetWindow(window, GW_OWNER);
    ASSERT_TRUE(taskbar);
    EXPECT_EQ(titleOf(taskbar), L"remote");
    EXPECT_TRUE(IsWindowVisible(taskbar));
    EXPECT_FALSE(GetWindow(taskbar, GW_OWNER));
    EXPECT_FALSE(GetWindowLongW(taskbar, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);

    for (const Control& expected : kControls) {
        SCOPED_TRACE(testing::Message() << "control " << expected.id);
        const HWND control = remote.control(expected.id);
        ASSERT_TRUE(control);
        EXPECT_EQ(_wcsicmp(classOf(control).c_str(), expected.kind), 0) << classOf(control).c_str();
        EXPECT_EQ(remote.text(expected.id), expected.caption);
    }
    EXPECT_EQ(styleOf(remote.control(id::btnCauta)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageW(remote.control(id::DescCheck), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    const LONG list = styleOf(remote.control(id::ListaProg));
    EXPECT_TRUE(list & LBS_NOTIFY);
    EXPECT_FALSE(list & LBS_SORT) << "the list must keep the order rows are added in";
    EXPECT_FALSE(list & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
    EXPECT_EQ(styleOf(remote.control(id::txtDescriere)) & SS_TYPEMASK, SS_LEFT) << "word wrap";
    EXPECT_TRUE(styleOf(remote.control(id::txtDescriere)) & SS_NOPREFIX);
    EXPECT_EQ(styleOf(remote.control(id::txtCD)) & SS_TYPEMASK, SS_LEFTNOWORDWRAP);

    // The edit has the keyboard first; Tab goes round the controls in their designed order.
    EXPECT_EQ(remote.focus(), remote.control(id::TextCaut));
    for (int next : { id::btnCauta, id::DescCheck, id::ListaProg, id::btnSortare, id::btnIesire,
             id::TextCaut }) {
        remote.press(VK_TAB);
        EXPECT_EQ(remote.focus(), remote.control(next)) << "expected control " << next;
    }
}

namespace {

// The name a screen reader gives a control: its own text, or for an edit or a list, which show
// none, the text of the static found going back through the window order, the search ending at
// a control that starts a group of tab stops.
std::wstring accessibleName(HWND control)
{
    const std::wstring kind = classOf(control);
    if (_wcsicmp(kind.c_str(), L"Edit") != 0 && _wcsicmp(kind.c_str(), L"ListBox") != 0)
        return titleOf(control);
    for (HWND before = GetWindow(control, GW_HWNDPREV); before;
         before = GetWindow(before, GW_HWNDPREV)) {
        if (_wcsicmp(classOf(before).c_str(), L"Static") == 0)
            return titleOf(before);
        if ((styleOf(before) & (WS_GROUP | WS_TABSTOP)) == (WS_GROUP | WS_TABSTOP))
            break;
    }
    return L"";
}

}

TEST(MainWindow, ControlsAreNamedForScreenReaders)
{
    RemoteProcess remote(kCatalogue);
    const struct
    {
        int id;
        const wchar_t* name;
    } names[] = {
        { id::TextCaut, L"Cautare" },
        { id::ListaProg, L"Programe gasite" },
        { id::btnCauta, L"&Cauta" },
        { id::DescCheck, L"Cautare si in descrieri" },
        { id::btnSortare, L"&Sortare" },
        { id::btnIesire, L"&Iesire" },
        { id::lblCD, L"CD:" },
    };
    for (const auto& expected : names)
        EXPECT_EQ(accessibleName(remote.control(expected.id)), expected.name)
            << "control " << expected.id;
    // The labels are just before what they name, and no tab stops.
    EXPECT_EQ(GetWindow(remote.control(id::TextCaut), GW_HWNDPREV), remote.control(id::lblCauta));
    EXPECT_EQ(
        GetWindow(remote.control(id::ListaProg), GW_HWNDPREV), remote.control(id::lblListaProg));
    for (int label : { id::lblCauta, id::lblListaProg })
        EXPECT_FALSE(styleOf(remote.control(label)) & WS_TABSTOP);

    // The details read their own text.
    remote.search(L"edit");
    remote.selectRow(1);
    EXPECT_EQ(accessibleName(remote.control(id::txtCD)), L"Decembrie 1999");
    EXPECT_EQ(accessibleName(remote.control(id::txtDescriere)), L"Arata imagini");
}

// Wine takes the screen's density from the user's LogPixels when a program starts. Set in the
// test's own Wine prefix for one test, and put back afterwards.
class ScreenDensity
{
public:
    explicit ScreenDensity(DWORD dpi)
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS,
            nullptr, &m_key, nullptr);
        DWORD size = sizeof m_old;
        m_hadOld = RegQueryValueExW(m_key, L"LogPixels", nullptr, nullptr,
                       reinterpret_cast<BYTE*>(&m_old), &size)
            == ERROR_SUCCESS;
        set(dpi);
    }
    ~ScreenDensity()
    {
        if (m_hadOld)
            set(m_old);
        else
            RegDeleteValueW(m_key, L"LogPixels");
        RegCloseKey(m_key);
    }
    ScreenDensity(const ScreenDensity&) = delete;
    ScreenDensity& operator=(const ScreenDensity&) = delete;

private:
    void set(DWORD dpi)
    {
        RegSetValueExW(
            m_key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    }

    HKEY m_key = nullptr;
    DWORD m_old = 0;
    bool m_hadOld = false;
};

namespace {

int scaled(int pixels, int dpi)
{
    return MulDiv(pixels, dpi, 96);
}

// Edges are scaled, so that controls that meet in the design meet at every density.
RECT scaled(const RECT& design, int dpi)
{
    return { scaled(design.left, dpi), scaled(design.top, dpi), scaled(design.right, dpi),
        scaled(design.bottom, dpi) };
}

// Text drawn in this process in the font a control is designed with, at a density.
class DesignText
{
public:
    DesignText(const Control& control, int dpi)
        : m_font(CreateFontW(-scaled(control.fontHeight, dpi), 0, 0, 0,
            control.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
            L"MS Sans Serif"))
    {
        m_previous = SelectObject(m_dc, m_font);
    }
    ~DesignText()
    {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }
    DesignText(const DesignText&) = delete;
    DesignText& operator=(const DesignText&) = delete;

    // The extent of a caption as a control draws it ("&" marks the next letter).
    SIZE extent(const std::wstring& text) const
    {
        RECT bounds {};
        DrawTextW(m_dc, text.c_str(), -1, &bounds, DT_CALCRECT | DT_SINGLELINE);
        return { bounds.right, bounds.bottom };
    }
    int lineHeight() const
    {
        TEXTMETRICW metrics {};
        GetTextMetricsW(m_dc, &metrics);
        return metrics.tmHeight;
    }
    // How many columns the text's ink spans, drawn black on white.
    int inkWidth(const std::wstring& text) const
    {
        const SIZE size = extent(text);
        const HDC dc = CreateCompatibleDC(m_dc);
        const HDC screen = GetDC(nullptr);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx + 8, size.cy + 8);
        ReleaseDC(nullptr, screen);
        const HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
        const HGDIOBJ previousFont = SelectObject(dc, m_font);
        RECT all { 0, 0, size.cx + 8, size.cy + 8 };
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT place { 4, 4, size.cx + 4, size.cy + 4 };
        DrawTextW(dc, text.c_str(), -1, &place, DT_SINGLELINE);
        const int width = inkColumns(dc, all);
        SelectObject(dc, previousFont);
        SelectObject(dc, previousBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return width;
    }

    // Columns of dark pixels (text, not a light background) within area of a device context.
    static int inkColumns(HDC dc, const RECT& area)
    {
        int first = -1;
        int last = -1;
        for (int x = area.left; x < area.right; ++x)
            for (int y = area.top; y < area.bottom; ++y) {
                const COLORREF colour = GetPixel(dc, x, y);
                if (GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 96) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        return first < 0 ? 0 : last - first + 1;
    }

private:
    HDC m_dc = CreateCompatibleDC(nullptr);
    HFONT m_font;
    HGDIOBJ m_previous = nullptr;
};

// The ink width of what a control shows on the screen, inside an inset that leaves out its
// border.
int shownInkWidth(HWND control, int inset)
{
    RECT place {};
    GetClientRect(control, &place);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&place), 2);
    const SIZE size { place.right - place.left, place.bottom - place.top };
    const HDC screen = GetDC(nullptr);
    const HDC copy = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    const HGDIOBJ previous = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, size.cx, size.cy, screen, place.left, place.top, SRCCOPY);
    const int width
        = DesignText::inkColumns(copy, { inset, inset, size.cx - inset, size.cy - inset });
    SelectObject(copy, previous);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return width;
}

// The window and every control are their design scaled to dpi, each text fits its control and
// is drawn in the design's font at that density.
void expectLaidOutAt(const RemoteProcess& remote, int dpi)
{
    RECT client {};
    GetClientRect(remote.window(), &client);
    EXPECT_EQ(client.right, scaled(kClient.cx, dpi));
    EXPECT_EQ(client.bottom, scaled(kClient.cy, dpi));
    for (const Control& expected : kControls) {
        SCOPED_TRACE(testing::Message() << "control " << expected.id);
        const RECT place = remote.placeOf(expected.id);
        const RECT want = scaled(expected.place, dpi);
        EXPECT_EQ(place.left, want.left);
        EXPECT_EQ(place.top, want.top);
        if (expected.id != id::txtCD) { // it follows its text
            EXPECT_EQ(place.right, want.right);
            EXPECT_EQ(place.bottom, want.bottom);
        }
        // The list's label has no size: it is read, never drawn.
        const std::wstring text = remote.text(expected.id);
        if (text.empty() || expected.id == id::lblListaProg)
            continue;
        const DesignText design(expected, dpi);
        const SIZE size { place.right - place.left, place.bottom - place.top };
        const SIZE extent = design.extent(text);
        const bool checkBox = expected.id == id::DescCheck;
        const bool pushButton = !checkBox && std::wstring(expected.kind) == L"Button";
        // Room for the check box's box, and for a button's border.
        const int beside = checkBox ? scaled(16, dpi) : pushButton ? scaled(6, dpi) : 0;
        EXPECT_LE(extent.cx + beside, size.cx) << "the text is wider than its control";
        EXPECT_LE(extent.cy, size.cy) << "the text is higher than its control";
        // The box of the check box is drawn beside its text, a button's border around it.
        if (!checkBox) {
            EXPECT_NEAR(shownInkWidth(remote.control(expected.id), pushButton ? scaled(4, dpi) : 0),
                design.inkWidth(text), 1)
                << "drawn in another font";
        }
    }
    RECT editClient {};
    GetClientRect(remote.control(id::TextCaut), &editClient);
    EXPECT_LE(DesignText(designOf(id::TextCaut), dpi).lineHeight(), editClient.bottom);
    EXPECT_EQ(SendMessageW(remote.control(id::ListaProg), LB_GETITEMHEIGHT, 0, 0), scaled(13, dpi));
}

}

class DrawnAtEveryDensity : public testing::TestWithParam<int>
{
};

TEST_P(DrawnAtEveryDensity, ScaledFromTheDesign)
{
    const int dpi = GetParam();
    const ScreenDensity density(static_cast<DWORD>(dpi));
    RemoteProcess remote(kCatalogue);
    // On a screen of 1920 by 1080 (see CMakeLists.txt), where the frame at 192 dpi runs off the
    // bottom from its designed place, and of 1366 by 768 at 144 dpi: the whole frame lies on the
    // work area, and along each axis where the designed place fits, it is there.
    RECT frame {};
    GetWindowRect(remote.window(), &frame);
    MONITORINFO screen {};
    screen.cbSize = sizeof screen;
    GetMonitorInfoW(MonitorFromWindow(remote.window(), MONITOR_DEFAULTTONEAREST), &screen);
    const RECT& area = screen.rcWork;
    EXPECT_GE(frame.left, area.left);
    EXPECT_GE(frame.top, area.top);
    EXPECT_LE(frame.right, area.right);
    EXPECT_LE(frame.bottom, area.bottom);
    const POINT designed { scaled(kPosition.x, dpi), scaled(kPosition.y, dpi) };
    if (designed.x + frame.right - frame.left <= area.right) {
        EXPECT_EQ(frame.left, designed.x);
    }
    if (designed.y + frame.bottom - frame.top <= area.bottom) {
        EXPECT_EQ(frame.top, designed.y);
    }
    expectLaidOutAt(remote, dpi);

    // Texts of the catalogue: the CD label is as wide as its text, within its frame.
    remote.search(L"edit");
    remote.selectRow(1);
    const RECT cd = remote.placeOf(id::txtCD);
    const DesignText cdFont(designOf(id::txtCD), dpi);
    EXPECT_EQ(cd.right - cd.left, cdFont.extent(L"Decembrie 1999").cx);
    EXPECT_LE(cd.right, remote.placeOf(id::NumarCD).right);
    EXPECT_EQ(cd.bottom - cd.top, scaled(13, dpi));
    remote.setText(id::TextCaut, L"Cautare");
    remote.tabTo(id::ListaProg); // no caret beside the text
    EXPECT_NEAR(shownInkWidth(remote.control(id::TextCaut), 1),
        DesignText(designOf(id::TextCaut), dpi).inkWidth(L"Cautare"), 1)
        << "the edit's text is drawn in another font";
}

INSTANTIATE_TEST_SUITE_P(MainWindow, DrawnAtEveryDensity, testing::Values(96, 120, 144, 192),
    [](const testing::TestParamInfo<int>& row) { return std::to_string(row.param) + "dpi"; });

// Moved to a screen of another density, the window goes where Windows suggests and lays itself
// out anew. WM_DPICHANGED carries the suggested rectangle in the program's own memory.
TEST(MainWindow, FollowsAChangeOfDensity)
{
    RemoteProcess remote(kCatalogue);
    remote.search(L"edit");
    remote.selectRow(1);
    const HANDLE process = remote.processHandle();
    void* place = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    ASSERT_TRUE(place);
    for (const int dpi : { 144, 120, 96 }) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        const RECT suggested { 100 + dpi, 50, 100 + dpi + scaled(410, dpi), 50 + scaled(480, dpi) };
        WriteProcessMemory(process, place, &suggested, sizeof suggested, nullptr);
        SendMessageW(
            remote.window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(place));
        remote.settle();
        RECT frame {};
        GetWindowRect(remote.window(), &frame);
        EXPECT_EQ(frame.left, suggested.left);
        EXPECT_EQ(frame.top, suggested.top);
        expectLaidOutAt(remote, dpi);
        const RECT cd = remote.placeOf(id::txtCD);
        EXPECT_EQ(
            cd.right - cd.left, DesignText(designOf(id::txtCD), dpi).extent(L"Decembrie 1999").cx);
    }
    VirtualFreeEx(process, place, 0, MEM_RELEASE);
}

TEST(MainWindow, SearchShowsDetailsAndSorts)
{
    RemoteProcess remote(kCatalogue);
    remote.typeInto(id::TextCaut, L"edit");
    remote.press(VK_RETURN);
    EXPECT_EQ(remote.rows(), kEditNames);
    EXPECT_EQ(remote.selectedRow(), LB_ERR);
    EXPECT_FALSE(remote.messageBoxIsUp());

    remote.selectRow(1);
    EXPECT_EQ(remote.text(id::txtCD), L"Decembrie 1999");
    EXPECT_EQ(remote.text(id::txtDescriere), L"Arata imagini");
    // The CD label is as wide as its text, inside its frame.
    const RECT decembrie = remote.placeOf(id::txtCD);
    EXPECT_GT(decembrie.right - decembrie.left, 30);
    EXPECT_LE(decembrie.right, remote.placeOf(id::NumarCD).right);
    EXPECT_EQ(decembrie.bottom - decembrie.top, 13);
    remote.selectRow(2);
    EXPECT_EQ(remote.text(id::txtCD), L"Mai 2000");
    EXPECT_LT(remote.placeOf(id::txtCD).right, decembrie.right);

    // Choosing the selected row again shows it again.
    remote.setText(id::txtCD, L"");
    remote.selectRow(2);
    EXPECT_EQ(remote.text(id::txtCD), L"Mai 2000");

    // A new search empties the details and selects nothing.
    remote.search(L"view");
    EXPECT_EQ(remote.rows(), Names { L"Viewer" });
    EXPECT_EQ(remote.text(id::txtCD), L"");
    EXPECT_EQ(remote.text(id::txtDescriere), L"");
    EXPECT_EQ(remote.selectedRow(), LB_ERR);

    remote.search(L"edit");
    remote.selectRow(4);
    remote.click(id::btnSortare);
    EXPECT_EQ(remote.rows(), kEditSorted);
    EXPECT_EQ(remote.selectedRow(), LB_ERR);
    // The details stay until another row is chosen, which then shows its own.
    EXPECT_EQ(remote.text(id::txtCD), L"Iulie 2002");
    remote.selectRow(3);
    EXPECT_EQ(remote.text(id::txtDescriere), L"Arata imagini");
    EXPECT_EQ(remote.text(id::txtCD), L"Decembrie 1999");
    remote.click(id::btnSortare);
    EXPECT_EQ(remote.rows(), kEditSorted);
}

class TypedTextFindsWhatTheRowsShow : public testing::TestWithParam<windowcases::SearchCase>
{
};

TEST_P(TypedTextFindsWhatTheRowsShow, Rows)
{
    const windowcases::SearchCase& test = GetParam();
    RemoteProcess remote(test.catalogue);
    remote.search(platform::Utf16(test.typed), test.inDescriptions);
    const Names expected = toWide(test.names);
    EXPECT_EQ(remote.rows(), expected);
    if (expected.empty()) {
        const auto box = remote.waitForMessageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, L"Textul cautat nu a fost gasit!!");
        remote.press(VK_RETURN);
        return;
    }
    EXPECT_FALSE(remote.messageBoxIsUp());
    if (test.firstDescription) {
        remote.selectRow(0);
        EXPECT_EQ(remote.text(id::txtDescriere), platform::Utf16(test.firstDescription));
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, TypedTextFindsWhatTheRowsShow,
    testing::ValuesIn(windowcases::searchCases()),
    [](const testing::TestParamInfo<windowcases::SearchCase>& row) {
    return windowcases::identifier(row.param.name);
});

// A static control takes the letter after an "&" in its text for an accelerator unless told not
// to: a description showing one leaves Alt+C to Cauta.
TEST(MainWindow, AnAmpersandInADescriptionTakesNoAccelerator)
{
    RemoteProcess remote(kCatalogue);
    remote.search(L"jerry");
    remote.selectRow(0);
    EXPECT_EQ(remote.text(id::txtDescriere), L"Desene &cu pisici");
    remote.setText(id::TextCaut, L"view");
    remote.pressWithAlt('c');
    EXPECT_EQ(remote.rows(), Names { L"Viewer" });
}

// The maker's key, there while the test runs, so that the program records its folder.
class MakerKey
{
public:
    static constexpr wchar_t Path[] = L"Software\\Pellandor";
    MakerKey()
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(
                HKEY_LOCAL_MACHINE, Path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
            == ERROR_SUCCESS)
            RegCloseKey(key);
    }
    ~MakerKey() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, Path); }
    MakerKey(const MakerKey&) = delete;
    MakerKey& operator=(const MakerKey&) = delete;

    // Read through the wide call, its terminating zero included.
    std::wstring installPath() const
    {
        std::wstring data(4096, L'\0');
        DWORD size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        if (RegGetValueW(HKEY_LOCAL_MACHINE, Path, L"Install Path", RRF_RT_REG_SZ, nullptr,
                data.data(), &size)
            != ERROR_SUCCESS)
            return L"(none)";
        data.resize(size / sizeof(wchar_t));
        return data;
    }
};

// A folder named in letters of no ANSI code page, and a program named so too: the catalogue is
// found and searched, the folder recorded as it is, and the title shows every letter.
TEST(MainWindow, WorksFromAFolderOfAnyLetters)
{
    const MakerKey makerKey;
    RemoteProcess remote(
        kCatalogue, SW_SHOWNORMAL, "Users/Ștefan Țară/Προγράμματα/リモート/ȘTIRI.exe");
    remote.search(L"edit");
    EXPECT_EQ(remote.rows(), kEditNames);
    EXPECT_EQ(makerKey.installPath(), platform::Utf16(remote.folder()) + L'\0');
    EXPECT_EQ(titleOf(GetWindow(remote.window(), GW_OWNER)), L"Știri") << "the taskbar button";

    remote.search(L"");
    const auto box = remote.waitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, L"Știri");
    remote.press(VK_RETURN);
}

namespace {

int controlIdOf(windowcases::Control control)
{
    using windowcases::Control;
    switch (control) {
    case Control::Edit:
        return id::TextCaut;
    case Control::CheckBox:
        return id::DescCheck;
    case Control::List:
        return id::ListaProg;
    case Control::Cauta:
        return id::btnCauta;
    case Control::Sortare:
        return id::btnSortare;
    case Control::Iesire:
        return id::btnIesire;
    }
    return 0;
}

WORD virtualKeyOf(const windowcases::KeyCase& test)
{
    using windowcases::Key;
    switch (test.key) {
    case Key::Enter:
    case Key::KeypadEnter:
        return VK_RETURN;
    case Key::Escape:
        return VK_ESCAPE;
    case Key::F1:
        return VK_F1;
    case Key::Letter:
    case Key::Character:
        break;
    }
    return static_cast<WORD>(test.letter - 'a' + 'A');
}

// Shift and Ctrl are read from the keyboard's state, so keys with them go through the input
// queue, which the program comes to after the messages posted to it: a Tab typed after them
// shows when they have been handled, for a case that otherwise shows nothing.
void pressThroughTheInputQueue(const RemoteProcess& remote, const windowcases::KeyCase& test)
{
    std::vector<WORD> modifiers;
    if (test.modifiers & windowcases::Shift)
        modifiers.push_back(VK_SHIFT);
    if (test.modifiers & windowcases::Ctrl)
        modifiers.push_back(VK_CONTROL);
    std::vector<RemoteProcess::Key> keys;
    for (const WORD modifier : modifiers)
        keys.push_back({ modifier, true });
    keys.push_back({ virtualKeyOf(test), true });
    keys.push_back({ virtualKeyOf(test), false });
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        keys.push_back({ *modifier, false });
    SetForegroundWindow(remote.window());
    remote.sendKeys(keys);
    if (test.outcome != windowcases::Outcome::Nothing)
        return;
    const HWND focused = remote.control(controlIdOf(test.focus));
    remote.sendKeys({ { VK_TAB, true }, { VK_TAB, false } });
    EXPECT_TRUE(Eventually([&] { return remote.focus() != focused; }))
        << "the keys were not handled";
}

}

class KeysPressTheRightButton : public testing::TestWithParam<windowcases::KeyCase>
{
};

TEST_P(KeysPressTheRightButton, Outcome)
{
    using windowcases::Key;
    using windowcases::Outcome;
    const windowcases::KeyCase& test = GetParam();
    RemoteProcess remote(kCatalogue);
    remote.search(L"edit");
    remote.setText(id::TextCaut, L"view"); // a search from here would list "Viewer" alone
    // The caret after the text, as typing it would leave it.
    SendMessageW(remote.control(id::TextCaut), EM_SETSEL, 4, 4);
    const int focus = controlIdOf(test.focus);
    remote.tabTo(focus);
    if (test.key == Key::Character)
        remote.typeInto(focus, std::wstring(1, static_cast<wchar_t>(test.letter)));
    else if (test.modifiers & windowcases::Alt)
        remote.pressWithAlt(test.letter);
    else if (test.modifiers)
        pressThroughTheInputQueue(remote, test);
    else
        remote.press(virtualKeyOf(test), test.key == Key::KeypadEnter);

    if (test.outcome == Outcome::Exit) {
        EXPECT_EQ(remote.waitForExit(), 0u);
        return;
    }
    const Names expected = test.outcome == Outcome::Search ? Names { L"Viewer" }
        : test.outcome == Outcome::Sort                    ? kEditSorted
                                                           : kEditNames;
    std::wstring text = L"view";
    if (test.outcome == Outcome::Typed)
        text += static_cast<wchar_t>(windowcases::typedCharacter(test));
    // Keys through the input queue may still be on their way.
    Eventually([&] { return remote.rows() == expected && remote.text(id::TextCaut) == text; });
    EXPECT_TRUE(IsWindowVisible(remote.window()));
    EXPECT_EQ(remote.rows(), expected);
    EXPECT_EQ(remote.text(id::TextCaut), text);
    EXPECT_FALSE(remote.messageBoxIsUp());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, KeysPressTheRightButton,
    testing::ValuesIn(windowcases::keyCases()),
    [](const testing::TestParamInfo<windowcases::KeyCase>& row) {
    return windowcases::identifier(row.param.name);
});

// As on a dialog form: the focused push button is the default one, drawn so and pressed by
// Enter, however the focus came to it; elsewhere the search button is.
TEST(MainWindow, TheFocusedButtonIsTheDefaultOne)
{
    RemoteProcess remote(kCatalogue);
    auto isDefault = [&](int button) {
        return (GetWindowLongW(remote.control(button), GWL_STYLE) & BS_TYPEMASK)
            == BS_DEFPUSHBUTTON;
    };
    remote.search(L"edit");
    remote.setText(id::TextCaut, L"view");
    remote.pressWithAlt('s'); // the accelerator presses the button and gives it the focus
    EXPECT_EQ(remote.focus(), remote.control(id::btnSortare));
    EXPECT_TRUE(isDefault(id::btnSortare));
    EXPECT_FALSE(isDefault(id::btnCauta));
    remote.press(VK_RETURN);
    EXPECT_EQ(remote.rows(), kEditSorted) << "Enter must press Sortare again, not search";

    remote.tabTo(id::btnIesire);
    EXPECT_TRUE(isDefault(id::btnIesire));
    EXPECT_FALSE(isDefault(id::btnSortare));
    remote.tabTo(id::TextCaut);
    EXPECT_TRUE(isDefault(id::btnCauta));
    EXPECT_FALSE(isDefault(id::btnIesire));
}

TEST(MainWindow, TypeAheadFindsTheFirstNameFromTheTop)
{
    RemoteProcess remote(kCatalogue);
    remote.search(L"edit");
    for (const windowcases::TypeAheadStep& step : windowcases::typeAheadSteps()) {
        const std::wstring typed = platform::Utf16(step.typed);
        SCOPED_TRACE(typed == L"\b" ? "Backspace" : step.typed);
        if (step.clearedFirst)
            remote.setText(id::txtCD, L"");
        if (step.afresh)
            Sleep(600); // longer than the type-ahead interval
        remote.typeInto(id::ListaProg, typed);
        EXPECT_EQ(remote.selectedRow(), static_cast<int>(step.row));
        if (step.cd) {
            EXPECT_EQ(remote.text(id::txtCD), platform::Utf16(step.cd));
        }
        if (step.description) {
            EXPECT_EQ(remote.text(id::txtDescriere), platform::Utf16(step.description));
        }
    }
}

// Keys are timed when they were typed, not when the program came to them: keys typed while it
// was busy arrive together, keys typed together may arrive apart.
TEST(MainWindow, TypeAheadTimesEachKeyWhenItWasTyped)
{
    RemoteProcess remote(kCatalogue);
    remote.search(L"edit");
    remote.tabTo(id::ListaProg);
    SetForegroundWindow(remote.window());
    auto typed = [](WORD key, DWORD time) {
        return std::vector<RemoteProcess::Key> { { key, true, time }, { key, false, time } };
    };
    auto both
        = [](std::vector<RemoteProcess::Key> first, const std::vector<RemoteProcess::Key>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };

    const DWORD start = GetTickCount();
    remote.sendKeys(both(typed('A', start - 2000), typed('B', start - 1400)));
    EXPECT_TRUE(Eventually([&] { return remote.selectedRow() == 1; }))
        << "\"b\" typed 600 ms after \"a\" starts afresh: \"beta edit\"";

    const DWORD now = GetTickCount();
    remote.sendKeys(typed('A', now));
    ASSERT_TRUE(Eventually([&] { return remote.selectedRow() == 2; })); // "alpha edit"
    Sleep(700);
    remote.sendKeys(both(typed('L', now + 100), typed('F', now + 200)));
    EXPECT_TRUE(Eventually([&] { return remote.selectedRow() == 3; }))
        << "\"alf\" typed within 200 ms: \"Alfa Edit\"";
    EXPECT_EQ(remote.text(id::txtDescriere), L"Program vechi");
}

namespace {

// The edit names, then enough more for a scroll bar.
std::string scrolledCatalogue()
{
    std::string catalogue = kCatalogue;
    for (int i = 0; i < 40; ++i)
        catalogue += line("02/2005", "zedit " + std::to_string(i), "Mai multe");
    return catalogue;
}

void mouseButton(DWORD flags)
{
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

HWND captureOf(const RemoteProcess& remote)
{
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(remote.window(), nullptr), &info);
    return info.hwndCapture;
}

}

// While the scroll bar's thumb is held, Windows runs a loop of its own, which passes the keys
// typed into the list on to it. They are type-ahead's there too: "alf" finds "Alfa Edit", where
// the list's own search by first letter would stop at "alpha edit".
TEST(MainWindow, KeysTypedWhileTheScrollBarIsDraggedGoToTypeAhead)
{
    RemoteProcess remote(scrolledCatalogue());
    remote.search(L"edit");
    ASSERT_EQ(remote.rows().size(), 45u);
    remote.tabTo(id::ListaProg);
    SetForegroundWindow(remote.window());
    const HWND list = remote.control(id::ListaProg);

    // The scroll bar is between the client area and the frame on the right; at the top of the
    // list its thumb comes right below the arrow.
    RECT frame {};
    RECT client {};
    GetWindowRect(list, &frame);
    GetClientRect(list, &client);
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const POINT thumb { (client.right + frame.right) / 2,
        client.top + GetSystemMetrics(SM_CYVSCROLL) + GetSystemMetrics(SM_CYVTHUMB) / 2 };
    ASSERT_EQ(SendMessageW(list, WM_NCHITTEST, 0, MAKELPARAM(thumb.x, thumb.y)), HTVSCROLL);
    SetCursorPos(thumb.x, thumb.y);
    mouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Eventually([&] { return captureOf(remote) == list; })) << "the thumb was not taken";

    const DWORD now = GetTickCount();
    remote.sendKeys({ { 'A', true, now }, { 'A', false, now }, { 'L', true, now + 50 },
        { 'L', false, now + 50 }, { 'F', true, now + 100 }, { 'F', false, now + 100 } });
    EXPECT_TRUE(Eventually([&] { return remote.selectedRow() == 3; }))
        << "row " << remote.selectedRow() << " selected";
    EXPECT_EQ(captureOf(remote), list) << "the drag ended before the keys came";
    EXPECT_EQ(remote.text(id::txtDescriere), L"Program vechi");

    mouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(Eventually([&] { return captureOf(remote) == nullptr; }));
    remote.settle();
    EXPECT_EQ(remote.selectedRow(), 3);
    EXPECT_FALSE(remote.messageBoxIsUp());
}

// A message box runs a loop of its own too. Characters already on their way to the list when it
// comes up (as an input method or a program typing for the user posts them) reach type-ahead
// from there, not the list's own search: "alf" again.
TEST(MainWindow, CharactersForTheListWhileABoxIsUpGoToTypeAhead)
{
    std::string catalogue = kCatalogue;
    for (int i = 0; i < 10001; ++i)
        catalogue += line("02/2005", "zedit " + std::to_string(i), "Mai multe");
    RemoteProcess remote(catalogue);
    remote.tabTo(id::TextCaut);
    remote.setText(id::TextCaut, L"edit");
    const HWND edit = remote.control(id::TextCaut);
    const HWND list = remote.control(id::ListaProg);
    // Enter, and before the program comes to it, "alf" for the list: the search fills the list
    // and says that it holds only the first 10001 rows, and the box's loop takes the rest.
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    for (const wchar_t character : std::wstring(L"alf"))
        PostMessageW(list, WM_CHAR, character, 1);
    const auto box = remote.waitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, L"Sunt afisate doar primele 10001 programe gasite. Restrangeti cautarea!");
    EXPECT_TRUE(Eventually([&] { return remote.selectedRow() == 3; }))
        << "row " << remote.selectedRow() << " selected";
    EXPECT_EQ(remote.text(id::txtDescriere), L"Program vechi");
    PostMessageW(box->window, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(box->window, WM_KEYUP, VK_RETURN, 3u << 30);
    EXPECT_TRUE(Eventually([&] { return !IsWindow(box->window); }));
    remote.settle();
    EXPECT_EQ(remote.selectedRow(), 3);
}

TEST(MainWindow, BackspaceOnAnEmptyListShowsNothing)
{
    RemoteProcess remote(kCatalogue);
    remote.tabTo(id::ListaProg);
    remote.typeInto(id::ListaProg, L"\b");
    EXPECT_EQ(remote.selectedRow(), LB_ERR);
    EXPECT_EQ(remote.text(id::txtCD), L"");
    EXPECT_FALSE(remote.messageBoxIsUp());
}

TEST(MainWindow, FirstArrowSelectsTheFocusedRow)
{
    RemoteProcess remote(kCatalogue);
    for (const windowcases::FirstArrowCase& test : windowcases::firstArrowCases()) {
        SCOPED_TRACE(test.searched);
        remote.search(platform::Utf16(test.searched));
        remote.tabTo(id::ListaProg);
        for (const windowcases::ListKeyStep& step : test.steps) {
            remote.press(step.key == windowcases::ListKey::Down ? VK_DOWN : VK_END);
            EXPECT_EQ(remote.selectedRow(), static_cast<int>(step.row));
            EXPECT_EQ(remote.text(id::txtCD), platform::Utf16(step.cd));
        }
    }
}

TEST(MainWindow, MissingCatalogueAndNothingFoundAreTold)
{
    const std::wstring missingText = L"Fisierul ce contine lista programelor nu a fost gasit!! "
                                     L"Reinstalati sau copiati fisierul <lista.dat> in directorul "
                                     L"de executie!";
    RemoteProcess missing(std::nullopt);
    for (WORD closeWith : { VK_RETURN, VK_ESCAPE }) { // the search repeats the message
        missing.click(id::btnCauta);
        const auto box = missing.waitForMessageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, L"Error");
        EXPECT_EQ(box->text, missingText);
        EXPECT_TRUE(box->hasIcon);
        EXPECT_EQ(box->buttons, Names { L"OK" });
        // Centred on the screen, not on the window.
        MONITORINFO screen {};
        screen.cbSize = sizeof screen;
        GetMonitorInfoW(MonitorFromWindow(box->window, MONITOR_DEFAULTTOPRIMARY), &screen);
        EXPECT_NEAR(centreOf(box->frame).x, centreOf(screen.rcWork).x, 2);
        EXPECT_NEAR(centreOf(box->frame).y, centreOf(screen.rcWork).y, 2);
        EXPECT_FALSE(IsWindowEnabled(missing.window())) << "the box is modal";

        missing.press(closeWith);
        EXPECT_TRUE(Eventually([&] { return !IsWindow(box->window); }));
        EXPECT_TRUE(missing.rows().empty());
        EXPECT_EQ(missing.text(id::txtCD), L"");
    }

    RemoteProcess notFound(kCatalogue);
    notFound.search(L"");
    const auto box = notFound.waitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, L"remote");
    EXPECT_EQ(box->text, L"Textul cautat nu a fost gasit!!");
    EXPECT_FALSE(box->hasIcon);
    EXPECT_EQ(box->buttons, Names { L"OK" });
    notFound.press(VK_RETURN);
    EXPECT_TRUE(Eventually([&] { return !IsWindow(box->window); }));
    EXPECT_EQ(notFound.focus(), notFound.control(id::TextCaut)) << "the keyboard comes back";
}

TEST(MainWindow, ReadErrorIsReportedAndTheProgramGoesOn)
{
    RemoteProcess remote(kCatalogue);
    // Another program writing the catalogue: Windows refuses to share it for reading.
    const HANDLE writer = CreateFileW(platform::Utf16(remote.catalogPath()).c_str(), GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    remote.search(L"edit");
    const auto box = remote.waitForMessageBox();
    CloseHandle(writer);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, L"remote");
    EXPECT_EQ(box->text, L"I/O error 32.");
    EXPECT_TRUE(box->hasIcon);
    EXPECT_EQ(box->buttons, Names { L"OK" });
    remote.press(VK_RETURN);
    ASSERT_TRUE(Eventually([&] { return !IsWindow(box->window); }));

    remote.search(L"edit");
    EXPECT_EQ(remote.rows(), kEditNames);
}

TEST(MainWindow, EveryWayOfClosingEndsWithExitCodeZero)
{
    struct Way
    {
        const char* name;
        void (*close)(const RemoteProcess&);
    };
    const Way ways[] = {
        { "Iesire", [](const RemoteProcess& r) { r.click(id::btnIesire); } },
        { "close box or Alt+F4",
            [](const RemoteProcess& r) { PostMessageW(r.window(), WM_SYSCOMMAND, SC_CLOSE, 0); } },
        { "taskbar button",
            [](const RemoteProcess&
                    r) { PostMessageW(GetWindow(r.window(), GW_OWNER), WM_SYSCOMMAND, SC_CLOSE, 0); } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        RemoteProcess remote(kCatalogue);
        way.close(remote);
        EXPECT_EQ(remote.waitForExit(), 0u);
    }
}

TEST(MainWindow, ShowsAsTheLauncherAsks)
{
    {
        RemoteProcess maximised(kCatalogue, SW_SHOWMAXIMIZED);
        EXPECT_TRUE(IsZoomed(maximised.window()));
    }
    RemoteProcess minimised(kCatalogue, SW_SHOWMINNOACTIVE);
    const HWND taskbar = GetWindow(minimised.window(), GW_OWNER);
    EXPECT_TRUE(IsIconic(taskbar));
    EXPECT_FALSE(IsWindowVisible(minimised.window()));

    PostMessageW(taskbar, WM_SYSCOMMAND, SC_RESTORE, 0);
    minimised.settle();
    EXPECT_TRUE(IsWindowVisible(minimised.window()));
    EXPECT_FALSE(IsIconic(taskbar));
    EXPECT_EQ(minimised.focus(), minimised.control(id::TextCaut));

    // The minimise box minimises the taskbar button, which hides the window with it.
    PostMessageW(minimised.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    minimised.settle();
    EXPECT_TRUE(IsIconic(taskbar));
    EXPECT_FALSE(IsWindowVisible(minimised.window()));
}

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_test PATH-OF-remote.exe\n");
        return 2;
    }
    // Under Wine a Unix path ("/work/.../remote.exe") is taken on the drive of the current
    // folder, which is where such paths are.
    wchar_t full[MAX_PATH] {};
    GetFullPathNameW(argv[1], MAX_PATH, full, nullptr);
    RemoteProcess::program() = full;
    // Coordinates and fonts as the screen has them, whatever its density.
    SetProcessDPIAware();
    return RUN_ALL_TESTS();
}
