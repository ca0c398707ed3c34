#pragma once

#include "readstream.h"

#include <memory>
#include <string>

namespace platform {

// The file operations the catalogue search needs. The methods are virtual so that tests can
// stand in for failures the real file system will not produce on demand.
class Files
{
public:
    virtual ~Files() = default;

    // True only for a regular file (or a link to one): a folder, FIFO or device never counts,
    // so opening it can neither fail oddly nor block.
    virtual bool isRegularFile(const std::string& path) const;

    // Opens for reading only. A file that another process holds open for writing is refused
    // with a sharing violation (IoError 32), as readers of the catalogue have always seen it.
    // Where the system cannot tell that at opening, a read from a file that has changed since it
    // was opened fails the same way, so a half-written file is never taken for a whole one.
    virtual std::unique_ptr<ReadStream> openForSharedReading(const std::string& path) const;
};

}
