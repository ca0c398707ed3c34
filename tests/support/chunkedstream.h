#pragma once

#include "readstream.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

// Hands out bytes in chunks whose sizes a function chooses, so that line ends fall across reads.
class ChunkedStream : public platform::ReadStream
{
public:
    ChunkedStream(std::string bytes, std::function<std::size_t()> nextChunk)
        : m_bytes(std::move(bytes))
        , m_nextChunk(std::move(nextChunk))
    {
    }
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min({ size, m_nextChunk(), m_bytes.size() - m_at });
        std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return n;
    }

private:
    std::string m_bytes;
    std::function<std::size_t()> m_nextChunk;
    std::size_t m_at = 0;
};
