#include "textcodec.h"

#include "displaytext.h"
#include "searchtext.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace winshell {

namespace {

constexpr UINT kLegacyCodePage = 1250;

// The conversion functions count in int; nothing on screen needs more than that.
int clampedSize(std::size_t size)
{
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

// Bytes that cannot be converted give "". Text keeps its room from call to call.
void decodeInto(UINT codePage, std::string_view bytes, std::wstring& text)
{
    // No code page makes more UTF-16 units of a text than it has bytes, so one call will do.
    const int size = clampedSize(bytes.size());
    text.resize(static_cast<std::size_t>(size));
    const int length
        = size == 0 ? 0 : MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), size);
    text.resize(static_cast<std::size_t>(length));
}

std::wstring decoded(UINT codePage, std::string_view bytes)
{
    std::wstring text;
    decodeInto(codePage, bytes, text);
    return text;
}

UINT displayCodePage(std::string_view bytes)
{
    return catalogue::DisplayEncoding(bytes) == catalogue::TextEncoding::Utf8 ? CP_UTF8
                                                                              : kLegacyCodePage;
}

// Nullopt when a character had to be replaced by the code page's default character.
std::optional<std::string> encoded(UINT codePage, DWORD flags, std::wstring_view text)
{
    if (text.empty())
        return std::string();
    const int size = clampedSize(text.size());
    // UTF-8 has a place for everything and refuses to be asked about it.
    BOOL replaced = FALSE;
    BOOL* askReplaced = codePage == CP_UTF8 ? nullptr : &replaced;
    const int length
        = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, askReplaced);
    if (length == 0 || replaced)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}

std::wstring DisplayText(std::string_view bytes)
{
    std::wstring text;
    DisplayTextInto(bytes, text);
    return text;
}

void DisplayTextInto(std::string_view bytes, std::wstring& text)
{
    // ASCII is itself in both code pages, and most names are ASCII: widened here, they skip the
    // display rule's look at their bytes and the conversion, most of a row's decoding under Wine.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
        text.resize(bytes.size());
        std::copy(bytes.begin(), bytes.end(), text.begin());
        return;
    }
    decodeInto(displayCodePage(bytes), bytes, text);
}

std::string CaseFolded(std::string_view bytes)
{
    std::wstring text = DisplayText(bytes);
    // Windows' own lower case, the mapping its case-insensitive comparisons use.
    if (!text.empty())
        CharLowerBuffW(text.data(), static_cast<DWORD>(clampedSize(text.size())));
    return encoded(CP_UTF8, 0, text).value_or(std::string());
}

catalogue::SearchText TypedTextOf(std::wstring_view text)
{
    catalogue::SearchText typed { encoded(CP_UTF8, 0, text).value_or(std::string()), std::nullopt };
    // The old catalogues wrote the comma-below letters with the cedilla. Best-fit would turn
    // a letter the code page lacks into a plain one and find the wrong entries.
    const std::wstring legacyLetters = decoded(CP_UTF8, catalogue::WithCedillas(typed.utf8));
    typed.windows1250 = encoded(kLegacyCodePage, WC_NO_BEST_FIT_CHARS, legacyLetters);
    return typed;
}

}
