#include "searchtext.h"

namespace catalogue {

SearchText SearchTextFrom(std::string_view utf8, const std::optional<std::string>& windows1250)
{
    SearchText text { { std::string(utf8) } };
    if (windows1250 && *windows1250 != utf8)
        text.forms.push_back(*windows1250);
    return text;
}

}
