// Arbitrary catalogue contents searched for an arbitrary text. The input is laid out as
//   byte 0: bit 0 the descriptions flag, bits 1 to 7 the read size step
//   byte 1: the text's length n (0 to 7), then n bytes of text, then the file's bytes.

#include "catalogscan.h"
#include "check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Serves the bytes in reads of a chosen size, so line ends fall across reads.
class MemoryStream : public platform::ReadStream
{
public:
    MemoryStream(std::string_view bytes, std::size_t step)
        : m_bytes(bytes)
        , m_step(step)
    {
    }
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min({ size, m_step, m_bytes.size() });
        std::memcpy(buffer, m_bytes.data(), n);
        m_bytes.remove_prefix(n);
        return n;
    }

private:
    std::string_view m_bytes;
    std::size_t m_step;
};

using Rows = std::vector<std::tuple<std::string, std::string, std::string>>;

Rows scan(decltype(&catalogue::ScanCatalogue) how, std::string_view file, std::size_t step,
    const catalogue::Matcher& matcher)
{
    MemoryStream stream(file, step);
    Rows rows;
    how(stream, matcher, [&](catalogue::TCatalogEntry&& e) {
        FUZZ_CHECK(e.CdCode.size() <= 7);
        FUZZ_CHECK(e.Name.find('\t') == std::string::npos);
        FUZZ_CHECK(e.Description.find('\t') == std::string::npos);
        FUZZ_CHECK(matcher.matches(e));
        rows.emplace_back(std::move(e.CdCode), std::move(e.Name), std::move(e.Description));
        return true;
    });
    return rows;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool inDescriptions = data[0] & 1;
    const std::size_t step = 1 + (data[0] >> 1) * 97;
    const std::size_t textSize = std::min<std::size_t>(data[1] % 8, size - 2);
    const std::string_view text(reinterpret_cast<const char*>(data + 2), textSize);
    const std::string_view file(reinterpret_cast<const char*>(data + 2 + textSize), size - 2 - textSize);

    const catalogue::Matcher matcher(text, inDescriptions);
    const Rows plain = scan(catalogue::ScanCatalogueLineByLine, file, file.size() + 1, matcher);
    FUZZ_CHECK(scan(catalogue::ScanCatalogue, file, step, matcher) == plain);
    for (const auto& [cd, name, description] : plain) {
        FUZZ_CHECK(file.find(name) != std::string_view::npos || name.empty() || file.find('\r') != std::string_view::npos);
        FUZZ_CHECK(file.find(cd) != std::string_view::npos || file.find('\r') != std::string_view::npos);
    }
    return 0;
}
