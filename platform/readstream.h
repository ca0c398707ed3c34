#pragma once

#include <cstddef>

namespace platform {

// A source of bytes read front to back. Read returns 0 at the end and throws IoError on failure.
class ReadStream
{
public:
    virtual ~ReadStream() = default;
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

}
