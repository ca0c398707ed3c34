/*
 * Builds the texts of error boxes by plain concatenation, without keeping any state.
 */
#include "errorreport.h"

#include <cstdio>

namespace app {

std::string ErrorReportText(std::string_view text)
{
    std::string shown(text);
    // Unsigned, a last byte of 0x80 or more sorts above '.', so text ending in "ă" gets its full
    // stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        shown += '.';
    return shown;
}

std::string ApplicationErrorText(
    std::string_view kind, std::string_view module, const void* address, std::string_view text)
{
    char where[32];
    std::snprintf(where, sizeof where, "%p", address);
    return "Exception " + std::string(kind) + " in module " + std::string(module) + " at " + where
        + ".\n" + std::string(text) + ".";
}

}
