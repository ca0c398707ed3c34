#pragma once

#include "catalogscan.h"

namespace catalogue {

// The plain scan ScanCatalogue must match entry for entry: every line read whole by LineReader
// and cut, then matched.
void ScanCatalogueLineByLine(
    platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink);

}
