#pragma once

#include <string>
#include <string_view>

namespace platform {

// The root the drive-type query asks about for path: "C:\" for "C:\Programe\Remote\remote.exe",
// "\\server\share\" for a network path, kept behind a leading "\\?\" (or "\\?\UNC\"). Empty when
// path names no drive or share.
std::string driveRootOf(std::string_view path);

}
