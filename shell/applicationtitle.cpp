/*
 * Derives the title from the path's text alone, without touching the file system.
 */
#include "applicationtitle.h"

#include "stringops.h"
#include "textcodec.h"

#include <string>

namespace shell {

QString ApplicationTitle(std::string_view executablePath)
{
    // Without a "/", npos + 1 wraps to 0 and the whole text is kept.
    std::string_view name = executablePath.substr(executablePath.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    // A name such as ".bin" is empty once cut, and front() needs a character.
    if (name.empty())
        return {};
    return DisplayText(std::string(1, name.front()) + catalogue::AsciiLower(name.substr(1)));
}

}
