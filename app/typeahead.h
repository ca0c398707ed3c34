#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {
class ResultList;
}

namespace app {

// Type-ahead of a classic list box: characters typed less than IntervalMs apart are collected,
// and the list selects the first row from the top whose name, as the list shows it, begins with
// them, case ignored as the system ignores it. Key times are passed in, so the rule runs without
// a clock or a toolkit.
class TypeAhead
{
public:
    static constexpr std::int64_t IntervalMs = 500;

    // The window system's case folding of catalogue bytes shown by the display rule (or of typed
    // UTF-8 text), as UTF-8. Two texts that differ only in case fold to the same bytes.
    using FoldCase = std::function<std::string(std::string_view bytes)>;

    explicit TypeAhead(FoldCase foldCase);

    // One typed character, in UTF-8, at the key's own time. Returns the row to select (the click
    // event follows), or nothing to leave the selection as it is.
    std::optional<std::size_t> type(
        std::string_view utf8, std::int64_t timeMs, const catalogue::ResultList& rows);

    // Drops the last collected character. With nothing left collected it gives row 0, also on an
    // empty list, where the click event then comes with no row selected.
    std::optional<std::size_t> backspace(std::int64_t timeMs, const catalogue::ResultList& rows);

private:
    void startOrGoOn(std::int64_t timeMs);
    std::string folded(std::string_view bytes) const;
    std::optional<std::size_t> firstMatch(const catalogue::ResultList& rows) const;

    FoldCase m_foldCase;
    std::vector<std::string> m_typed; // the collected characters, in UTF-8
    std::optional<std::int64_t> m_lastKeyMs;
};

}
