/*
 * Builds the label from characters 1-2 and 4-7 of the code; the third is never looked at.
 */
#include "cdlabel.h"

#include "stringops.h"

namespace catalogue {

std::string FormatCdLabel(std::string_view cdCode)
{
    const std::string code = SubString(cdCode, 1, 2);
    std::string label;
    for (const auto& month : MonthNames) {
        if (month.Code == code)
            label = month.Name;
    }
    return label + " " + SubString(cdCode, 4, 4);
}

}
