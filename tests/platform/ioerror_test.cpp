/*
 * Checks that an IoError keeps the code it was given and that what() has a fixed text for known
 * codes and a numbered one for others, as for 32.
 */
#include "ioerror.h"

#include <gtest/gtest.h>

using platform::IoError;

TEST(IoError, NamesTheKnownCodesAndNumbersTheRest)
{
    const std::pair<int, const char*> cases[] = {
        { 2, "File not found" },
        { 3, "Invalid filename" },
        { 4, "Too many open files" },
        { 5, "File access denied" },
        { 100, "Read beyond end of file" },
        { 101, "Disk full" },
        { 106, "Invalid numeric input" },
        { 32, "I/O error 32" },
        { 30, "I/O error 30" },
    };
    for (const auto& [code, text] : cases) {
        const IoError error(code);
        EXPECT_EQ(error.code(), code);
        EXPECT_STREQ(error.what(), text);
    }
}
