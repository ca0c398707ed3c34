#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace catalogue {

// What makes a byte of a catalogue block worth a closer look: the first byte of one of the
// search text's forms (with that form's second byte after it and its last byte where it would
// end, all compared with bit 0x20 forced on for letters), or an LF or CR that may end the data
// or be dropped from its line. Three bytes of a form, not two, keep chance pairs such as the
// "e" and "t" of "edit" four bytes apart in ordinary words from stopping the scan.
struct Marks
{
    static constexpr std::size_t MaxForms = 2;
    struct Form
    {
        std::size_t tailOffset = 0; // from the form's first byte to its last
        char firstOr = 0, first = 0, lastOr = 0, last = 0;
        // Any byte passes as the second of a form of one byte: all bits forced on.
        char secondOr = -1, second = -1;
    };
    std::array<Form, MaxForms> forms {};
    std::size_t formCount = 0; // forms in use, at most MaxForms
};

// A stretch of bytes and which of them are marked (bit i for byte i).
struct MarkedChunk
{
    const char* at;
    std::uint32_t mask;
    std::size_t width;
};

// The first chunk from "at" on that holds a marked byte. When too few bytes remain for a whole
// chunk, the chunk is where they start and its mask is 0. The widest vectors the processor has
// are used: 32 bytes with AVX2, 16 otherwise.
MarkedChunk FindMarkedChunk(const char* at, const char* end, const Marks& marks);

// The tests and the fuzzer run the scan with the 16-byte finder too, so that path is tested on
// processors with AVX2 as well; Widest is what the program uses.
enum class MarkWidth { Widest, Narrow };
void UseMarkWidth(MarkWidth width);

// The two widths themselves, for the tests that hold them to the same marks.
namespace base {
MarkedChunk FindMarkedChunk(const char* at, const char* end, const Marks& marks);
}
#if defined(__x86_64__)
namespace wide {
MarkedChunk FindMarkedChunk(const char* at, const char* end, const Marks& marks);
}
#endif

}
