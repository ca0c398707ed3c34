#include "resultlist.h"

#include "catalogscan.h"
#include "cdlabel.h"
#include "files.h"
#include "sort.h"

#include <exception>

namespace catalogue {

ResultList::ResultList(ResultView& view)
    : m_view(view)
{
    m_names.reserve(Capacity);
    m_descriptions.reserve(Capacity);
    m_cdCodes.reserve(Capacity);
}

void ResultList::clearRows()
{
    m_names.clear();
    m_descriptions.clear();
    m_cdCodes.clear();
    m_capacityReached = false;
}

void ResultList::publishRows()
{
    try {
        m_view.rowsChanged();
    } catch (...) {
        // A view that could not show every row must not show some of them against rows the
        // list no longer matches: both go back to none. The view's error is the one reported.
        clearRows();
        try {
            m_view.rowsChanged();
        } catch (...) {
        }
        throw;
    }
}

void ResultList::search(const platform::Files& files, const std::string& path,
    const SearchText& text, bool inDescriptions)
{
    m_view.showCdLabel({});
    m_view.showDescription({});
    clearRows();
    if (!files.isRegularFile(path)) {
        publishRows();
        m_view.showError(MissingCatalogText);
        return;
    }

    // The view learns of the rows once, also when reading ends in an error. That error came
    // first, so it is the one reported even if the view then fails as well.
    std::exception_ptr readError;
    try {
        const Matcher matcher(text, inDescriptions);
        const auto stream = files.openForSharedReading(path);
        ScanCatalogue(*stream, matcher, [this](TCatalogEntry&& entry) {
            if (m_names.size() == Capacity) {
                m_capacityReached = true;
                return false;
            }
            // Never reallocates (the constructor reserved the capacity) and moving a string
            // cannot fail, so a row is added to all three columns or to none.
            m_names.push_back(std::move(entry.Name));
            m_descriptions.push_back(std::move(entry.Description));
            m_cdCodes.push_back(std::move(entry.CdCode));
            return true;
        });
    } catch (...) {
        readError = std::current_exception();
    }
    if (readError) {
        try {
            publishRows();
        } catch (...) {
        }
        std::rethrow_exception(readError);
    }
    publishRows();

    if (m_names.empty()) {
        m_view.showMessage(NotFoundText);
        return;
    }
    m_view.scrollToTop(0);
    if (m_capacityReached)
        m_view.showMessage(TooManyText);
}

void ResultList::showSelected()
{
    const auto row = m_view.selectedRow();
    if (!row || *row >= size())
        return;
    m_view.showCdLabel(FormatCdLabel(m_cdCodes[*row]));
    m_view.showDescription(m_descriptions[*row]);
}

void ResultList::sort()
{
    SortResultList(m_names, m_descriptions, m_cdCodes, size());
    publishRows();
}

}
