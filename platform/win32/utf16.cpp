#include "utf16.h"

#include <cstdint>
#include <utility>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUtf8(std::string& bytes, char32_t c)
{
    const auto put = [&](char32_t bits) { bytes.push_back(static_cast<char>(bits)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6);
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12);
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18);
        put(0x80 | (c >> 12 & 0x3F));
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

// The character whose sequence starts bytes, and its length; a lone surrogate counts as one.
// Overlong forms, values above U+10FFFF and broken sequences give U+FFFD for their first byte.
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return { lead, 1 };
    std::size_t length;
    char32_t c, smallest;
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        return { kReplacement, 1 };
    }
    if (bytes.size() < length)
        return { kReplacement, 1 };
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return { kReplacement, 1 };
        c = c << 6 | (byte(i) & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF)
        return { kReplacement, 1 };
    return { c, length };
}

}

std::wstring Utf16(std::string_view utf8)
{
    std::wstring text;
    text.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto [c, length] = decodeUtf8(utf8);
        utf8.remove_prefix(length);
        // A high surrogate's bytes then a low one's would make a pair that only the four-byte
        // form may spell, so two byte strings would name one file: the low one is not taken.
        // Only a lone high surrogate leaves one at the back, as a pair ends with its low half.
        if (isLowSurrogate(c) && !text.empty() && isHighSurrogate(text.back())) {
            text.append(length, static_cast<wchar_t>(kReplacement));
            continue;
        }
        if (c < 0x10000) {
            text.push_back(static_cast<wchar_t>(c));
        } else {
            text.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return text;
}

std::string Utf8(std::wstring_view utf16)
{
    std::string bytes;
    bytes.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = static_cast<char16_t>(utf16[i]);
        if (isHighSurrogate(c) && i + 1 < utf16.size()
            && isLowSurrogate(static_cast<char16_t>(utf16[i + 1])))
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(utf16[++i]) - 0xDC00);
        appendUtf8(bytes, c);
    }
    return bytes;
}

}
