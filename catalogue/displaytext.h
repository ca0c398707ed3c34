#pragma once

#include <string_view>

namespace catalogue {

enum class TextEncoding { Utf8, Windows1250 };

// How catalogue bytes are shown: valid UTF-8 as UTF-8; anything else as the Central European
// ANSI code page (Windows-1250) that catalogues of the CD era were written in. Each window only
// converts by what this says, and a search looks for a field's text in the form this names.
TextEncoding DisplayEncoding(std::string_view bytes);

}
