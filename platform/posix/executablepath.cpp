#include "executablepath.h"

#include <filesystem>

namespace platform {

std::string executablePath()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

std::string folderOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(
        slash == std::string_view::npos ? std::string_view {} : path.substr(0, slash + 1));
}

}
