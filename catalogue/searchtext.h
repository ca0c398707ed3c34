#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

// What the window read from its edit, in the byte forms a catalogue may hold it in. Catalogues
// come in Windows-1250 (from the CD era) or in UTF-8, and both are shown right, so a typed
// letter beyond ASCII must be found in either: as UTF-8, and as Windows-1250 where every
// character has a place there (nothing otherwise).
struct SearchText
{
    std::string utf8;
    std::optional<std::string> windows1250 = std::nullopt;
};

// Romanian s and t with the comma below, as keyboards type them today, have no place in
// Windows-1250: catalogues of the CD era wrote them with the cedilla. Windows encode this, not
// the typed text itself, into the Windows-1250 form, so "ș" finds the "ş" of an old catalogue.
std::string WithCedillas(std::string_view utf8);

}
