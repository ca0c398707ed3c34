#pragma once

#include "searchtext.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The catalogue is bytes; the screen is Unicode. These two are the only crossings.
namespace shell {

// Valid UTF-8 shows as UTF-8; anything else is taken as the Central European ANSI code page
// (Windows-1250) that catalogues of the CD era were written in.
QString DisplayText(std::string_view bytes);

// What the user typed as a Windows-1250 catalogue would hold it (the comma-below letters with
// the cedilla), or nothing when some character has no place there.
std::optional<std::string> Windows1250Form(const QString& typed);

// What the user typed, as the byte forms the catalogue is searched for: UTF-8 and, where it
// exists and differs, Windows-1250.
catalogue::SearchText CatalogueSearchText(const QString& text);

}
