#pragma once

#include <string>
#include <string_view>

namespace app {

// The captions of the program's error boxes, in the toolkit's own English.
constexpr std::string_view ErrorCaption = "Error";
constexpr std::string_view ApplicationErrorCaption = "Application Error";

// The standard error report's text: the error's text with a full stop added, unless it is empty
// or already ends in a character that sorts at or below "." (such as "!" or ".").
std::string ErrorReportText(std::string_view text);

// The last-resort report of a start-up failure: "Exception KIND in module MODULE at ADDRESS.",
// a line break and the error's text with a full stop.
std::string ApplicationErrorText(
    std::string_view kind, std::string_view module, const void* address, std::string_view text);

}
