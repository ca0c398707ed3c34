#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// The byte forms a typed text is looked for in. Catalogues come in Windows-1250 (from the CD era)
// or in UTF-8, and both are shown right, so a typed letter beyond ASCII must be found in either:
// a line matches when it holds any of the forms. There is always at least one form, and at most
// two.
struct SearchText
{
    std::vector<std::string> forms;
};

// What the window read from its edit, as UTF-8 and, where every character has a place in it, as
// Windows-1250. One form when the two are the same bytes (ASCII) or there is no Windows-1250
// form; both when they differ.
SearchText SearchTextFrom(std::string_view utf8, const std::optional<std::string>& windows1250);

// Romanian s and t with the comma below, as keyboards type them today, have no place in
// Windows-1250: catalogues of the CD era wrote them with the cedilla. Windows encode this, not
// the typed text itself, into the Windows-1250 form, so "ș" finds the "ş" of an old catalogue.
std::string WithCedillas(std::string_view utf8);

}
