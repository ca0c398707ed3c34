#include "ioerror.h"

#include <cerrno>

namespace platform {

namespace {

    constexpr int kFileNotFound = 2;
    constexpr int kInvalidFilename = 3;
    constexpr int kTooManyOpenFiles = 4;
    constexpr int kAccessDenied = 5;
    constexpr int kNotReady = 21;
    constexpr int kReadFault = 30;
    constexpr int kGeneralFailure = 31;
    constexpr int kSharingViolation = 32;
    constexpr int kReadBeyondEnd = 100;
    constexpr int kDiskFull = 101;
    constexpr int kInvalidNumericInput = 106;

}

IoError::IoError(int code)
    : std::runtime_error(textFor(code))
    , m_code(code)
{
}

std::string IoError::textFor(int code)
{
    switch (code) {
    case kFileNotFound:
        return "File not found";
    case kInvalidFilename:
        return "Invalid filename";
    case kTooManyOpenFiles:
        return "Too many open files";
    case kAccessDenied:
        return "File access denied";
    case kReadBeyondEnd:
        return "Read beyond end of file";
    case kDiskFull:
        return "Disk full";
    case kInvalidNumericInput:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

int IoError::codeFromErrno(int err)
{
    switch (err) {
    case ENOENT:
        return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
    case EISDIR:
        return kInvalidFilename;
    case EMFILE:
    case ENFILE:
        return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return kAccessDenied;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
        return kSharingViolation;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return kNotReady;
    case EIO:
        return kReadFault;
    case ENOSPC:
    case EDQUOT:
        return kDiskFull;
    default:
        return kGeneralFailure;
    }
}

void throwIoErrorFromErrno(int err)
{
    throw IoError(IoError::codeFromErrno(err));
}

}
