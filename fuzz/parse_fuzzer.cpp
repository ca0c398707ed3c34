// Arbitrary bytes as one catalogue line, and as a CD code.

#include "catalogentry.h"
#include "cdlabel.h"
#include "check.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const catalogue::TCatalogEntry entry = catalogue::ParseCatalogLine(line);

    FUZZ_CHECK(entry.CdCode.size() <= 7);
    // The min keeps substr from throwing on an empty line, where position 1 lies past the end. A
    // line of 4 bytes must give the 3 after its first.
    FUZZ_CHECK(entry.CdCode == line.substr(std::min<std::size_t>(1, size), 7));
    FUZZ_CHECK(entry.Name.find('\t') == std::string::npos);
    FUZZ_CHECK(entry.Description.find('\t') == std::string::npos);
    // Both fields come from the body: after position 9, never the line's last character.
    const std::string_view body = size > 10 ? line.substr(9, size - 10) : std::string_view {};
    // An empty field passes, since find returns 0 for an empty text. A line of 12 bytes has its
    // body at positions 9 and 10.
    FUZZ_CHECK(body.find(entry.Name) != std::string_view::npos);
    FUZZ_CHECK(body.find(entry.Description) != std::string_view::npos);
    FUZZ_CHECK(entry.Name.size() + entry.Description.size() <= body.size());

    // The whole line goes in as well, so that codes longer than 7 characters are tried too.
    for (const std::string_view code : { std::string_view(entry.CdCode), line }) {
        const std::string label = catalogue::FormatCdLabel(code);
        const auto blank = label.find(' ');
        FUZZ_CHECK(blank != std::string::npos && blank <= 10);
        // The check above found the blank, so the subtraction cannot wrap.
        FUZZ_CHECK(label.size() - blank - 1 <= 4);
    }
    return 0;
}
