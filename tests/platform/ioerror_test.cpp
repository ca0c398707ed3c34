#include "ioerror.h"

#include <gtest/gtest.h>

#include <cerrno>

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

TEST(IoError, MapsErrnoOntoTheCatalogueCodes)
{
    const std::pair<int, int> cases[] = {
        { ENOENT, 2 },
        { ENAMETOOLONG, 3 },
        { EMFILE, 4 },
        { ENFILE, 4 },
        { EACCES, 5 },
        { EPERM, 5 },
        { EAGAIN, 32 },
        { ENOSPC, 101 },
        { EIO, 30 },
        { ENOMEM, 31 },
    };
    for (const auto& [err, code] : cases)
        EXPECT_EQ(IoError::codeFromErrno(err), code) << "errno " << err;
}
