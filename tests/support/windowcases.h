#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What both windows must do with the same keys and the same typed searches, written once; each
// window's test drives its own toolkit through every case. Controls, keys and outcomes are named
// here the way the user sees them, not the way a toolkit does. Every case runs on both windows.

// One catalogue line as the window tests write them.
inline std::string line(
    const std::string& cd, const std::string& name, const std::string& description)
{
    return "[" + cd + "]Util\t" + name + "\t" + description + "\t;\r\n";
}

namespace windowcases {

// Names chosen so that a search for "edit" lists them unsorted and type-ahead has prefixes to
// find; Windows-1250 bytes (0xBA is s-cedilla) and an "&" that must stay plain text.
inline const std::string kCatalogue = line("03/2001", "EditorX", "Editor de texte")
    + line("12-1999", "beta edit", "Arata imagini") + line("05/2000", "alpha edit", "Alt editor")
    + line("01/1998", "Alfa Edit", "Program vechi") + line("07/2002", "xEDITy", "Editor hex")
    + line("09/2003", "Viewer", "Vede tot")
    + line("10/2003",
        "\xBA"
        "coala",
        "Jocuri \xBA"
        "colare")
    + line("11/2004", "Tom & Jerry", "Desene &cu pisici");
// What a search for "edit" in it lists, and that sorted.
inline const std::vector<std::string> kEditNames { "EditorX", "beta edit", "alpha edit",
    "Alfa Edit", "xEDITy" };
inline const std::vector<std::string> kEditSorted { "Alfa Edit", "EditorX", "alpha edit",
    "beta edit", "xEDITy" };

enum class Control { Edit, CheckBox, List, Cauta, Sortare, Iesire };

enum class Key {
    Enter,
    KeypadEnter,
    Escape,
    F1,
    Letter, // the key of KeyCase::letter
    // KeyCase::letter as a character alone, with no key pressed for it: what an input method or
    // an on-screen keyboard sends.
    Character,
};

enum Modifier { NoModifier = 0, Shift = 1, Ctrl = 2, Alt = 4 };

enum class Outcome {
    Search, // Cauta pressed
    Sort, // Sortare pressed
    Exit, // Iesire pressed
    Typed, // the letter is added to the edit's text, no button pressed
    Nothing,
};

// Each case starts after a search for "edit" in kCatalogue, with "view" then put in the edit: a
// search lists "Viewer" alone, a sort the five edit names sorted, and nothing leaves them as they
// were.
struct KeyCase
{
    const char* name;
    Control focus;
    Key key;
    char letter; // for Key::Letter in lower case, for Key::Character as it is typed
    int modifiers;
    Outcome outcome;
};

inline const std::vector<KeyCase>& keyCases()
{
    using C = Control;
    using K = Key;
    using O = Outcome;
    static const std::vector<KeyCase> cases = {
        { "Enter in the edit searches", C::Edit, K::Enter, 0, NoModifier, O::Search },
        { "keypad Enter in the edit searches", C::Edit, K::KeypadEnter, 0, NoModifier, O::Search },
        { "Shift+Enter does nothing", C::Edit, K::Enter, 0, Shift, O::Nothing },
        { "Ctrl+Enter does nothing", C::List, K::Enter, 0, Ctrl, O::Nothing },
        { "Enter on the check box searches", C::CheckBox, K::Enter, 0, NoModifier, O::Search },
        { "Enter in the list searches again", C::List, K::Enter, 0, NoModifier, O::Search },
        { "Enter on Cauta searches", C::Cauta, K::Enter, 0, NoModifier, O::Search },
        { "Enter on Sortare sorts", C::Sortare, K::Enter, 0, NoModifier, O::Sort },
        { "Enter on Iesire exits", C::Iesire, K::Enter, 0, NoModifier, O::Exit },
        { "Escape in the edit does nothing", C::Edit, K::Escape, 0, NoModifier, O::Nothing },
        { "Escape on Iesire does nothing", C::Iesire, K::Escape, 0, NoModifier, O::Nothing },
        { "F1 does nothing", C::Edit, K::F1, 0, NoModifier, O::Nothing },
        { "Alt+C searches", C::Edit, K::Letter, 'c', Alt, O::Search },
        { "Alt+S sorts", C::List, K::Letter, 's', Alt, O::Sort },
        { "Alt+I exits", C::Edit, K::Letter, 'i', Alt, O::Exit },
        // On a button or the check box the accelerator letters work alone, in either case.
        { "c on a button searches", C::Sortare, K::Letter, 'c', NoModifier, O::Search },
        { "s on the check box sorts", C::CheckBox, K::Letter, 's', NoModifier, O::Sort },
        { "i on a button exits", C::Cauta, K::Letter, 'i', NoModifier, O::Exit },
        { "Shift+C on a button searches", C::Sortare, K::Letter, 'c', Shift, O::Search },
        { "Shift+S on the check box sorts", C::CheckBox, K::Letter, 's', Shift, O::Sort },
        { "Shift+I on Iesire exits", C::Iesire, K::Letter, 'i', Shift, O::Exit },
        { "capital C typed on a button searches", C::Iesire, K::Character, 'C', NoModifier,
            O::Search },
        { "Ctrl+S on a button does nothing", C::Cauta, K::Letter, 's', Ctrl, O::Nothing },
        { "s in the edit is typed", C::Edit, K::Letter, 's', NoModifier, O::Typed },
        { "Shift+S in the edit is typed", C::Edit, K::Letter, 's', Shift, O::Typed },
        { "i in the list is type-ahead", C::List, K::Letter, 'i', NoModifier, O::Nothing },
    };
    return cases;
}

// The character a key case makes: its letter, in capitals with Shift.
inline char typedCharacter(const KeyCase& test)
{
    const bool capital = test.key == Key::Letter && test.modifiers & Shift;
    return capital ? static_cast<char>(test.letter - 'a' + 'A') : test.letter;
}

// Type-ahead in the list of a search for "edit" in kCatalogue, step after step: keys typed a
// pause longer than type-ahead's interval after the last start afresh, keys typed quickly add to
// what was collected. A letter finds the first name from the top that starts with what was
// collected, case ignored; "\b" is Backspace.
struct TypeAheadStep
{
    const char* typed;
    bool afresh;
    std::size_t row; // selected after the step
    // Details shown after it, null where not checked; with clearedFirst the CD label is emptied
    // before the step, to show that the row was shown again.
    const char* cd;
    const char* description;
    bool clearedFirst;
};

inline const std::vector<TypeAheadStep>& typeAheadSteps()
{
    static const std::vector<TypeAheadStep> steps = {
        { "a", true, 2, nullptr, "Alt editor", false }, // "alpha edit"
        { "alf", true, 3, nullptr, nullptr, false }, // "Alfa Edit"
        { "E", true, 0, nullptr, nullptr, false }, { "x", true, 4, nullptr, nullptr, false },
        { "zz", true, 4, "Iulie 2002", nullptr, false }, // no match leaves the selection
        { "al", true, 2, nullptr, nullptr, false },
        { "\b", false, 2, nullptr, nullptr, false }, // "a": still alpha
        { "\b", false, 0, "Martie 2001", nullptr, false }, // nothing collected: the first row
        { "\b", true, 0, "Martie 2001", nullptr, true }, // Backspace on row 0 shows it again
    };
    return steps;
}

// Tabbed to after a search, with no row selected, the list's first arrow key selects the
// focused row, the first; the next keys move on from there. With one row listed, and several.
enum class ListKey { Down, End };
struct ListKeyStep
{
    ListKey key;
    std::size_t row; // selected after the key
    const char* cd; // shown after it
};
struct FirstArrowCase
{
    const char* searched;
    std::vector<ListKeyStep> steps;
};

inline const std::vector<FirstArrowCase>& firstArrowCases()
{
    static const std::vector<FirstArrowCase> cases = {
        { "view",
            { { ListKey::Down, 0, "Septembrie 2003" }, { ListKey::Down, 0, "Septembrie 2003" },
                { ListKey::End, 0, "Septembrie 2003" } } },
        { "edit",
            { { ListKey::Down, 0, "Martie 2001" }, { ListKey::Down, 1, "Decembrie 1999" },
                { ListKey::End, 4, "Iulie 2002" } } },
    };
    return cases;
}

// A search typed in the edit, and what it lists (none: the box saying nothing was found).
struct SearchCase
{
    const char* name;
    std::string catalogue;
    const char* typed; // UTF-8
    bool inDescriptions;
    std::vector<std::string> names; // UTF-8
    // The description the first row shows once chosen; null to leave it unchecked.
    const char* firstDescription;
};

inline const std::vector<SearchCase>& searchCases()
{
    const std::string utf8 = line("03/2001", "Editor \xC4\x83sta",
        "Jocuri \xC8\x99"
        "colare");
    // Typed a-circumflex's Windows-1250 byte begins a UTF-8 dash and quote, which show no such
    // letter.
    const std::string dashes = line("03/2001", "Editor \xE2\x80\x93 edi\xC8\x9Bia 2", "d")
        + line("04/2001", "C\xC3\xA2mp", "d")
        + line("05/2001",
            "Joc \xE2\x80\x99"
            "95",
            "d");
    const std::string scoala = "\xC5\x9F"
                               "coala";
    const char* scolare = "Jocuri \xC5\x9F"
                          "colare";
    static const std::vector<SearchCase> cases = {
        { "typed s-cedilla finds the Windows-1250 s-cedilla", kCatalogue,
            "\xC5\x9F"
            "col",
            true, { scoala }, scolare },
        { "typed s-comma finds the Windows-1250 s-cedilla", kCatalogue,
            "\xC8\x99"
            "col",
            true, { scoala }, scolare },
        { "typed s-comma finds it in the names alone", kCatalogue,
            "\xC8\x99"
            "coa",
            false, { scoala }, nullptr },
        { "a-breve in a UTF-8 catalogue", utf8, "\xC4\x83sta", false, { "Editor \xC4\x83sta" },
            nullptr },
        { "s-comma in a UTF-8 catalogue's descriptions", utf8,
            "\xC8\x99"
            "col",
            true, { "Editor \xC4\x83sta" }, nullptr },
        { "a typed letter finds only the fields showing it", dashes, "\xC3\xA2", false,
            { "C\xC3\xA2mp" }, nullptr },
        { "a description is not searched by default", kCatalogue, "tot", false, {}, nullptr },
        { "descriptions widen the search", kCatalogue, "tot", true, { "Viewer" }, nullptr },
        { "an ampersand is plain text", kCatalogue, "jerry", false, { "Tom & Jerry" },
            "Desene &cu pisici" },
    };
    return cases;
}

// A case's name as one word of letters and digits, for test frameworks that want one.
inline std::string identifier(const char* name)
{
    std::string word;
    bool startsWord = true;
    for (const char* c = name; *c; ++c) {
        const bool alphanumeric
            = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (!alphanumeric) {
            startsWord = true;
            continue;
        }
        word += startsWord && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
        startsWord = false;
    }
    return word;
}

}
