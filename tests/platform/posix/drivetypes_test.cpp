/*
 * Checks how a file system's magic number, its device and the removable flag in sysfs decide the
 * DriveType. The first test uses the magic alone and the second asks about paths on the running
 * system. The third builds a small sysfs tree in a temporary folder and passes its root to
 * driveTypeOfMount, so the result does not depend on the machine's own disks.
 */
#include "posix/filesystemdrive.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/sysmacros.h>

using namespace platform;

TEST(DriveType, MapsFileSystemsOntoDriveKinds)
{
    const std::pair<unsigned long, DriveType> cases[] = {
        { 0xEF53, DriveType::Fixed }, // ext4
        { 0x58465342, DriveType::Fixed }, // xfs
        { 0x9660, DriveType::CdRom }, // iso9660
        { 0x15013346, DriveType::CdRom }, // udf
        { 0x6969, DriveType::Remote }, // nfs
        { 0xFF534D42, DriveType::Remote }, // cifs
        { 0x01021994, DriveType::RamDisk }, // tmpfs
        { 0x9FA0, DriveType::Unknown }, // proc
        { 0x65735546, DriveType::Unknown }, // fuse: could be anything
    };
    for (const auto& [magic, type] : cases)
        EXPECT_EQ(driveTypeForFileSystem(magic), type) << std::hex << magic;
}

TEST(DriveType, AsksTheMountThatHoldsThePath)
{
    const DriveTypes drives;
    // Needs procfs mounted at /proc, as its magic is the one that maps to Unknown.
    EXPECT_FALSE(drives.isFixed("/proc/self")) << "a pseudo file system is no fixed disk";
    EXPECT_EQ(drives.driveTypeOf("/no/such/path"), DriveType::Unknown);
}

TEST(DriveType, DiskWithTheRemovableFlagIsRemovable)
{
    // A sysfs tree as the kernel lays it out: /dev/block/MAJ:MIN links to the device's folder,
    // partitions sit inside their disk's folder, and only the disk carries the flag.
    TempDir sysfs;
    const std::pair<const char*, const char*> disks[] = {
        { "pci/block/sda", "0" }, // internal disk
        { "usb1/block/sdb", "1" }, // USB stick
        { "usb2/block/sdc", "0" }, // USB hard disk: no removable media
    };
    for (const auto& [folder, removable] : disks) {
        // The partition's folder gets no removable file, so for a partition the flag has to come
        // from the folder above: 8:17 leads to sdb/part1, and sdb holds the "1".
        std::filesystem::create_directories(sysfs.file("devices/") + folder + "/part1");
        sysfs.write(std::string("devices/") + folder + "/removable", std::string(removable) + "\n");
        sysfs.write(std::string("devices/") + folder + "/part1/partition", "1\n");
    }
    std::filesystem::create_directories(sysfs.file("dev/block"));
    const std::pair<const char*, const char*> links[] = {
        { "8:0", "pci/block/sda" },
        { "8:1", "pci/block/sda/part1" },
        { "8:16", "usb1/block/sdb" },
        { "8:17", "usb1/block/sdb/part1" },
        { "8:33", "usb2/block/sdc/part1" },
    };
    // A relative link target counts from the link's own folder: from dev/block, two steps up is
    // the root of the tree, where devices lies.
    for (const auto& [device, folder] : links)
        std::filesystem::create_directory_symlink(
            std::string("../../devices/") + folder, sysfs.file("dev/block/") + device);

    // The magic and the flag work together. ext4 turns from Fixed to Removable on 8:17, whose disk
    // is flagged, but iso9660 stays CdRom on the same stick. The devices with major number 0 have
    // no link in the tree, and overlayfs without a flag to find counts as Fixed.
    const struct
    {
        const char* name;
        unsigned long magic;
        dev_t device;
        DriveType type;
    } cases[] = {
        { "vfat partition of a USB stick", 0x4D44, makedev(8, 17), DriveType::Removable },
        { "exFAT on a whole USB stick", 0x2011BAB0, makedev(8, 16), DriveType::Removable },
        { "NTFS partition of a USB stick", 0x5346544E, makedev(8, 17), DriveType::Removable },
        { "ext4 partition of a USB stick", 0xEF53, makedev(8, 17), DriveType::Removable },
        { "vfat partition of the internal disk", 0x4D44, makedev(8, 1), DriveType::Fixed },
        { "ext4 on the whole internal disk", 0xEF53, makedev(8, 0), DriveType::Fixed },
        { "NTFS on a USB hard disk", 0x5346544E, makedev(8, 33), DriveType::Fixed },
        { "overlayfs on an anonymous device", 0x794C7630, makedev(0, 35), DriveType::Fixed },
        { "iso9660 image on a USB stick", 0x9660, makedev(8, 16), DriveType::CdRom },
        { "nfs", 0x6969, makedev(0, 50), DriveType::Remote },
        { "proc", 0x9FA0, makedev(0, 22), DriveType::Unknown },
    };
    for (const auto& c : cases)
        EXPECT_EQ(driveTypeOfMount(c.magic, c.device, sysfs.path()), c.type) << c.name;
}
