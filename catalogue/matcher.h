#pragma once

#include "catalogentry.h"
#include "displaytext.h"
#include "searchtext.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// The search rule: the typed text, ASCII case ignored, is shown in the name, or also in the
// description when inDescriptions is set. A field is looked in for the form of the text in the
// encoding it is shown in, so a byte that is a letter in one encoding and a piece of another
// letter in the other finds nothing. An empty text occurs nowhere.
class Matcher
{
public:
    // A form of the text, ASCII-lowered (so a search lowers it once, not once per line), and the
    // encoding a field must be shown in for it to count there: none for ASCII, which both show
    // alike.
    struct Form
    {
        std::string bytes;
        std::optional<TextEncoding> shownIn;
    };

    Matcher(const SearchText& text, bool inDescriptions);

    bool matches(const TCatalogEntry& entry) const;

    // The forms that can occur, at most two: none of an empty text, one of ASCII.
    const std::vector<Form>& forms() const { return m_forms; }

private:
    void add(std::string_view form, TextEncoding encoding);
    bool occursIn(std::string_view field) const;

    std::vector<Form> m_forms;
    bool m_inDescriptions;
};

}
