#pragma once

#include "drivetype.h"

namespace platform {

// Maps a file-system magic number from statfs onto a drive kind.
DriveType driveTypeForFileSystem(unsigned long magic);

}
