#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace catalogue {

// What the result list tells the window that shows it, and the one thing it asks of it. Both
// windows implement it; all text is catalogue bytes, decoded only by the window.
class ResultView
{
public:
    virtual ~ResultView() = default;

    // The rows were replaced or reordered: read them all again. No row is selected afterwards.
    // When it fails (a list control out of memory), the list drops its rows and calls it again.
    virtual void rowsChanged() = 0;
    virtual void scrollToTop(std::size_t row) = 0;
    virtual void showCdLabel(std::string_view text) = 0;
    virtual void showDescription(std::string_view text) = 0;
    // A modal box captioned "Error", with a stop icon.
    virtual void showError(std::string_view text) = 0;
    // A modal box captioned with the application's title, no icon.
    virtual void showMessage(std::string_view text) = 0;
    virtual std::optional<std::size_t> selectedRow() const = 0;
};

}
