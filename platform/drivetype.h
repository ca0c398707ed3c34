#pragma once

#include <string>

namespace platform {

// The kinds of drive the install-path registration tells apart.
enum class DriveType { Unknown, Removable, Fixed, Remote, CdRom, RamDisk };

// The kind of drive (on Linux: the file system of the mount) that holds path.
// Anything that cannot be determined is Unknown.
DriveType driveTypeOf(const std::string& path);

// Maps a file-system magic number from statfs onto a drive kind.
DriveType driveTypeForFileSystem(unsigned long magic);

bool isFixedDrive(const std::string& path);

}
