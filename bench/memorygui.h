#pragma once

#include "gui.h"
#include "resultlist.h"

#include <string>
#include <vector>

// The result list's controls without a screen, for timing the core as the window drives it.
struct MemoryList : catalogue::ListControl {
    std::vector<std::string> items;
    void clear() override { items.clear(); }
    void append(std::string_view name) override { items.emplace_back(name); }
    std::size_t count() const override { return items.size(); }
    std::string item(std::size_t row) const override { return items[row]; }
    std::optional<std::size_t> selectedRow() const override { return std::nullopt; }
    void scrollToTop(std::size_t) override { }
};

struct NoCaption : catalogue::Caption {
    void setText(std::string_view) override { }
};

struct QuietMessages : catalogue::MessageBoxes {
    std::vector<std::string> shown;
    void showError(std::string_view text) override { shown.emplace_back(text); }
    void showMessage(std::string_view text) override { shown.emplace_back(text); }
};

// The result list driven as the window drives it, on the controls above.
struct MemoryWindow {
    MemoryList list;
    NoCaption cd, description;
    QuietMessages messages;
    catalogue::ResultList results { list, cd, description, messages };
};
