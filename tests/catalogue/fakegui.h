/*
 * Code under test writes through the overridden calls of the control interfaces, and a test reads
 * the public fields directly. The selection goes the other way: no member here sets it to a row,
 * so that is done from outside.
 */
#pragma once

#include "gui.h"

#include <string>
#include <vector>

// In-memory stand-ins for the window's controls, recording what the user would see.
struct FakeList : catalogue::ListControl {
    std::vector<std::string> items;
    std::optional<std::size_t> selected;
    std::vector<std::size_t> scrolledTo; // every scrollToTop call since the last clear

    void clear() override
    {
        items.clear();
        selected.reset();
        scrolledTo.clear();
    }
    void append(std::string_view name) override { items.emplace_back(name); }
    std::size_t count() const override { return items.size(); }
    // at() throws std::out_of_range for a row past the end, where [] would be undefined behaviour.
    std::string item(std::size_t row) const override { return items.at(row); }
    std::optional<std::size_t> selectedRow() const override { return selected; }
    void scrollToTop(std::size_t row) override { scrolledTo.push_back(row); }
};

struct FakeCaption : catalogue::Caption {
    // Tells a caption never set from one set to empty text.
    std::string text = "(untouched)";
    void setText(std::string_view t) override { text = t; }
};

struct FakeMessages : catalogue::MessageBoxes {
    // Both kinds share one vector, which keeps the order they were shown in.
    std::vector<std::string> shown; // "error: ..." or "message: ..."
    void showError(std::string_view text) override { shown.push_back("error: " + std::string(text)); }
    void showMessage(std::string_view text) override
    {
        shown.push_back("message: " + std::string(text));
    }
};
