#include "font.h"

#include <stdexcept>

namespace winshell {

Font::Font(const wchar_t* face, int characterHeight, bool bold)
    // A negative height asks for the character height, leading excluded, as the form was
    // designed with; the font mapper picks the nearest face where this one is missing.
    : m_font(CreateFontW(-characterHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_SWISS, face))
{
    if (!m_font)
        throw std::runtime_error("Cannot create the window's font");
}

Font::~Font()
{
    DeleteObject(m_font);
}

}
