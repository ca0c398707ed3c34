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
    return ContainsAsciiFolded(entry.Name, m_text)
        || (m_inDescriptions && ContainsAsciiFolded(entry.Description, m_text));
}

bool MatchesSearch(const TCatalogEntry& entry, std::string_view searchText, bool inDescriptions)
{
    return Matcher(searchText, inDescriptions).matches(entry);
}

}
