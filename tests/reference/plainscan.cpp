/*
 * Reads, cuts and matches one line after another until the data ends or the sink returns false.
 */
#include "plainscan.h"

#include "linereader.h"

#include <string>

namespace catalogue {

void ScanCatalogueLineByLine(
    platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink)
{
    LineReader reader(stream);
    std::string line;
    while (reader.next(line)) {
        const TCatalogEntry entry = ParseCatalogLine(line);
        if (matcher.matches(entry) && !sink(entry))
            return;
    }
}

}
