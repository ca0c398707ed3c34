// Runs the program's search over a catalogue file, exactly as the window would, and prints how
// many rows it would list; so the search can be timed from outside beside other tools. TEXT is
// taken as UTF-8 and, like typed text, also looked for in Windows-1250 where it has that form.
//
//   catalogue_scan FILE TEXT [--descriptions]

#include "files.h"
#include "recordingview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iconv.h>
#include <optional>
#include <string>

namespace {

// The text in Windows-1250, or nothing when a character has no place there (the window asks its
// toolkit; this tool has none, so it asks the C library).
std::optional<std::string> windows1250(std::string utf8)
{
    // ASCII is the same in both; the converter, loaded as a module, would be most of the start.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; }))
        return utf8;
    const iconv_t convert = ::iconv_open("WINDOWS-1250", "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(utf8.size(), '\0'); // never longer than the UTF-8
    char* in = utf8.data();
    char* to = out.data();
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    const bool converted
        = ::iconv(convert, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1);
    ::iconv_close(convert);
    if (!converted)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}

int main(int argc, char* argv[])
{
    const bool inDescriptions = argc == 4 && std::strcmp(argv[3], "--descriptions") == 0;
    if (argc < 3 || argc > 4 || (argc == 4 && !inDescriptions)) {
        std::fprintf(stderr, "usage: %s FILE TEXT [--descriptions]\n", argv[0]);
        return 2;
    }
    RecordingWindow window;
    try {
        window.results.search(platform::Files(), argv[1],
            catalogue::SearchText { argv[2], windows1250(argv[2]) }, inDescriptions);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s.\n", error.what());
        return 1;
    }
    for (const std::string& message : window.view.shown)
        std::fprintf(stderr, "%s\n", message.c_str());
    std::printf("%zu\n", window.results.size());
    return 0;
}
