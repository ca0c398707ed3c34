#pragma once

#include "tempdir.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// remote.exe started from a folder of its own with a catalogue beside it (or none), driven from
// outside through window messages and keystrokes, the way a user or a screen reader reaches it.
// Ended when the object goes, if it has not ended by itself.
class RemoteProcess
{
public:
    // The remote.exe under test, copied into each test's folder.
    static std::wstring& program();

    // executable is where remote.exe goes inside the test's folder ("/" between levels), the
    // catalogue beside it.
    explicit RemoteProcess(const std::optional<std::string>& catalogue,
        WORD launcherShow = SW_SHOWNORMAL, const std::string& executable = "remote.exe");
    ~RemoteProcess();
    RemoteProcess(const RemoteProcess&) = delete;
    RemoteProcess& operator=(const RemoteProcess&) = delete;

    HWND window() const { return m_window; }
    HANDLE processHandle() const { return m_process.hProcess; }
    HWND control(int id) const;
    HWND focus() const;
    // In UTF-8, with the program's own backslashes, its trailing one kept.
    const std::string& folder() const { return m_programFolder; }
    std::string catalogPath() const { return m_programFolder + "lista.dat"; }

    std::wstring text(int id) const;
    // Asked while the program refills the list, the rows read until it changed.
    std::vector<std::wstring> rows() const;
    // LB_ERR when no row is selected.
    int selectedRow() const;
    RECT placeOf(int id) const;

    // Returns once the program has handled every message posted to it before.
    void settle() const;

    // Keys as the keyboard sends them to the control with the focus: down and up, and the
    // character the program's own translation makes of them. An extended key is the one of a
    // pair away from the main block (the keypad's Enter).
    void press(WORD virtualKey, bool extended = false) const;
    void pressWithAlt(char letter) const;
    void typeInto(int id, const std::wstring& characters) const;
    // Keys through the system's input queue, modifiers included; the window must be active.
    // A key with a time (GetTickCount's) carries it as the time it was typed.
    struct Key
    {
        WORD key;
        bool down;
        DWORD time = 0;
    };
    void sendKeys(const std::vector<Key>& keys) const;
    // Tab until the control has the focus.
    void tabTo(int id) const;

    void setText(int id, const std::wstring& text) const;
    void click(int id) const;
    void setChecked(int id, bool checked) const;
    // What the mouse does to the list: selects the row and tells the window.
    void selectRow(int row) const;
    void search(const std::wstring& text, bool inDescriptions = false) const;

    struct ShownBox
    {
        HWND window = nullptr;
        std::wstring caption;
        std::wstring text;
        bool hasIcon = false;
        std::vector<std::wstring> buttons;
        RECT frame {};
    };
    // The message box the program shows, once it is up; nullopt when none comes.
    std::optional<ShownBox> waitForMessageBox() const;
    bool messageBoxIsUp() const;

    // The exit code once the program has ended; nullopt when it does not end.
    std::optional<DWORD> waitForExit();

private:
    HWND findTopLevel(const wchar_t* className) const;

    TempDir m_folder;
    std::string m_programFolder;
    PROCESS_INFORMATION m_process {};
    HWND m_window = nullptr;
    mutable UINT m_barrier = 0;
};

// Polls condition until it holds or some seconds have passed; returns its last value.
template <typename Condition> bool Eventually(Condition condition)
{
    for (int attempt = 0; attempt < 400; ++attempt) {
        if (condition())
            return true;
        Sleep(25);
    }
    return condition();
}
