#include "posix/filesystemdrive.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(drives.isFixed("/proc/self")) << "a pseudo file system is no fixed disk";
    EXPECT_EQ(drives.driveTypeOf("/no/such/path"), DriveType::Unknown);
}
