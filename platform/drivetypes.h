#pragma once

#include <string>

namespace platform {

// The kinds of drive the install-path registration tells apart.
enum class DriveType { Unknown, Removable, Fixed, Remote, CdRom, RamDisk };

// The drive-type query. The methods are virtual so that tests can stand in for drives they
// cannot mount.
class DriveTypes
{
public:
    virtual ~DriveTypes() = default;

    // The kind of drive that holds path; anything that cannot be determined is Unknown.
    virtual DriveType driveTypeOf(const std::string& path) const;

    bool isFixed(const std::string& path) const { return driveTypeOf(path) == DriveType::Fixed; }
};

}
