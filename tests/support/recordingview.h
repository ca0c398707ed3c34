#pragma once

#include "resultlist.h"

#include <optional>
#include <string>
#include <vector>

// The window without a screen: records what the result list tells it, and stands in for the
// user's selection. Tests and benchmarks drive the core through it as a window would.
struct RecordingView : catalogue::ResultView
{
    const catalogue::ResultList* rows = nullptr;
    std::optional<std::size_t> selected;
    std::vector<std::size_t> scrolledTo; // every scrollToTop since the rows last changed
    int rowsChangedCount = 0;
    std::string cd = "(untouched)";
    std::string description = "(untouched)";
    std::vector<std::string> shown; // "error: ..." or "message: ..."

    // The names as a view shows them.
    std::vector<std::string> items() const
    {
        std::vector<std::string> names;
        for (std::size_t row = 0; rows && row < rows->size(); ++row)
            names.emplace_back(rows->name(row));
        return names;
    }

    void rowsChanged() override
    {
        ++rowsChangedCount;
        selected.reset();
        scrolledTo.clear();
    }
    void scrollToTop(std::size_t row) override { scrolledTo.push_back(row); }
    void showCdLabel(std::string_view text) override { cd = text; }
    void showDescription(std::string_view text) override { description = text; }
    void showError(std::string_view text) override
    {
        shown.push_back("error: " + std::string(text));
    }
    void showMessage(std::string_view text) override
    {
        shown.push_back("message: " + std::string(text));
    }
    std::optional<std::size_t> selectedRow() const override { return selected; }
};

// A result list with its recording view.
struct RecordingWindow
{
    RecordingView view;
    catalogue::ResultList results { view };
    RecordingWindow() { view.rows = &results; }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;
};
