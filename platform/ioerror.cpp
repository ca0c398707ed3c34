/*
 * Builds the exception for a failed file operation, its message looked up from the code so that
 * the two agree.
 */
#include "ioerror.h"

namespace platform {

IoError::IoError(int code)
    : std::runtime_error(textFor(code))
    , m_code(code)
{
}

std::string IoError::textFor(int code)
{
    switch (code) {
    case FileNotFound:
        return "File not found";
    case InvalidFilename:
        return "Invalid filename";
    case TooManyOpenFiles:
        return "Too many open files";
    case AccessDenied:
        return "File access denied";
    case ReadBeyondEnd:
        return "Read beyond end of file";
    case DiskFull:
        return "Disk full";
    case InvalidNumericInput:
        return "Invalid numeric input";
    default:
        // Codes that have a constant but no case come here too: SharingViolation gives "I/O error
        // 32".
        return "I/O error " + std::to_string(code);
    }
}

}
