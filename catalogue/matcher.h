#pragma once

#include "catalogentry.h"

#include <string>
#include <string_view>

namespace catalogue {

// The search rule: the text, ASCII case ignored, occurs in the name, or also in the description
// when inDescriptions is set. An empty text occurs nowhere. The lowered text is kept so a search
// lowers it once, not once per line.
class Matcher
{
public:
    Matcher(std::string_view searchText, bool inDescriptions);

    bool matches(const TCatalogEntry& entry) const;

    // The search text, ASCII-lowered.
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    bool m_inDescriptions;
};

bool MatchesSearch(const TCatalogEntry& entry, std::string_view searchText, bool inDescriptions);

}
