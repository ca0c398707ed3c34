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
    // with a sharing violation (IoError 32), as readers of the catalogue have always seen it,
    // wherever the system can tell: always on Windows; on Linux when the reader owns the file.
    // Whoever reads, a read from a file that has changed since it was opened (size,
    // modification or change time) fails the same way, and what was read before stands.
    // Not told on Linux to a reader who does not own the file: a writer that holds it open but
    // writes nothing while it is read. What that writer wrote so far is read as the whole file.
    virtual std::unique_ptr<ReadStream> openForSharedReading(const std::string& path) const;
};

}
