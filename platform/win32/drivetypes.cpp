/*
 * Reduces a path to the root of its drive or share by looking at the text alone, then asks Windows
 * what kind of drive that root is. driveRootOf sets aside an extended-form prefix, recognises a
 * share or a drive letter in the rest and puts the prefix back in front. An empty root ends
 * driveTypeOf with Unknown before Windows is asked.
 */
#include "drivetypes.h"

#include "driveroot.h"
#include "utf16.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

namespace platform {

namespace {

constexpr std::string_view Separators = "\\/";
constexpr std::string_view LongUncPrefix = "\\\\?\\UNC\\";
constexpr std::string_view LongPrefix = "\\\\?\\";

bool isSeparator(char c)
{
    return Separators.find(c) != std::string_view::npos;
}

}

std::string driveRootOf(std::string_view path)
{
    std::string_view prefix;
    // The longer prefix is tested first because it also starts with the shorter one; taken as
    // that, "\\?\UNC\server\share" would leave "UNC\server\share", which names neither a share nor
    // a letter.
    if (path.starts_with(LongUncPrefix))
        prefix = LongUncPrefix;
    else if (path.starts_with(LongPrefix))
        prefix = LongPrefix;
    path.remove_prefix(prefix.size());

    const bool unc = prefix == LongUncPrefix
        || (prefix.empty() && path.size() > 2 && isSeparator(path[0]) && isSeparator(path[1]));
    if (unc) {
        // "\\server\share\rest": the root ends after the share, and both must be named.
        const std::size_t serverStart = prefix.empty() ? 2 : 0;
        const std::size_t serverEnd = path.find_first_of(Separators, serverStart);
        if (serverEnd == std::string_view::npos || serverEnd == serverStart)
            return {};
        // Without a separator after the share, npos is clamped to the end, so "\\server\share"
        // still gives "\\server\share\". For "\\server\" the end is 9, just past the separator at
        // 8: the share is empty and refused.
        const std::size_t shareEnd
            = std::min(path.find_first_of(Separators, serverEnd + 1), path.size());
        if (shareEnd == serverEnd + 1)
            return {};
        return std::string(prefix) + std::string(path.substr(0, shareEnd)) + "\\";
    }

    // Only the letter and colon count, so "C:notes.txt" also gives "C:\".
    const bool letter = path.size() >= 2 && path[1] == ':'
        && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (!letter)
        return {};
    return std::string(prefix) + std::string(path.substr(0, 2)) + "\\";
}

DriveType DriveTypes::driveTypeOf(const std::string& path) const
{
    const std::string root = driveRootOf(path);
    if (root.empty())
        return DriveType::Unknown;
    switch (::GetDriveTypeW(Utf16(root).c_str())) {
    case DRIVE_REMOVABLE:
        return DriveType::Removable;
    case DRIVE_FIXED:
        return DriveType::Fixed;
    case DRIVE_REMOTE:
        return DriveType::Remote;
    case DRIVE_CDROM:
        return DriveType::CdRom;
    case DRIVE_RAMDISK:
        return DriveType::RamDisk;
    default: // DRIVE_UNKNOWN, DRIVE_NO_ROOT_DIR
        return DriveType::Unknown;
    }
}

}
