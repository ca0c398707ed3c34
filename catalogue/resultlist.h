#pragma once

#include "resultview.h"
#include "rowtable.h"
#include "searchtext.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {
class Files;
}

namespace catalogue {

// The result of the last search, in file order or sorted: names and, row for row, the
// descriptions and CD codes, kept in a few large blocks (a search's rows cost a handful of
// allocations, not three each). It runs search, details and sort on its own rows and tells its view
// what changed.
class ResultList
{
public:
    static constexpr std::size_t Capacity = 10001;

    static constexpr std::string_view MissingCatalogText
        = "Fisierul ce contine lista programelor nu a fost gasit!! Reinstalati sau copiati "
          "fisierul <lista.dat> in directorul de executie!";
    static constexpr std::string_view NotFoundText = "Textul cautat nu a fost gasit!!";
    static constexpr std::string_view TooManyText
        = "Sunt afisate doar primele 10001 programe gasite. Restrangeti cautarea!";

    explicit ResultList(ResultView& view);

    // Rebuilds the rows from the catalogue at path with the entries that match. A missing file
    // and an empty result are told to the user; a read error propagates as IoError, after the
    // view was told about the rows found before it. An error of the view propagates too; the
    // list and the view then hold no rows.
    void search(const platform::Files& files, const std::string& path, const SearchText& text,
        bool inDescriptions);

    // Shows the selected row's CD label and description; with no row selected nothing changes.
    void showSelected();

    // Orders the rows by name, the three columns together. The captions are left alone.
    void sort();

    std::size_t size() const { return m_rows.size(); }
    std::string_view name(std::size_t row) const { return m_rows.name(row); }
    // True when the last search found more entries than the list holds.
    bool capacityReached() const { return m_capacityReached; }

private:
    void clearRows();
    // Tells the view the rows changed; if it cannot show them, no rows are left on either side.
    void publishRows();

    ResultView& m_view;
    RowTable m_rows; // the items of ListaProg, with their Descrieri and NumereCD
    bool m_capacityReached = false;
};

}
