#pragma once

#include "catalogentry.h"
#include "searchtext.h"

namespace catalogue {

// The search rule for one entry, in one call: the program makes its Matcher once a search.
bool MatchesSearch(const TCatalogEntry& entry, const SearchText& text, bool inDescriptions);

}
