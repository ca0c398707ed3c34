#pragma once

#include <QString>

#include <string_view>

namespace shell {

// The title the program goes by: the executable's file name cut at its first ".", all but the
// first character in lower case ("remote" for ".../Remote.bin").
QString ApplicationTitle(std::string_view executablePath);

}
