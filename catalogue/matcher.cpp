#include "matcher.h"

#include "stringops.h"

#include <algorithm>

namespace catalogue {

Matcher::Matcher(const SearchText& text, bool inDescriptions)
    : m_inDescriptions(inDescriptions)
{
    for (const std::string& form : text.forms) {
        if (!form.empty())
            m_forms.push_back(AsciiLower(form));
    }
}

bool Matcher::matches(const TCatalogEntry& entry) const
{
    return occursIn(entry.Name) || (m_inDescriptions && occursIn(entry.Description));
}

bool Matcher::occursIn(std::string_view field) const
{
    return std::any_of(m_forms.begin(), m_forms.end(),
        [&](const std::string& form) { return ContainsAsciiFolded(field, form); });
}

bool MatchesSearch(const TCatalogEntry& entry, const SearchText& text, bool inDescriptions)
{
    return Matcher(text, inDescriptions).matches(entry);
}

}
