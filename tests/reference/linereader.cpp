/*
 * Cuts a stream into lines. next() takes bytes up to the LF from the block and calls refill() when
 * m_begin meets m_end, so a line may grow over several blocks.
 */
#include "linereader.h"

#include <algorithm>
#include <cstring>

namespace catalogue {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

void appendWithoutCr(std::string& line, const char* from, const char* to)
{
    // Copies the stretches between CRs: "a\rb\r" adds "ab".
    while (from < to) {
        const auto* cr = static_cast<const char*>(std::memchr(from, '\r', to - from));
        const char* stop = cr ? cr : to;
        line.append(from, stop);
        from = cr ? cr + 1 : to;
    }
}

}

LineReader::LineReader(platform::ReadStream& stream)
    : m_stream(stream)
    , m_buffer(kBlockSize)
{
}

bool LineReader::refill()
{
    // Overwrites the block, so it may run only once every byte has been used.
    m_begin = 0;
    m_end = m_stream.read(m_buffer.data(), m_buffer.size());
    return m_end > 0;
}

bool LineReader::next(std::string& line)
{
    line.clear();
    if (m_finished)
        return false;
    for (;;) {
        if (m_begin == m_end && !refill()) {
            // The end of the stream: a last line without a line end still counts.
            m_finished = true;
            return !line.empty();
        }
        const char* from = m_buffer.data() + m_begin;
        const char* to = m_buffer.data() + m_end;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', to - from));
        appendWithoutCr(line, from, lf ? lf : to);
        m_begin = lf ? static_cast<std::size_t>(lf + 1 - m_buffer.data()) : m_end;
        if (lf) {
            // Judged after the CRs are dropped, so a bare CR LF ends the data too.
            m_finished = line.empty();
            return !m_finished;
        }
    }
}

}
