#pragma once

#include <windows.h>

namespace winshell {

// A font of the window's design, by face, character height in pixels and weight; released with
// the object.
class Font
{
public:
    Font(const wchar_t* face, int characterHeight, bool bold);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    HFONT handle() const { return m_font; }

private:
    HFONT m_font;
};

}
