#pragma once

#include <string>
#include <string_view>

namespace app {

// The title the program goes by: the executable's file name cut at its first ".", all but the
// first character in lower case ("remote" for ".../Remote.exe"). The name is UTF-8, as paths are;
// its first character is kept whole, and lower case is ASCII's, as everywhere in the program:
// letters beyond it stay as they are written ("Știri" for "ȘTIRI.exe", "ÎncĂ" for "ÎNCĂ.exe").
std::string ApplicationTitle(std::string_view executablePath);

}
