#pragma once

#include <string>
#include <string_view>

namespace platform {

// The full path of the running executable, links resolved.
std::string executablePath();

// The folder part of a path with its trailing separator kept: "/opt/remote/" for
// "/opt/remote/remote".
std::string folderOf(std::string_view path);

// The catalogue always sits beside the executable.
inline std::string catalogPathFor(std::string_view executable)
{
    return folderOf(executable) + "lista.dat";
}

}
