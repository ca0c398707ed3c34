#include "resultlist.h"

#include "catalogscan.h"
#include "cdlabel.h"
#include "files.h"
#include "sort.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace catalogue {

ResultList::ResultList(ResultView& view)
    : m_view(view)
    , m_rows(Capacity)
{
}

void ResultList::clearRows()
{
    m_rows.clear();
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
        ScanCatalogue(*stream, matcher, [this](const TCatalogEntry& entry) {
            if (m_rows.size() == Capacity) {
                m_capacityReached = true;
                return false;
            }
            // A row whose text cannot be held is a line too long for memory; the rows before
            // it stay, as the table adds a row whole or not at all.
            try {
                m_rows.add(entry.Name, entry.Description, entry.CdCode);
            } catch (const std::bad_alloc&) {
                throw std::length_error(std::string(LineTooLongText));
            }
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

    if (m_rows.size() == 0) {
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
    m_view.showCdLabel(FormatCdLabel(m_rows.cdCode(*row)));
    m_view.showDescription(m_rows.description(*row));
}

void ResultList::sort()
{
    SortResultList(m_rows, size());
    publishRows();
}

}
