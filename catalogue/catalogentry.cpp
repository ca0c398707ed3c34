#include "catalogentry.h"

#include "stringops.h"

namespace catalogue {

TCatalogEntry ParseCatalogLine(std::string_view line)
{
    TCatalogEntry entry;
    entry.CdCode = SubStringView(line, 2, 7);
    // The body runs from the tenth character to the one before the last. Its fields end at tabs:
    // the first is dropped, then come the name and the description, each kept only when the tab
    // that closes it is there.
    if (line.size() <= 10)
        return entry;
    const char* const end = line.data() + line.size() - 1;
    const char* const dropped = FindByte(line.data() + 9, end, '\t');
    const char* const name = dropped == end ? end : FindByte(dropped + 1, end, '\t');
    if (name == end)
        return entry;
    entry.Name = std::string_view(dropped + 1, static_cast<std::size_t>(name - dropped - 1));
    const char* const description = FindByte(name + 1, end, '\t');
    if (description != end)
        entry.Description
            = std::string_view(name + 1, static_cast<std::size_t>(description - name - 1));
    return entry;
}

}
