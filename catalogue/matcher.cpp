/*
 * Turns the typed text into at most two lowered byte forms, then looks for them in an entry's name
 * and, if asked, its description. The constructor folds the forms once, and matching folds only
 * the field. A hit on a form with bytes beyond ASCII counts only if DisplayEncoding gives the
 * field that form's encoding.
 */
#include "matcher.h"

#include "stringops.h"

#include <algorithm>
#include <utility>

namespace catalogue {

Matcher::Matcher(const SearchText& text, bool inDescriptions)
    : m_inDescriptions(inDescriptions)
{
    add(text.utf8, TextEncoding::Utf8);
    if (text.windows1250)
        add(*text.windows1250, TextEncoding::Windows1250);
}

void Matcher::add(std::string_view form, TextEncoding encoding)
{
    if (form.empty())
        return;
    Form lowered { AsciiLower(form), std::nullopt };
    if (std::any_of(form.begin(), form.end(), [](char c) { return (c & 0x80) != 0; }))
        lowered.shownIn = encoding;
    else if (!m_forms.empty() && m_forms.front().bytes == lowered.bytes)
        return; // ASCII is the same in both
    m_forms.push_back(std::move(lowered));
}

bool Matcher::matches(const TCatalogEntry& entry) const
{
    return occursIn(entry.Name) || (m_inDescriptions && occursIn(entry.Description));
}

bool Matcher::occursIn(std::string_view field) const
{
    // Most fields hold no form at all: their encoding is worked out only for one that does.
    std::optional<TextEncoding> shownIn;
    return std::any_of(m_forms.begin(), m_forms.end(), [&](const Form& form) {
        if (!ContainsAsciiFolded(field, form.bytes))
            return false;
        if (!form.shownIn)
            return true;
        if (!shownIn)
            shownIn = DisplayEncoding(field);
        return *shownIn == *form.shownIn;
    });
}

}
