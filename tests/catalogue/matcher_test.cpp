#include "matcher.h"

#include <gtest/gtest.h>

using namespace catalogue;

TEST(MatchesSearch, FindsTheTextInNamesAndOptionallyInDescriptions)
{
    struct Case {
        const char* name;
        const char* programName;
        const char* description;
        const char* text;
        bool inDescriptions;
        bool expected;
    };
    const Case cases[] = {
        { "name, same case", "EditorX", "", "Edit", false, true },
        { "name, other case", "EditorX", "", "edit", false, true },
        { "upper case inside the name", "xEDITy", "", "edit", false, true },
        { "text in capitals", "editor", "", "EDIT", false, true },
        { "absent", "Viewer", "editor", "edit", false, false },
        { "description ignored without the flag", "Viewer", "text editor", "edit", false, false },
        { "description searched with the flag", "Viewer", "text editor", "edit", true, true },
        { "description in other case", "Viewer", "TEXT EDITOR", "Edit", true, true },
        { "empty text matches nothing", "Editor", "Editor", "", true, false },
        { "empty name, matching description", "", "editor", "edit", true, true },
        { "blanks count", "Editor X", "", "r X", false, true },
        { "blanks count when absent", "EditorX", "", " X", false, false },
        // Windows-1250 s-cedilla (0xBA) and S-cedilla (0xAA): no case folding outside ASCII.
        { "diacritic, same byte", "Mo\xBA", "", "\xBA", false, true },
        { "diacritic, other case", "Mo\xBA", "", "\xAA", false, false },
        { "text longer than the name", "Ed", "", "Edit", false, false },
    };
    for (const auto& c : cases) {
        const TCatalogEntry entry { "01/2000", c.programName, c.description };
        EXPECT_EQ(MatchesSearch(entry, c.text, c.inDescriptions), c.expected) << c.name;
    }
}
