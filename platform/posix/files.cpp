#include "files.h"

#include "errnocode.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class FileStream : public ReadStream
{
public:
    explicit FileStream(int fd)
        : m_fd(fd)
    {
    }
    ~FileStream() override { ::close(m_fd); }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t read(char* buffer, std::size_t size) override
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, size);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno != EINTR)
                throwIoErrorFromErrno(errno);
        }
    }

private:
    int m_fd;
};

// Linux has no share modes. A read lease can only be taken while nobody has the file open
// for writing, so trying one (and dropping it at once) tells whether a writer holds it.
// Where a lease cannot be tried at all (not the owner, a file system without leases), the
// file is read as it is.
bool heldOpenForWriting(int fd)
{
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return false;
    }
    return errno == EAGAIN;
}

}

bool Files::isRegularFile(const std::string& path) const
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::unique_ptr<ReadStream> Files::openForSharedReading(const std::string& path) const
{
    // O_NONBLOCK keeps a FIFO swapped in after the existence test from blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throwIoErrorFromErrno(errno);
    auto stream = std::make_unique<FileStream>(fd);
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        throwIoErrorFromErrno(errno);
    if (!S_ISREG(info.st_mode))
        throwIoErrorFromErrno(ENOENT);
    if (heldOpenForWriting(fd))
        throwIoErrorFromErrno(EAGAIN);
    return stream;
}

}
