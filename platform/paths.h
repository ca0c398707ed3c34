#pragma once

#include <string>
#include <string_view>

namespace platform {

// The characters that end a folder's name in a path on this system: every system here takes
// '/', Windows takes '\' too.
extern const std::string_view PathSeparators;

// The folder part of a path with its trailing separator kept: "/opt/remote/" for
// "/opt/remote/remote"; empty for a bare file name.
std::string folderOf(std::string_view path);

}
