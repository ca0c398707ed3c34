/*
 * Cuts a path just after its last separator, so "/remote" gives "/".
 */
#include "paths.h"

namespace platform {

std::string folderOf(std::string_view path)
{
    const auto separator = path.find_last_of(PathSeparators);
    return std::string(
        separator == std::string_view::npos ? std::string_view {} : path.substr(0, separator + 1));
}

}
