#include "catalogentry.h"

#include "stringops.h"

namespace catalogue {

namespace {

// The part of text after its first tab, or all of text when it holds none.
std::string_view AfterFirstTab(std::string_view text)
{
    const auto tab = static_cast<std::ptrdiff_t>(FirstPos("\t", text));
    return SubStringView(text, tab + 1, static_cast<std::ptrdiff_t>(text.size()));
}

// The part of text before its first tab, or "" when it holds none.
std::string_view BeforeFirstTab(std::string_view text)
{
    const auto tab = static_cast<std::ptrdiff_t>(FirstPos("\t", text));
    return SubStringView(text, 1, tab - 1);
}

}

TCatalogEntry ParseCatalogLine(std::string_view line)
{
    const auto length = static_cast<std::ptrdiff_t>(line.size());
    TCatalogEntry entry;
    entry.CdCode = SubStringView(line, 2, 7);
    const std::string_view rest = AfterFirstTab(SubStringView(line, 10, length - 10));
    entry.Name = BeforeFirstTab(rest);
    entry.Description = BeforeFirstTab(AfterFirstTab(rest));
    return entry;
}

}
