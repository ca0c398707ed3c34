/*
 * Swaps comma-below letters for cedilla ones in place; both take two bytes in UTF-8, so no other
 * byte moves.
 */
#include "searchtext.h"

namespace catalogue {

std::string WithCedillas(std::string_view utf8)
{
    // U+0218..U+021B (C8 98..9B) become U+015E, U+015F, U+0162, U+0163.
    static constexpr char cedillas[4][2]
        = { { '\xC5', '\x9E' }, { '\xC5', '\x9F' }, { '\xC5', '\xA2' }, { '\xC5', '\xA3' } };
    std::string text(utf8);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xC8 && next >= 0x98 && next <= 0x9B) {
            // For C8 99 the index is 1, giving C5 9F.
            text[i] = cedillas[next - 0x98][0];
            text[i + 1] = cedillas[next - 0x98][1];
            ++i;
        }
    }
    return text;
}

}
