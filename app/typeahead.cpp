#include "typeahead.h"

#include "resultlist.h"
#include "searchtext.h"

namespace app {

TypeAhead::TypeAhead(FoldCase foldCase)
    : m_foldCase(std::move(foldCase))
{
}

void TypeAhead::startOrGoOn(std::int64_t timeMs)
{
    // A key time before the last one (a clock that wrapped around) starts over too.
    if (!m_lastKeyMs || timeMs - *m_lastKeyMs >= IntervalMs || timeMs < *m_lastKeyMs)
        m_typed.clear();
    m_lastKeyMs = timeMs;
}

std::optional<std::size_t> TypeAhead::type(
    std::string_view utf8, std::int64_t timeMs, const catalogue::ResultList& rows)
{
    startOrGoOn(timeMs);
    m_typed.emplace_back(utf8);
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

// Catalogues of the CD era hold the cedilla where keyboards type the comma below, so the two
// count as the same letter, as they do in a search.
std::string TypeAhead::folded(std::string_view bytes) const
{
    return catalogue::WithCedillas(m_foldCase(bytes));
}

std::optional<std::size_t> TypeAhead::firstMatch(const catalogue::ResultList& rows) const
{
    std::string typed;
    for (const std::string& character : m_typed)
        typed += character;
    const std::string prefix = folded(typed);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (folded(rows.name(row)).starts_with(prefix))
            return row;
    }
    return std::nullopt;
}

}
