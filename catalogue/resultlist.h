#pragma once

#include "resultview.h"
#include "searchtext.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Files;
}

namespace catalogue {

// The result of the last search, in file order or sorted: names and, row for row, the
// descriptions and CD codes. It runs search, details and sort on its own rows and tells its view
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

    std::size_t size() const { return m_names.size(); }
    const std::string& name(std::size_t row) const { return m_names.at(row); }
    // True when the last search found more entries than the list holds.
    bool capacityReached() const { return m_capacityReached; }

private:
    void clearRows();
    // Tells the view the rows changed; if it cannot show them, no rows are left on either side.
    void publishRows();

    ResultView& m_view;
    std::vector<std::string> m_names; // the items of ListaProg
    std::vector<std::string> m_descriptions; // Descrieri
    std::vector<std::string> m_cdCodes; // NumereCD
    bool m_capacityReached = false;
};

}
