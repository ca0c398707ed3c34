#include "resultlist.h"

#include "catalogscan.h"
#include "cdlabel.h"
#include "files.h"
#include "sort.h"

namespace catalogue {

ResultList::ResultList(
    ListControl& names, Caption& cdLabel, Caption& description, MessageBoxes& messages)
    : m_names(names)
    , m_cdLabel(cdLabel)
    , m_description(description)
    , m_messages(messages)
    , m_descriptions(Capacity)
    , m_cdCodes(Capacity)
{
}

void ResultList::search(const platform::Files& files, const std::string& path,
    const SearchText& text, bool inDescriptions)
{
    m_cdLabel.setText({});
    m_description.setText({});
    m_names.clear();
    if (!files.isRegularFile(path)) {
        m_messages.showError(MissingCatalogText);
        return;
    }

    const Matcher matcher(text, inDescriptions);
    std::size_t rows = 0;
    bool overflow = false;
    {
        const auto stream = files.openForSharedReading(path);
        ScanCatalogue(*stream, matcher, [&](TCatalogEntry&& entry) {
            if (rows == Capacity) {
                overflow = true;
                return false;
            }
            m_names.append(entry.Name);
            m_descriptions[rows] = std::move(entry.Description);
            m_cdCodes[rows] = std::move(entry.CdCode);
            ++rows;
            return true;
        });
    }

    if (rows == 0) {
        m_messages.showMessage(NotFoundText);
        return;
    }
    m_names.scrollToTop(0);
    if (overflow)
        m_messages.showMessage(TooManyText);
}

void ResultList::showSelected()
{
    const auto row = m_names.selectedRow();
    if (!row || *row >= m_names.count())
        return;
    m_cdLabel.setText(FormatCdLabel(m_cdCodes[*row]));
    m_description.setText(m_descriptions[*row]);
}

void ResultList::sort()
{
    const std::size_t n = m_names.count();
    std::vector<std::string> names(n);
    std::vector<std::string> descriptions(m_descriptions.begin(), m_descriptions.begin() + n);
    std::vector<std::string> cdCodes(m_cdCodes.begin(), m_cdCodes.begin() + n);
    for (std::size_t i = 0; i < n; ++i)
        names[i] = m_names.item(i);
    SortResultList(names, descriptions, cdCodes, n);
    m_names.clear();
    for (std::size_t i = 0; i < n; ++i) {
        m_names.append(names[i]);
        m_descriptions[i] = std::move(descriptions[i]);
        m_cdCodes[i] = std::move(cdCodes[i]);
    }
}

}
