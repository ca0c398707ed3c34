#include "catalogentry.h"

#include "stringops.h"

namespace catalogue {

namespace {

std::size_t FirstTab(std::string_view text)
{
    const char* end = text.data() + text.size();
    return static_cast<std::size_t>(FindByte(text.data(), end, '\t') - text.data());
}

// The part of text after its first tab, or all of text when it holds none.
std::string_view AfterFirstTab(std::string_view text)
{
    const std::size_t tab = FirstTab(text);
    return tab == text.size() ? text : text.substr(tab + 1);
}

// The part of text before its first tab, or "" when it holds none.
std::string_view BeforeFirstTab(std::string_view text)
{
    const std::size_t tab = FirstTab(text);
    return tab == text.size() ? std::string_view() : text.substr(0, tab);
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
