// Runs the program's search over a catalogue file, exactly as the window would, and prints how
// many rows it would list; so the search can be timed from outside beside other tools.
//
//   catalogue_scan FILE TEXT [--descriptions]

#include "files.h"
#include "recordingview.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char* argv[])
{
    const bool inDescriptions = argc == 4 && std::strcmp(argv[3], "--descriptions") == 0;
    if (argc < 3 || argc > 4 || (argc == 4 && !inDescriptions)) {
        std::fprintf(stderr, "usage: %s FILE TEXT [--descriptions]\n", argv[0]);
        return 2;
    }
    RecordingWindow window;
    try {
        window.results.search(platform::Files(), argv[1], argv[2], inDescriptions);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s.\n", error.what());
        return 1;
    }
    for (const std::string& message : window.view.shown)
        std::fprintf(stderr, "%s\n", message.c_str());
    std::printf("%zu\n", window.results.size());
    return 0;
}
