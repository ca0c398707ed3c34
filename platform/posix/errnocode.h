#pragma once

namespace platform {

// Maps an errno value onto the codes IoError carries.
int ioErrorCodeFromErrno(int err);

[[noreturn]] void throwIoErrorFromErrno(int err);

}
