#include "matcher.h"

#include "stringops.h"

namespace catalogue {

Matcher::Matcher(std::string_view searchText, bool inDescriptions)
    : m_text(AsciiLower(searchText))
    , m_inDescriptions(inDescriptions)
{
}

bool Matcher::matches(const TCatalogEntry& entry) const
{
    return FirstPos(m_text, AsciiLower(entry.Name)) > 0
        || (m_inDescriptions && FirstPos(m_text, AsciiLower(entry.Description)) > 0);
}

bool MatchesSearch(const TCatalogEntry& entry, std::string_view searchText, bool inDescriptions)
{
    return Matcher(searchText, inDescriptions).matches(entry);
}

}
