#pragma once

#include <string>
#include <string_view>

namespace catalogue {

// One catalogue line cut into the values the program uses.
struct TCatalogEntry
{
    std::string CdCode;
    std::string Name;
    std::string Description;
};

// Cuts one line (its line end removed). Never fails: short lines and missing tabs give empty
// fields. The line's last character never belongs to the body, and the first tab-separated
// field of the body is always dropped.
TCatalogEntry ParseCatalogLine(std::string_view line);

}
