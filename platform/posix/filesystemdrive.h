#pragma once

#include "drivetypes.h"

#include <string>
#include <sys/types.h>

namespace platform {

// Maps a file-system magic number from statfs onto a drive kind.
DriveType driveTypeForFileSystem(unsigned long magic);

// The drive kind of a mount, from its file system's magic number and its device (st_dev): a disk
// file system on a block device that sysfs (mounted at sysfsRoot) flags as removable, such as a
// USB stick or an SD card, is Removable rather than Fixed.
DriveType driveTypeOfMount(unsigned long magic, dev_t device, const std::string& sysfsRoot);

}
