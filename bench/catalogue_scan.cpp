// Runs the program's search over a catalogue file, exactly as the window would, and prints how
// many rows it would list; so the search can be timed from outside beside other tools.
//
//   catalogue_scan FILE TEXT [--descriptions]

#include "files.h"
#include "memorygui.h"
#include "resultlist.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

struct PrintedMessages : catalogue::MessageBoxes {
    void showError(std::string_view text) override { print(text); }
    void showMessage(std::string_view text) override { print(text); }
    static void print(std::string_view text)
    {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
};

}

int main(int argc, char* argv[])
{
    const bool inDescriptions = argc == 4 && std::strcmp(argv[3], "--descriptions") == 0;
    if (argc < 3 || argc > 4 || (argc == 4 && !inDescriptions)) {
        std::fprintf(stderr, "usage: %s FILE TEXT [--descriptions]\n", argv[0]);
        return 2;
    }
    MemoryList list;
    NoCaption cd, description;
    PrintedMessages messages;
    catalogue::ResultList results(list, cd, description, messages);
    try {
        results.search(platform::Files(), argv[1], argv[2], inDescriptions);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s.\n", error.what());
        return 1;
    }
    std::printf("%zu\n", list.items.size());
    return 0;
}
