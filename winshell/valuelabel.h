#pragma once

#include <windows.h>

#include <string_view>

namespace winshell {

// A static control showing a value of the chosen row, catalogue text (its CD, its
// description). An "&" in it is neither drawn as an underline nor taken as a keyboard
// accelerator. One that follows its text grows and shrinks with it, its height kept.
class ValueLabel
{
public:
    enum class Width { Fixed, FollowsText };

    ValueLabel(HWND control, Width width);
    ~ValueLabel();
    ValueLabel(const ValueLabel&) = delete;
    ValueLabel& operator=(const ValueLabel&) = delete;

    void setText(std::string_view bytes);
    // Fits a label that follows its text to it again, after its font changed.
    void fitText();

private:
    static LRESULT CALLBACK SubclassProc(
        HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);

    HWND m_control;
    Width m_width;
};

}
