#pragma once

#include "catalogentry.h"
#include "matcher.h"
#include "readstream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace catalogue {

// Receives each matching entry in file order; returning false stops the scan.
using MatchSink = std::function<bool(TCatalogEntry&& entry)>;

// The largest buffer a line may need (the largest object there can be), and what is raised, as
// std::length_error, for a line longer than the buffer may grow.
constexpr std::size_t LargestLineBuffer = PTRDIFF_MAX;
constexpr std::string_view LineTooLongText
    = "O linie a catalogului este prea lunga pentru memoria programului";

// Reads the catalogue from stream up to its end of data and hands every entry that matcher
// accepts to sink. Read errors propagate as IoError after the entries before them were handed on,
// and so does a line longer than the largest buffer (with LineTooLongText).
//
// The fast scan looks for the search text across whole blocks and cuts only the lines it occurs
// in; it gives exactly the entries of the plain scan, which cuts every line and is kept as the
// reference.
void ScanCatalogue(platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink);
// The fast scan with a buffer that may grow to at most bufferLimit bytes.
void ScanCatalogueWithBufferLimit(platform::ReadStream& stream, const Matcher& matcher,
    const MatchSink& sink, std::size_t bufferLimit);
void ScanCatalogueLineByLine(
    platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink);

}
