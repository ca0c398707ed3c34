#pragma once

#include "searchtext.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The catalogue is bytes; the screen is Unicode. These two are the only crossings.
namespace shell {

// Catalogue bytes as the screen shows them, by the display rule.
QString DisplayText(std::string_view bytes);

// The text bytes show, case folded by Qt's rules, in UTF-8: type-ahead's comparison.
std::string CaseFolded(std::string_view bytes);

// What the user typed, as the byte forms the catalogue is searched for: UTF-8 and, where it
// exists and differs, Windows-1250.
catalogue::SearchText CatalogueSearchText(const QString& text);

}
