#include "posix/errnocode.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(ErrnoCode, MapsErrnoOntoTheCatalogueCodes)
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
        EXPECT_EQ(platform::ioErrorCodeFromErrno(err), code) << "errno " << err;
}
