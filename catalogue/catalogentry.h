#pragma once

#include <string_view>

namespace catalogue {

// One catalogue line cut into the values the program uses. The values are views of the line's
// bytes: an entry lives only while its line is processed, and whoever keeps a value copies it.
struct TCatalogEntry
{
    std::string_view CdCode;
    std::string_view Name;
    std::string_view Description;
};

// Cuts one line (its line end removed). Never fails: short lines and missing tabs give empty
// fields. The line's last character never belongs to the body, and the first tab-separated
// field of the body is always dropped.
TCatalogEntry ParseCatalogLine(std::string_view line);

}
