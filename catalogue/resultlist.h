#pragma once

#include "gui.h"
#include "searchtext.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {
class Files;
}

namespace catalogue {

// The result of the last search: the names in the list control, and beside them, row for row,
// the descriptions and CD codes. It also drives the two detail captions.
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

    ResultList(ListControl& names, Caption& cdLabel, Caption& description, MessageBoxes& messages);

    // Rebuilds the list from the catalogue at path with the entries that match. A missing file
    // and an empty result are told to the user; a read error propagates as IoError and leaves
    // the rows found before it in place.
    void search(const platform::Files& files, const std::string& path, const SearchText& text,
        bool inDescriptions);

    // Shows the selected row's CD label and description; with no row selected nothing changes.
    void showSelected();

    // Orders the rows by name, the three columns together. The captions are left alone.
    void sort();

private:
    ListControl& m_names;
    Caption& m_cdLabel;
    Caption& m_description;
    MessageBoxes& m_messages;
    std::vector<std::string> m_descriptions; // Descrieri
    std::vector<std::string> m_cdCodes; // NumereCD
};

}
