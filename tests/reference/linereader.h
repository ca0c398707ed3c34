#pragma once

#include "readstream.h"

#include <string>
#include <vector>

namespace catalogue {

// Reads catalogue lines from a stream, one at a time, in blocks.
// A line ends at LF; every CR is dropped from the text (so CR LF ends a line too). The data ends
// at the first empty line or the end of the stream; a last line without an end still counts.
class LineReader
{
public:
    explicit LineReader(platform::ReadStream& stream);

    // The next line in line; false once the data has ended. Read errors propagate as IoError.
    bool next(std::string& line);

private:
    bool refill();

    platform::ReadStream& m_stream;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_finished = false;
};

}
