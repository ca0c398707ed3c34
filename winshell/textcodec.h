#pragma once

#include "searchtext.h"

#include <string>
#include <string_view>

// The catalogue is bytes; the controls are Unicode. These are the only crossings of catalogue and
// typed text (paths, and texts made of them, are UTF-8 and cross in platform/win32/utf16).
namespace winshell {

// Catalogue bytes as the controls show them, by the display rule, whatever the system's own code
// page is.
std::wstring DisplayText(std::string_view bytes);
// The same into text, which keeps its room: a list refilled row by row allocates once, not once
// a row (under Wine's heap 10001 small allocations cost as much as a fifth of the refill).
void DisplayTextInto(std::string_view bytes, std::wstring& text);

// The text bytes show, in Windows' lower case, in UTF-8: type-ahead's comparison.
std::string CaseFolded(std::string_view bytes);

// What the user typed, in both byte forms the catalogue may hold it in: UTF-8, and Windows-1250
// as the catalogues of the CD era wrote it (the comma-below letters with the cedilla), missing
// when a character has no place in that code page.
catalogue::SearchText TypedTextOf(std::wstring_view text);

}
