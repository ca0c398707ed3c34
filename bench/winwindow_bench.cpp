// The Windows window's list under load, run under Wine: a search that fills the list to its
// 10001 rows, a sort of those rows and a search of 5000 rows, each from the click to the painted
// list, in turns with the same rows put into a bare list box of the same look, and into that list
// box subclassed in the two ways Windows offers, so that a seam's own cost can be read off.
//
//   winwindow_bench CATALOGUE [ROUNDS]
//
// CATALOGUE is a generated one (generate_catalogue); the two searches run on copies of it cut
// after the 10001st and the 5000th name holding the search text, so that neither shows a message.

#include "catalogentry.h"
#include "controlids.h"
#include "dialogs.h"
#include "files.h"
#include "font.h"
#include "korvexremote.h"
#include "matcher.h"
#include "recordingview.h"
#include "searchtext.h"
#include "tempdir.h"
#include "textcodec.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr char kText[] = "a";

struct Cut
{
    std::string catalogue;
    std::vector<std::string> names; // as the catalogue holds them
    std::vector<std::wstring> shownNames; // as the list shows them
};

// The lines of the catalogue up to the one holding the rows-th match of the search text.
Cut cutAfterMatches(const std::string& catalogue, std::size_t rows)
{
    const catalogue::Matcher matcher(catalogue::SearchText { kText }, false);
    Cut cut;
    std::size_t start = 0;
    while (cut.names.size() < rows && start < catalogue.size()) {
        std::size_t end = catalogue.find('\n', start);
        end = end == std::string::npos ? catalogue.size() : end + 1;
        const std::string_view line(catalogue.data() + start, end - start);
        const catalogue::TCatalogEntry entry = catalogue::ParseCatalogLine(line);
        if (matcher.matches(entry)) {
            cut.names.emplace_back(entry.Name);
            cut.shownNames.push_back(winshell::DisplayText(entry.Name));
        }
        start = end;
    }
    if (cut.names.size() < rows) {
        std::fprintf(stderr, "the catalogue has fewer than %zu names with \"%s\"\n", rows, kText);
        std::exit(1);
    }
    cut.catalogue = catalogue.substr(0, start);
    return cut;
}

double nowMs()
{
    static const double perMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / perMs;
}

// Paints what is due and handles whatever the work left queued.
void settle(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    GdiFlush();
}

LRESULT CALLBACK passOnSubclass(
    HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    return DefSubclassProc(window, message, wParam, lParam);
}

WNDPROC g_listProc = nullptr;

LRESULT CALLBACK passOnClassic(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(g_listProc, window, message, wParam, lParam);
}

const wchar_t* textOf(const std::wstring& name, std::wstring&)
{
    return name.c_str();
}

const wchar_t* textOf(const std::string& bytes, std::wstring& decoded)
{
    winshell::DisplayTextInto(bytes, decoded);
    return decoded.c_str();
}

enum class Seam { None, Comctl32Subclass, ClassicSubclass };

// A window of its own holding one list box made as the program makes its list.
class BareList
{
public:
    explicit BareList(Seam seam)
    {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INACTIVEBORDER + 1);
        windowClass.lpszClassName = L"Bare list";
        RegisterClassExW(&windowClass);
        m_window = CreateWindowExW(0, L"Bare list", L"Bare list",
            WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN, 0, 0, 405, 480, nullptr, nullptr,
            GetModuleHandleW(nullptr), nullptr);
        m_list = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL
                | WS_TABSTOP,
            8, 92, 381, 251, m_window, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.handle()), FALSE);
        SendMessageW(m_list, LB_SETITEMHEIGHT, 0, 13);
        if (seam == Seam::Comctl32Subclass)
            SetWindowSubclass(m_list, passOnSubclass, 0, 0);
        if (seam == Seam::ClassicSubclass)
            g_listProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(m_list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(passOnClassic)));
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
        settle(m_window);
    }

    // As the program refills its list: drawing off, emptied, one message per row, drawn again;
    // names given as bytes are decoded on the way, as the program does.
    template <typename Name> void fill(const std::vector<Name>& names)
    {
        SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
        SendMessageW(m_list, LB_RESETCONTENT, 0, 0);
        std::wstring decoded;
        for (const Name& name : names)
            SendMessageW(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(textOf(name, decoded)));
        SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(m_list, nullptr, TRUE);
        settle(m_window);
    }

    HWND window() const { return m_window; }

private:
    winshell::Font m_font { L"MS Sans Serif", 11, false };
    HWND m_window = nullptr;
    HWND m_list = nullptr;
};

// The program's window on one catalogue, the search text typed in.
class Program
{
public:
    explicit Program(const std::string& catalogue)
        : m_path(m_folder.write("lista.dat", catalogue))
    {
        ShowWindow(m_window.handle(), SW_SHOWNOACTIVATE);
        SetWindowTextW(GetDlgItem(m_window.handle(), winshell::ControlId::TextCaut), L"a");
        settle(m_window.handle());
    }

    void click(int button)
    {
        SendMessageW(m_window.handle(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
            reinterpret_cast<LPARAM>(GetDlgItem(m_window.handle(), button)));
        settle(m_window.handle());
    }
    const std::string& catalogue() const { return m_path; }
    HWND window() const { return m_window.handle(); }
    LRESULT rows() const
    {
        return SendMessageW(
            GetDlgItem(m_window.handle(), winshell::ControlId::ListaProg), LB_GETCOUNT, 0, 0);
    }

private:
    TempDir m_folder;
    std::string m_path;
    const platform::Files m_files;
    const winshell::Dialogs m_dialogs { L"remote" };
    winshell::TMainRemote m_window { m_files, m_path, m_dialogs, nullptr, nullptr, nullptr };
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s CATALOGUE [ROUNDS]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string catalogue { std::istreambuf_iterator<char>(in), {} };
    if (!in && !in.eof()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const int rounds = argc == 3 ? std::atoi(argv[2]) : 30;
    const Cut full = cutAfterMatches(catalogue, 10001);
    const Cut half = cutAfterMatches(catalogue, 5000);

    BareList bare(Seam::None);
    BareList bareHalf(Seam::None);
    BareList comctl32(Seam::Comctl32Subclass);
    BareList classic(Seam::ClassicSubclass);
    Program fullProgram(full.catalogue);
    Program halfProgram(half.catalogue);

    RecordingView coreView;
    catalogue::ResultList coreList(coreView);
    const platform::Files files;

    struct Case
    {
        const char* name;
        HWND window; // the one it draws into, or none
        std::function<void()> run;
        std::vector<double> times;
    };
    namespace id = winshell::ControlId;
    std::vector<Case> cases {
        { "bare list box, 10001 rows", bare.window(), [&] { bare.fill(full.shownNames); }, {} },
        { "  the same, comctl32 subclass", comctl32.window(),
            [&] { comctl32.fill(full.shownNames); }, {} },
        { "  the same, classic subclass", classic.window(), [&] { classic.fill(full.shownNames); },
            {} },
        { "  the same, names decoded", bare.window(), [&] { bare.fill(full.names); }, {} },
        { "  the core's search alone", nullptr,
            [&] {
        coreList.search(files, fullProgram.catalogue(), catalogue::SearchText { kText }, false);
         },
            {} },
        { "search, 10001 rows", fullProgram.window(), [&] { fullProgram.click(id::btnCauta); },
            {} },
        { "sort, 10001 rows", fullProgram.window(), [&] { fullProgram.click(id::btnSortare); },
            {} },
        { "bare list box, 5000 rows", bareHalf.window(), [&] { bareHalf.fill(half.shownNames); },
            {} },
        { "search, 5000 rows", halfProgram.window(), [&] { halfProgram.click(id::btnCauta); }, {} },
        };
    // The first rounds warm the caches and are not counted.
    constexpr int kWarmUp = 2;
    // Each round starts at the next case, so that every case comes after every other alike: what
    // one leaves in the caches and the heap falls on all, not on the one after it.
    for (int round = 0; round < rounds + kWarmUp; ++round) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            Case& test = cases[(k + static_cast<std::size_t>(round)) % cases.size()];
            // The windows lie on top of each other: the one measured is brought up first, so
            // that each draws all it shows, as the program's window does in front of its user.
            if (test.window) {
                SetWindowPos(
                    test.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                settle(test.window);
            }
            const double start = nowMs();
            test.run();
            const double time = nowMs() - start;
            if (round >= kWarmUp)
                test.times.push_back(time);
        }
    }
    if (fullProgram.rows() != 10001 || halfProgram.rows() != 5000) {
        std::fprintf(stderr, "the searches listed %ld and %ld rows\n",
            static_cast<long>(fullProgram.rows()), static_cast<long>(halfProgram.rows()));
        return 1;
    }

    const std::size_t firstHalf = cases.size() - 2;
    const double bareFull = median(cases[0].times);
    const double bareHalfTime = median(cases[firstHalf].times);
    std::printf("%d rounds, medians\n", rounds);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const double time = median(cases[i].times);
        const double against = i >= firstHalf ? bareHalfTime : bareFull;
        std::printf("%-32s %9.2f ms  %6.2f x bare\n", cases[i].name, time, time / against);
    }
    return 0;
}
