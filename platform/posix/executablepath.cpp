/*
 * Asks the kernel for the running program's path through a link in /proc; a failed read throws
 * std::filesystem::filesystem_error.
 */
#include "executablepath.h"

#include <filesystem>

namespace platform {

std::string executablePath()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

}
