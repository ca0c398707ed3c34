/*
 * Runs ParseCatalogLine over a table of line shapes, from a full line down to an empty one, and
 * compares the three fields it cuts out. Short lines are expected to give empty fields, not an
 * error.
 */
#include "catalogentry.h"

#include <gtest/gtest.h>

using namespace catalogue;
using namespace std::string_literals;

TEST(ParseCatalogLine, CutsEveryLineShape)
{
    struct Case
    {
        const char* name;
        std::string line, cd, programName, description;
    };
    // Character 0 is dropped, 1 to 7 are the CD code, 8 is dropped, and the body runs from 9 up to
    // the line's last character, which is left out. A body field counts only when a tab closes it:
    // in the second row the description's tab is that last character, so the description is empty.
    const Case cases[] = {
        { "full line, last character dropped", "x03/2001xUtil\tEditorX\tEditor de texte\tz",
            "03/2001", "EditorX", "Editor de texte" },
        { "closing tab is the dropped last character", "x03/2001xUtil\tEditorX\tEditor de texte\t",
            "03/2001", "EditorX", "" },
        { "empty leading field", "x03/2001x\tEditorX\tDescriere\t1", "03/2001", "EditorX",
            "Descriere" },
        { "the first field is always dropped", "x03/2001xEditorX\tDescriere\t1", "03/2001",
            "Descriere", "" },
        { "no tab in the body", "x03/2001xEditorX Descriere", "03/2001", "", "" },
        { "nine characters", "x03/2001x", "03/2001", "", "" },
        { "ten characters", "x03/2001x\t", "03/2001", "", "" },
        { "one character", "x", "", "", "" },
        { "short CD code", "x03/2", "03/2", "", "" },
        { "empty line", "", "", "", "" },
        { "blanks kept, later fields ignored", "x12-1999x u \t Name \t Desc \tmore\tfields\t!",
            "12-1999", " Name ", " Desc " },
        { "empty name, description present", "x01/1999xU\t\tSoft\t!", "01/1999", "", "Soft" },
        { "tab inside the CD code is kept", "x0\t/1999xU\tN\tD\t!", "0\t/1999", "N", "D" },
        { "NUL bytes are ordinary", "x01/1999xU\tA\0B\tD\t!"s, "01/1999", "A\0B"s, "D" },
    };
    for (const auto& c : cases) {
        const TCatalogEntry entry = ParseCatalogLine(c.line);
        EXPECT_EQ(entry.CdCode, c.cd) << c.name;
        EXPECT_EQ(entry.Name, c.programName) << c.name;
        EXPECT_EQ(entry.Description, c.description) << c.name;
    }
}
