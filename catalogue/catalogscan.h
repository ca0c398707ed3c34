#pragma once

#include "catalogentry.h"
#include "linecutter.h"
#include "matcher.h"
#include "readstream.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace catalogue {

// Receives each matching entry in file order, valid during the call; returning false stops the
// scan.
using MatchSink = std::function<bool(const TCatalogEntry& entry)>;

// Reads the catalogue from stream up to its end of data and hands every entry that matcher
// accepts to sink. Read errors propagate as IoError after the entries before them were handed on,
// and so does a line whose name or description cannot be held (std::length_error with
// LineTooLongText).
//
// The fast scan reads in blocks of a fixed size, looks for the search text across whole blocks
// and cuts only the lines it occurs in; a line longer than a block is cut as it streams by, so
// memory stays at the block and the fields the line gives. It gives exactly the entries of the
// plain scan, which reads every line whole and cuts it.
//
// The default block is small enough that a block the kernel has just copied in is still in the
// processor's cache while it is scanned, large enough that the reads' own cost stays small: of
// 32 KiB to 4 MiB, 128 to 512 KiB took the least time, 256 KiB the least of all. Any size of at
// least 1 gives the same entries.
constexpr std::size_t ScanBlockSize = 256 << 10;
void ScanCatalogue(platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink,
    std::size_t blockSize = ScanBlockSize);

}
