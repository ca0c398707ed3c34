#pragma once

#include "catalogentry.h"
#include "matcher.h"
#include "readstream.h"

#include <functional>

namespace catalogue {

// Receives each matching entry in file order; returning false stops the scan.
using MatchSink = std::function<bool(TCatalogEntry&& entry)>;

// Reads the catalogue from stream up to its end of data and hands every entry that matcher
// accepts to sink. Read errors propagate as IoError after the entries before them were handed on.
//
// The fast scan looks for the search text across whole blocks and cuts only the lines it occurs
// in; it gives exactly the entries of the plain scan, which cuts every line and is kept as the
// reference.
void ScanCatalogue(platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink);
void ScanCatalogueLineByLine(
    platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink);

}
