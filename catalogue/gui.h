#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The few toolkit operations the catalogue work needs; the window implements them, tests fake them.
namespace catalogue {

// A list of names that never sorts itself: items stay in the order they are appended.
class ListControl
{
public:
    virtual ~ListControl() = default;
    // Empties the list; no row is selected afterwards and the first row is at the top.
    virtual void clear() = 0;
    virtual void append(std::string_view name) = 0;
    virtual std::size_t count() const = 0;
    virtual std::string item(std::size_t row) const = 0;
    virtual std::optional<std::size_t> selectedRow() const = 0;
    virtual void scrollToTop(std::size_t row) = 0;
};

// A label whose text can be set.
class Caption
{
public:
    virtual ~Caption() = default;
    virtual void setText(std::string_view text) = 0;
};

// Modal message boxes with one OK button; both wait until the user closes them.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // Captioned "Error", with a stop icon.
    virtual void showError(std::string_view text) = 0;
    // Captioned with the application's title, no icon.
    virtual void showMessage(std::string_view text) = 0;
};

}
