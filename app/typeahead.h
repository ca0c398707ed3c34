#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {
class ResultList;
}

namespace app {

// Type-ahead of a classic list box: characters typed less than IntervalMs apart are collected,
// and the list selects the first row from the top whose name begins with them, ASCII case
// ignored. Times are passed in, so the rule runs without a clock or a toolkit.
class TypeAhead
{
public:
    static constexpr std::int64_t IntervalMs = 500;

    // One typed character as UTF-8 and, where it has a place there, as Windows-1250 bytes: a
    // name may begin with either. Returns the row to select (the click event follows), or nothing
    // to leave the selection as it is.
    std::optional<std::size_t> type(std::string_view utf8,
        const std::optional<std::string>& windows1250, std::int64_t timeMs,
        const catalogue::ResultList& rows);

    // Drops the last collected character. With nothing left collected it gives row 0, also on an
    // empty list, where the click event then comes with no row selected.
    std::optional<std::size_t> backspace(std::int64_t timeMs, const catalogue::ResultList& rows);

private:
    struct Typed
    {
        std::string utf8;
        std::optional<std::string> windows1250;
    };

    void startOrGoOn(std::int64_t timeMs);
    std::optional<std::size_t> firstMatch(const catalogue::ResultList& rows) const;

    std::vector<Typed> m_typed;
    std::optional<std::int64_t> m_lastKeyMs;
};

}
