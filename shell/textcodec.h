#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The catalogue is bytes; the screen is Unicode. These two are the only crossings.
namespace shell {

// Valid UTF-8 shows as UTF-8; anything else is taken as the Central European ANSI code page
// (Windows-1250) that catalogues of the CD era were written in.
QString DisplayText(std::string_view bytes);

// The text in Windows-1250, or nothing when some character has no place in it.
std::optional<std::string> Windows1250Bytes(const QString& text);

// What the user typed, as catalogue bytes: Windows-1250 where every character has a place in
// it, UTF-8 otherwise. ASCII is the same either way.
std::string CatalogueBytes(const QString& text);

}
