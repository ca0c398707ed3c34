#include "filesystemdrive.h"

#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace {

// sysfs keeps the removable flag with the whole disk; a partition's folder sits inside its
// disk's folder. A device sysfs does not know (the anonymous devices of overlayfs or btrfs,
// say) carries no flag.
bool carriesRemovableFlag(dev_t device, const std::string& sysfsRoot)
{
    std::string disk = sysfsRoot + "/dev/block/" + std::to_string(major(device)) + ":"
        + std::to_string(minor(device));
    if (::access((disk + "/partition").c_str(), F_OK) == 0)
        disk += "/..";
    std::ifstream flag(disk + "/removable");
    char value = 0;
    return flag >> value && value == '1';
}

}

DriveType driveTypeForFileSystem(unsigned long magic)
{
    switch (magic) {
    case 0x9660: // iso9660
    case 0x15013346: // udf
        return DriveType::CdRom;
    case 0x6969: // nfs
    case 0x517B: // smb
    case 0xFF534D42: // cifs
    case 0xFE534D42: // smb2
    case 0x01021997: // 9p
    case 0x564C: // ncp
    case 0x73757245: // coda
    case 0x6B414653: // afs
        return DriveType::Remote;
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
        return DriveType::RamDisk;
    case 0xEF53: // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0x3153464A: // jfs
    case 0x52654973: // reiserfs
    case 0x4D44: // vfat
    case 0x2011BAB0: // exfat
    case 0x5346544E: // ntfs
    case 0x794C7630: // overlayfs, the root of most containers
        return DriveType::Fixed;
    default:
        return DriveType::Unknown;
    }
}

DriveType driveTypeOfMount(unsigned long magic, dev_t device, const std::string& sysfsRoot)
{
    const DriveType type = driveTypeForFileSystem(magic);
    if (type == DriveType::Fixed && carriesRemovableFlag(device, sysfsRoot))
        return DriveType::Removable;
    return type;
}

DriveType DriveTypes::driveTypeOf(const std::string& path) const
{
    struct statfs fileSystem = {};
    struct stat info = {};
    if (::statfs(path.c_str(), &fileSystem) != 0 || ::stat(path.c_str(), &info) != 0)
        return DriveType::Unknown;
    return driveTypeOfMount(static_cast<unsigned long>(fileSystem.f_type), info.st_dev, "/sys");
}

}
