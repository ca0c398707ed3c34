/*
 * Cuts the folder, then everything from the first dot, off an executable's path and lowers what
 * follows the first byte.
 */
#include "applicationtitle.h"

#include "paths.h"
#include "stringops.h"

namespace app {

std::string ApplicationTitle(std::string_view executablePath)
{
    std::string_view name = executablePath.substr(platform::folderOf(executablePath).size());
    name = name.substr(0, name.find('.'));
    if (name.empty())
        return {};
    return name.front() + catalogue::AsciiLower(name.substr(1));
}

}
