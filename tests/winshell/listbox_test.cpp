/*
 * Fills a real list box from a catalogue of five matching rows while a procedure put in front of
 * the control refuses rows past a limit. The result list reports its rows to the view, the view
 * hands the call on to the ListBox, and a refused row comes back to the test as an exception. The
 * limit and the control's former procedure are globals, because a window procedure has no object
 * of its own.
 */
#include "listbox.h"

#include "files.h"
#include "recordingview.h"
#include "resultlist.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace winshell;

namespace {

// A list box that runs out of room after a number of rows, as the system's list box does when
// its memory is exhausted.
WNDPROC g_listBoxProc = nullptr;
LRESULT g_rowsThatFit = 0;

LRESULT CALLBACK fullListBox(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The count is taken before the row goes in: with a limit of 3, counts 0, 1 and 2 pass and the
    // fourth row gets LB_ERRSPACE.
    if (message == LB_ADDSTRING
        && CallWindowProcW(g_listBoxProc, window, LB_GETCOUNT, 0, 0) >= g_rowsThatFit)
        return LB_ERRSPACE;
    return CallWindowProcW(g_listBoxProc, window, message, wParam, lParam);
}

// The Windows list box as the result list's view, nothing else of the window.
struct ListBoxView : RecordingView
{
    ListBox* listBox = nullptr;
    void rowsChanged() override
    {
        RecordingView::rowsChanged();
        listBox->showRows();
    }
};

}

TEST(ListBox, ARefillThatRunsOutOfRoomIsReportedAndLeavesNoRowsOnEitherSide)
{
    TempDir dir;
    std::string catalogue;
    for (int i = 0; i < 5; ++i)
        catalogue += "[03/2001]Util\tEdit " + std::to_string(i) + "\td\t;\r\n";
    const std::string path = dir.write("lista.dat", catalogue);

    const HWND parent = CreateWindowExW(
        0, L"STATIC", L"", 0, 0, 0, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const HWND control = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | LBS_NOTIFY, 0, 0, 100, 100,
        parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(control);
    g_listBoxProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fullListBox)));

    // The view and the result list need each other, so the pointers back are set after
    // construction. rowsChanged() uses listBox without a check: both must be set before the first
    // search.
    ListBoxView view;
    catalogue::ResultList results(view);
    view.rows = &results;
    ListBox listBox(control, results);
    view.listBox = &listBox;

    // The failing round comes first, so the second also shows that the same objects fill again
    // after a failure.
    for (const LRESULT fit : { 3, 5 }) {
        g_rowsThatFit = fit;
        const bool fits = fit == 5;
        try {
            results.search(platform::Files(), path, { { "edit" } }, false);
            EXPECT_TRUE(fits) << "a list that could not hold the rows said nothing";
        } catch (const std::runtime_error& error) {
            EXPECT_FALSE(fits) << error.what();
        }
        const LRESULT shown = SendMessageW(control, LB_GETCOUNT, 0, 0);
        EXPECT_EQ(shown, static_cast<LRESULT>(results.size())) << fit << " rows fit";
        EXPECT_EQ(shown, fits ? 5 : 0) << fit << " rows fit";
    }
    DestroyWindow(parent);
}
