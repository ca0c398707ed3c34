#pragma once

#include <string>
#include <string_view>

namespace platform {

// Inside the program a path is UTF-8 in a std::string, on Windows as on Linux; Windows takes and
// gives UTF-16. These are the crossings, for paths and for the program's own texts made of them
// (the application title, the module's name).
//
// A Windows file name may hold a surrogate without its pair, which no character is made of: it
// travels as the three bytes UTF-8 would give it (the form called WTF-8), so every name Windows
// gives comes back to it unchanged. Bytes that are not UTF-8 at all become U+FFFD, one a byte,
// and so do a low surrogate's right after a high one's: that pair is spelt only in four bytes.
std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}
