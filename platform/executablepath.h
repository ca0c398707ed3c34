#pragma once

#include <string>

namespace platform {

// The full path of the running executable, links resolved.
std::string executablePath();

}
