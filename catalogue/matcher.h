#pragma once

#include "catalogentry.h"
#include "searchtext.h"

#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// The search rule: one of the text's forms, ASCII case ignored, occurs in the name, or also in
// the description when inDescriptions is set. An empty form occurs nowhere. The lowered forms
// are kept so a search lowers them once, not once per line.
class Matcher
{
public:
    Matcher(const SearchText& text, bool inDescriptions);

    bool matches(const TCatalogEntry& entry) const;

    // The forms that can occur, ASCII-lowered: the empty one is left out, so an empty text has
    // none.
    const std::vector<std::string>& forms() const { return m_forms; }

private:
    bool occursIn(std::string_view field) const;

    std::vector<std::string> m_forms;
    bool m_inDescriptions;
};

bool MatchesSearch(const TCatalogEntry& entry, const SearchText& text, bool inDescriptions);

}
