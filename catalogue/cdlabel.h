#pragma once

#include <array>
#include <string>
#include <string_view>

namespace catalogue {

struct MonthName
{
    std::string_view Code;
    std::string_view Name;
};

// The CD months, looked up by their exact two-character code.
inline constexpr std::array<MonthName, 12> MonthNames { {
    { "01", "Ianuarie" },
    { "02", "Februarie" },
    { "03", "Martie" },
    { "04", "Aprilie" },
    { "05", "Mai" },
    { "06", "Iunie" },
    { "07", "Iulie" },
    { "08", "August" },
    { "09", "Septembrie" },
    { "10", "Octombrie" },
    { "11", "Noiembrie" },
    { "12", "Decembrie" },
} };

// "03/2001" gives "Martie 2001": month name, one blank, the year. An unknown month or a short
// code leaves that part empty; the blank is always there.
std::string FormatCdLabel(std::string_view cdCode);

}
