/*
 * Translates errno values into the codes of IoError, several to one, and throws them as
 * exceptions.
 */
#include "errnocode.h"

#include "ioerror.h"

#include <cerrno>

namespace platform {

int ioErrorCodeFromErrno(int err)
{
    switch (err) {
    case ENOENT:
        return IoError::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
    case EISDIR:
        return IoError::InvalidFilename;
    case EMFILE:
    case ENFILE:
        return IoError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return IoError::AccessDenied;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
        return IoError::SharingViolation;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return IoError::NotReady;
    case EIO:
        return IoError::ReadFault;
    case ENOSPC:
    case EDQUOT:
        return IoError::DiskFull;
    // Zero ends up here as well, so call this only after a failure.
    default:
        return IoError::GeneralFailure;
    }
}

// Takes the value as an argument and never reads errno, which later calls may have changed.
void throwIoErrorFromErrno(int err)
{
    throw IoError(ioErrorCodeFromErrno(err));
}

}
