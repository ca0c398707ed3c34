/*
 * Starts a copy of the program in a temporary folder, finds its window and works its controls from
 * another process. Each control is looked up under m_window, so the constructor throws unless the
 * window and its controls appear. Methods that post input end in settle(), which waits until the
 * program has worked through its queue; a sent message, as in setText(), is finished when the call
 * returns. sendKeys() uses the system's input queue and does not wait.
 */
#include "remoteprocess.h"

#include "controlids.h"
#include "paths.h"
#include "win32/utf16.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace id = winshell::ControlId;

std::wstring windowText(HWND window)
{
    // WM_GETTEXT is sent because GetWindowTextW does not read a control of another process. The
    // buffer has one place more for the terminating zero, which the returned count leaves out:
    // "Cautare" needs 8 and is cut back to 7.
    std::wstring text(
        static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[64] {};
    GetClassNameW(window, name, 64);
    return name;
}

// Builds the lParam of a key message: repeat count 1, the scan code from bit 16, then the flags.
// For Enter, scan code 0x1C, down gives 0x001C0001 and up 0xC01C0001. The unsigned 3u keeps the
// upper half of a 64-bit LPARAM clear.
LPARAM keyData(WORD virtualKey, bool up, bool alt, bool extended = false)
{
    LPARAM data = 1 | static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    if (extended)
        data |= 1 << 24;
    if (alt)
        data |= 1 << 29;
    if (up)
        data |= 3u << 30;
    return data;
}

}

std::wstring& RemoteProcess::program()
{
    // Set through the reference before the first RemoteProcess is made; with an empty path
    // copy_file throws.
    static std::wstring path;
    return path;
}

RemoteProcess::RemoteProcess(
    const std::optional<std::string>& catalogue, WORD launcherShow, const std::string& executable)
{
    const std::string folder = platform::folderOf(executable);
    if (!folder.empty())
        m_folder.folder(folder);
    // The folder is joined to the name without a separator, so it must bring its own trailing one.
    // For plain "remote.exe" it is empty and the catalogue lands in the temporary folder itself.
    if (catalogue)
        m_folder.write(folder + "lista.dat", *catalogue);
    const std::filesystem::path path
        = std::filesystem::path(platform::Utf16(m_folder.file(executable))).make_preferred();
    std::filesystem::copy_file(program(), path);
    m_programFolder = platform::folderOf(platform::Utf8(path.wstring()));

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = launcherShow;
    // The quotes keep a path with spaces in one argument. CreateProcessW may write into the
    // command line, so it gets a string of its own rather than a constant.
    std::wstring commandLine = L"\"" + path.wstring() + L"\"";
    // A program copied a moment ago may still be held by whoever looks at new files (a virus
    // scanner on Windows, the server under a loaded Wine): a start is tried a few times.
    DWORD error = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                nullptr, &startup, &m_process)) {
            // Forgets the error of an earlier attempt, so that only five failures in a row throw
            // below.
            error = 0;
            break;
        }
        error = GetLastError();
        Sleep(200);
    }
    if (error)
        throw std::runtime_error("cannot start remote.exe: error " + std::to_string(error));
    // The window is listed as soon as it is created, its controls a moment later.
    const bool created = Eventually([this] {
        m_window = findTopLevel(L"KORVEX Remote");
        return m_window && control(id::txtDescriere);
    });
    if (!created)
        throw std::runtime_error("remote.exe shows no window");
    settle();
}

RemoteProcess::~RemoteProcess()
{
    // A wait of zero only asks whether the program still runs. After ending it the wait is real:
    // m_folder is destroyed after this body, and Windows does not delete the file of a running
    // program.
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process.hProcess, 99);
        WaitForSingleObject(m_process.hProcess, 10000);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

namespace {

struct Search
{
    DWORD process;
    const wchar_t* className;
    HWND found;
};

// TRUE goes on to the next window, FALSE stops at the first match. The process is compared as well
// as the class, so a second copy of the program or another program's dialog is not taken.
BOOL CALLBACK takeIfWanted(HWND window, LPARAM data)
{
    auto* wanted = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != wanted->process || classOf(window) != wanted->className)
        return TRUE;
    wanted->found = window;
    return FALSE;
}

}

HWND RemoteProcess::findTopLevel(const wchar_t* className) const
{
    Search search { m_process.dwProcessId, className, nullptr };
    EnumWindows(takeIfWanted, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND RemoteProcess::control(int id) const
{
    return GetDlgItem(m_window, id);
}

HWND RemoteProcess::focus() const
{
    // GetFocus knows only the calling thread's windows, so the program's first thread is asked
    // instead. If the call fails, the zeroed structure gives null.
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(m_process.dwThreadId, &info);
    return info.hwndFocus;
}

std::wstring RemoteProcess::text(int id) const
{
    return windowText(control(id));
}

std::vector<std::wstring> RemoteProcess::rows() const
{
    const HWND list = control(id::ListaProg);
    std::vector<std::wstring> names;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        // Asked while the program refills or sorts the list, the row may be gone, or longer
        // than its length said a moment before: what was read up to there, and room to spare.
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, row, 0);
        if (length == LB_ERR)
            break;
        std::wstring name(static_cast<std::size_t>(std::max<LRESULT>(length, 1024)) + 1, L'\0');
        const LRESULT got
            = SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(name.data()));
        if (got == LB_ERR)
            break;
        name.resize(static_cast<std::size_t>(got));
        names.push_back(name);
    }
    return names;
}

int RemoteProcess::selectedRow() const
{
    return static_cast<int>(SendMessageW(control(id::ListaProg), LB_GETCURSEL, 0, 0));
}

RECT RemoteProcess::placeOf(int id) const
{
    RECT place {};
    GetWindowRect(control(id), &place);
    // A RECT is two POINTs, hence the 2: both corners go from screen coordinates to those of the
    // window's client area.
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// A posted message is handled after everything posted before it, so its effect, seen from here,
// marks the point. What the handled messages post in turn is caught by a second round. A
// program that has ended has settled too.
void RemoteProcess::settle() const
{
    const HWND edit = control(id::TextCaut);
    for (int round = 0; round < 2; ++round) {
        // The counter runs on across calls, giving 1000001, 1000002 and so on, so a limit left by
        // an earlier round cannot pass for this one's answer. As a side effect the edit's text
        // limit stays above a million.
        const WPARAM mark = 1000000 + ++m_barrier;
        PostMessageW(edit, EM_SETLIMITTEXT, mark, 0);
        const bool marked = Eventually([&] {
            // The process is asked first, because the edit of an ended program would never report
            // the mark.
            return WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0
                || static_cast<WPARAM>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0)) == mark;
        });
        if (!marked)
            throw std::runtime_error("remote.exe does not answer");
    }
}

void RemoteProcess::press(WORD virtualKey, bool extended) const
{
    // Read once, so that key down and key up go to the same control even when the first moves the
    // focus.
    const HWND target = focus();
    PostMessageW(target, WM_KEYDOWN, virtualKey, keyData(virtualKey, false, false, extended));
    PostMessageW(target, WM_KEYUP, virtualKey, keyData(virtualKey, true, false, extended));
    settle();
}

void RemoteProcess::pressWithAlt(char letter) const
{
    const HWND target = focus();
    // VkKeyScanW puts the shift state in the high byte; only the key in the low byte belongs in
    // the message.
    const auto key = static_cast<WORD>(LOBYTE(VkKeyScanW(static_cast<wchar_t>(letter))));
    PostMessageW(target, WM_SYSKEYDOWN, key, keyData(key, false, true));
    PostMessageW(target, WM_SYSKEYUP, key, keyData(key, true, true));
    settle();
}

void RemoteProcess::typeInto(int id, const std::wstring& characters) const
{
    for (const wchar_t character : characters)
        PostMessageW(control(id), WM_CHAR, character, 1);
    settle();
}

void RemoteProcess::sendKeys(const std::vector<Key>& keys) const
{
    std::vector<INPUT> inputs;
    for (const Key& key : keys) {
        INPUT input {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key.key;
        input.ki.dwFlags = key.down ? 0 : KEYEVENTF_KEYUP;
        input.ki.time = key.time;
        inputs.push_back(input);
    }
    // One call for the whole sequence keeps other input from getting between the keys. The caller
    // has to wait for the effect itself.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void RemoteProcess::tabTo(int id) const
{
    // press() settles, so each look at the focus sees where the last Tab went. A control that
    // already has the focus gets no Tab.
    for (int step = 0; step < 8 && focus() != control(id); ++step)
        press(VK_TAB);
    if (focus() != control(id))
        throw std::runtime_error("Tab does not reach the control");
}

void RemoteProcess::setText(int id, const std::wstring& text) const
{
    SendMessageW(control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void RemoteProcess::click(int id) const
{
    PostMessageW(control(id), BM_CLICK, 0, 0);
    settle();
}

void RemoteProcess::setChecked(int id, bool checked) const
{
    SendMessageW(control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void RemoteProcess::selectRow(int row) const
{
    const HWND list = control(id::ListaProg);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the window is told separately, as the list would
    // after a mouse click.
    PostMessageW(m_window, WM_COMMAND, MAKEWPARAM(id::ListaProg, LBN_SELCHANGE),
        reinterpret_cast<LPARAM>(list));
    settle();
}

void RemoteProcess::search(const std::wstring& text, bool inDescriptions) const
{
    setText(id::TextCaut, text);
    setChecked(id::DescCheck, inDescriptions);
    // Text and check box are sent and so in place before the posted Enter is handled. Enter needs
    // the focus in the edit, since on another button it could press that one.
    tabTo(id::TextCaut);
    press(VK_RETURN);
}

bool RemoteProcess::messageBoxIsUp() const
{
    const HWND box = findTopLevel(L"#32770");
    return box && IsWindowVisible(box);
}

std::optional<RemoteProcess::ShownBox> RemoteProcess::waitForMessageBox() const
{
    if (!Eventually([this] { return messageBoxIsUp(); }))
        return std::nullopt;
    ShownBox box;
    box.window = findTopLevel(L"#32770");
    box.caption = windowText(box.window);
    // A message box gives the control with its text the id 0xFFFF.
    box.text = windowText(GetDlgItem(box.window, 0xFFFF));
    GetWindowRect(box.window, &box.frame);
    for (HWND child = GetWindow(box.window, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const std::wstring kind = classOf(child);
        if (_wcsicmp(kind.c_str(), L"Button") == 0)
            box.buttons.push_back(windowText(child));
        const bool iconStatic = _wcsicmp(kind.c_str(), L"Static") == 0
            && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        // The style alone is not enough: the static must also hold an icon.
        if (iconStatic && SendMessageW(child, STM_GETICON, 0, 0))
            box.hasIcon = true;
    }
    return box;
}

std::optional<DWORD> RemoteProcess::waitForExit()
{
    if (WaitForSingleObject(m_process.hProcess, 20000) != WAIT_OBJECT_0)
        return std::nullopt;
    // Read only after the process has ended; before that GetExitCodeProcess would give
    // STILL_ACTIVE.
    DWORD code = 0;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}
