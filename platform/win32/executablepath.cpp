#include "executablepath.h"

#include "utf16.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

std::string executablePath()
{
    // GetModuleFileNameW fills the buffer to the brim and stops when the path is longer (a long
    // path may have thousands of characters), so the buffer grows until the path fits with room
    // to spare.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length
            = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return Utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

}
