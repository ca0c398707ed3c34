/*
 * Builds a Matcher for this one entry and asks it.
 */
#include "matchessearch.h"

#include "matcher.h"

namespace catalogue {

bool MatchesSearch(const TCatalogEntry& entry, const SearchText& text, bool inDescriptions)
{
    return Matcher(text, inDescriptions).matches(entry);
}

}
