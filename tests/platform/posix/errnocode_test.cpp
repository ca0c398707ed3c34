/*
 * Checks the translation of errno values into catalogue codes, where several values may share one
 * code: ENOTDIR, ELOOP and EISDIR all give 3, while EAGAIN, EBUSY and ETXTBSY all give 32.
 */
#include "posix/errnocode.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(ErrnoCode, MapsErrnoOntoTheCatalogueCodes)
{
    const std::pair<int, int> cases[] = {
        { ENOENT, 2 },
        { ENOTDIR, 3 },
        { ENAMETOOLONG, 3 },
        { ELOOP, 3 },
        { EINVAL, 3 },
        { EISDIR, 3 },
        { EMFILE, 4 },
        { ENFILE, 4 },
        { EACCES, 5 },
        { EPERM, 5 },
        { EROFS, 5 },
        { ENXIO, 21 },
        { ENODEV, 21 },
        { ENOMEDIUM, 21 },
        { EIO, 30 },
        { ENOMEM, 31 },
        { EAGAIN, 32 },
        { EBUSY, 32 },
        { ETXTBSY, 32 },
        { ENOSPC, 101 },
        { EDQUOT, 101 },
    };
    for (const auto& [err, code] : cases)
        EXPECT_EQ(platform::ioErrorCodeFromErrno(err), code) << "errno " << err;
}
