#include "files.h"

#include "errnocode.h"
#include "ioerror.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct stat statusOf(int fd)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        throwIoErrorFromErrno(errno);
    return info;
}

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A writer that appends, truncates or rewrites the file moves its size, its modification time,
// and its change time, which no one can set back (a writer that restores the modification time
// moves it too). The inode cannot change under an open descriptor: a file renamed over ours
// leaves the old one to be read whole.
bool sameContents(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && sameTime(a.st_mtim, b.st_mtim)
        && sameTime(a.st_ctim, b.st_ctim);
}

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

    // The file as it was opened; every read is compared with it.
    const struct stat& rememberStatus()
    {
        m_opened = statusOf(m_fd);
        return m_opened;
    }

    // A writer that got past the check at open (the lease could not be taken, or the writer came
    // just after it) is caught here: bytes read from a file that changed since it was opened may
    // be half-written, so they are refused with the sharing violation, and what was read before
    // stands.
    std::size_t read(char* buffer, std::size_t size) override
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, size);
            if (n >= 0) {
                if (!sameContents(statusOf(m_fd), m_opened))
                    throw IoError(IoError::SharingViolation);
                return static_cast<std::size_t>(n);
            }
            if (errno != EINTR)
                throwIoErrorFromErrno(errno);
        }
    }

private:
    int m_fd;
    struct stat m_opened = {};
};

// Linux has no share modes. A read lease can only be taken while nobody has the file open for
// writing, so trying one (and dropping it at once) tells whether a writer holds it. Where a lease
// cannot be taken at all (not the owner, a file system without leases), this tells nothing, and
// nothing else open to such a reader does: another user's open files are hidden from it.
//
// While the lease is held, a writer opening the file makes the kernel send SIGIO to this process,
// and SIGIO's default action ends it. SIGIO is ignored for just these two calls: an ignored
// signal is discarded when it is raised, so no handler runs, no system call elsewhere is
// interrupted, and nothing is left pending once the old disposition is back. The writer only
// waits for the unlock.
bool heldOpenForWriting(int fd)
{
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGIO, &ignore, &previous);
    const bool leased = ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    const int err = errno;
    if (leased)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::sigaction(SIGIO, &previous, nullptr);
    return !leased && err == EAGAIN;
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
    if (!S_ISREG(stream->rememberStatus().st_mode))
        throwIoErrorFromErrno(ENOENT);
    if (heldOpenForWriting(fd))
        throwIoErrorFromErrno(EAGAIN);
    return stream;
}

}
