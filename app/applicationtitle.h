#pragma once

#include <string>
#include <string_view>

namespace app {

// The title the program goes by: the executable's file name cut at its first ".", all but the
// first character in lower case ("remote" for ".../Remote.exe").
std::string ApplicationTitle(std::string_view executablePath);

}
