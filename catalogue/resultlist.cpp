#include "resultlist.h"

#include "catalogscan.h"
#include "cdlabel.h"
#include "files.h"
#include "sort.h"

namespace catalogue {

ResultList::ResultList(ResultView& view)
    : m_view(view)
{
}

void ResultList::search(const platform::Files& files, const std::string& path,
    const SearchText& text, bool inDescriptions)
{
    m_view.showCdLabel({});
    m_view.showDescription({});
    m_names.clear();
    m_descriptions.clear();
    m_cdCodes.clear();
    m_capacityReached = false;
    if (!files.isRegularFile(path)) {
        m_view.rowsChanged();
        m_view.showError(MissingCatalogText);
        return;
    }

    {
        // The view learns of the rows once, also when reading ends in an error.
        struct TellView
        {
            ResultView& view;
            ~TellView() { view.rowsChanged(); }
        } tell { m_view };
        const Matcher matcher(text, inDescriptions);
        const auto stream = files.openForSharedReading(path);
        ScanCatalogue(*stream, matcher, [this](TCatalogEntry&& entry) {
            if (m_names.size() == Capacity) {
                m_capacityReached = true;
                return false;
            }
            m_names.push_back(std::move(entry.Name));
            m_descriptions.push_back(std::move(entry.Description));
            m_cdCodes.push_back(std::move(entry.CdCode));
            return true;
        });
    }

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
    m_view.rowsChanged();
}

}
