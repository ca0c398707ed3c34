// Arbitrary catalogue contents searched for an arbitrary text of one or two forms, as a typed
// letter beyond ASCII has. The input is laid out as
//   byte 0: bit 0 the descriptions flag, bits 1 to 7 the read size step (and a block size)
//   byte 1: bits 0 to 2 the first form's length n (0 to 7), bits 3 to 5 the second's m, bit 6
//           set when there is a second form; then n bytes of the first form, m of the second,
//           then the file's bytes.

#include "catalogscan.h"
#include "check.h"
#include "chunkedstream.h"
#include "markfinder.h"
#include "plainscan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Rows = std::vector<std::tuple<std::string, std::string, std::string>>;

// The fast scan's blocks: its own size, or 0 for the plain scan.
constexpr std::size_t OwnBlocks = SIZE_MAX, Plain = 0;

Rows scan(std::size_t blockSize, std::string_view file, std::size_t step,
    const catalogue::Matcher& matcher)
{
    ChunkedStream stream(std::string(file), [step] { return step; });
    Rows rows;
    const catalogue::MatchSink sink = [&](const catalogue::TCatalogEntry& e) {
        FUZZ_CHECK(e.CdCode.size() <= 7);
        FUZZ_CHECK(e.Name.find('\t') == std::string::npos);
        FUZZ_CHECK(e.Description.find('\t') == std::string::npos);
        FUZZ_CHECK(matcher.matches(e));
        rows.emplace_back(e.CdCode, e.Name, e.Description);
        return true;
    };
    if (blockSize == Plain)
        catalogue::ScanCatalogueLineByLine(stream, matcher, sink);
    else if (blockSize == OwnBlocks)
        catalogue::ScanCatalogue(stream, matcher, sink);
    else
        catalogue::ScanCatalogue(stream, matcher, sink, blockSize);
    return rows;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool inDescriptions = data[0] & 1;
    const std::size_t step = 1 + (data[0] >> 1) * 97;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto take = [&](std::size_t n) {
        const std::string_view taken = rest.substr(0, n);
        rest.remove_prefix(taken.size());
        return std::string(taken);
    };
    catalogue::SearchText text { take(data[1] & 7) };
    if (data[1] & 0x40)
        text.windows1250 = take(data[1] >> 3 & 7);
    const std::string_view file = rest;

    const catalogue::Matcher matcher(text, inDescriptions);
    const Rows plain = scan(Plain, file, file.size() + 1, matcher);
    // Both vector widths, whichever this processor would pick.
    for (const auto width : { catalogue::MarkWidth::Widest, catalogue::MarkWidth::Narrow }) {
        catalogue::UseMarkWidth(width);
        FUZZ_CHECK(scan(OwnBlocks, file, step, matcher) == plain);
    }
    // Blocks shorter than many lines, so that those are cut as they stream by.
    FUZZ_CHECK(scan(1 + step % 61, file, step, matcher) == plain);
    for (const auto& [cd, name, description] : plain) {
        FUZZ_CHECK(file.find(name) != std::string_view::npos || name.empty()
            || file.find('\r') != std::string_view::npos);
        FUZZ_CHECK(
            file.find(cd) != std::string_view::npos || file.find('\r') != std::string_view::npos);
    }
    return 0;
}
