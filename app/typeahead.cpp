#include "typeahead.h"

#include "resultlist.h"
#include "searchtext.h"
#include "stringops.h"

namespace app {

namespace {

bool beginsWith(std::string_view name, std::string_view prefix)
{
    return name.size() >= prefix.size()
        && catalogue::AsciiLower(name.substr(0, prefix.size())) == catalogue::AsciiLower(prefix);
}

}

void TypeAhead::startOrGoOn(std::int64_t timeMs)
{
    if (!m_lastKeyMs || timeMs - *m_lastKeyMs >= IntervalMs)
        m_typed.clear();
    m_lastKeyMs = timeMs;
}

std::optional<std::size_t> TypeAhead::type(std::string_view utf8,
    const std::optional<std::string>& windows1250, std::int64_t timeMs,
    const catalogue::ResultList& rows)
{
    startOrGoOn(timeMs);
    m_typed.push_back({ std::string(utf8), windows1250 });
    return firstMatch(rows);
}

std::optional<std::size_t> TypeAhead::backspace(
    std::int64_t timeMs, const catalogue::ResultList& rows)
{
    startOrGoOn(timeMs);
    if (!m_typed.empty())
        m_typed.pop_back();
    if (!m_typed.empty())
        return firstMatch(rows);
    return 0;
}

std::optional<std::size_t> TypeAhead::firstMatch(const catalogue::ResultList& rows) const
{
    std::string utf8;
    std::optional<std::string> windows1250 = std::string();
    for (const Typed& typed : m_typed) {
        utf8 += typed.utf8;
        if (windows1250 && typed.windows1250)
            *windows1250 += *typed.windows1250;
        else
            windows1250.reset();
    }
    const catalogue::SearchText typed = catalogue::SearchTextFrom(utf8, windows1250);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const std::string& form : typed.forms) {
            if (beginsWith(rows.name(row), form))
                return row;
        }
    }
    return std::nullopt;
}

}
