#include "folderregistry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Writes all of data to fd; false on any failure.
bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A value is written to a temporary file first and renamed into place. The temporary's name
// starts with a dot, which no value's name has, so one left behind by a writer that died is never
// taken for a value.
std::string temporaryPrefix(std::string_view name)
{
    return "." + std::string(name) + ".";
}

constexpr std::size_t kTemporarySuffix = 6; // mkstemp's XXXXXX

// A writer holds its temporary for a few system calls; one older than this was left by a writer
// that died, and goes. A younger one may belong to a program starting at this moment.
constexpr std::time_t kStaleSeconds = 60;

void removeStaleTemporaries(const std::string& folder, const std::string& prefix)
{
    // A key folder that may not be listed keeps its leftovers: they can do no harm.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::time_t staleBefore = std::time(nullptr) - kStaleSeconds;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view file = entry->d_name;
        struct stat info = {};
        if (file.size() == prefix.size() + kTemporarySuffix && file.starts_with(prefix)
            && ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && info.st_mtime < staleBefore)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

class FolderKey : public RegistryKey
{
public:
    explicit FolderKey(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    void writeString(std::string_view name, std::string_view value) override
    {
        if (name.starts_with('.'))
            throw RegistryError(name);
        const std::string prefix = temporaryPrefix(name);
        removeStaleTemporaries(m_folder, prefix);
        const std::string target = m_folder + "/" + std::string(name);
        std::string temporary = m_folder + "/" + prefix + std::string(kTemporarySuffix, 'X');
        const int fd = ::mkstemp(temporary.data());
        bool written = fd >= 0;
        if (written) {
            std::string data(value);
            data.push_back('\0');
            written = writeAll(fd, data) && ::fchmod(fd, 0644) == 0;
            written = ::close(fd) == 0 && written;
            // rename replaces the directory entry itself, so a link planted at target is
            // replaced, never followed.
            written = written && ::rename(temporary.c_str(), target.c_str()) == 0;
            if (!written)
                ::unlink(temporary.c_str());
        }
        if (!written)
            throw RegistryError(name);
    }

private:
    std::string m_folder;
};

}

FolderRegistry::FolderRegistry(std::string root)
    : m_root(std::move(root))
{
}

std::unique_ptr<RegistryKey> FolderRegistry::openKey(std::string_view path) const
{
    std::string folder = m_root;
    for (const char c : path)
        folder.push_back(c == '\\' ? '/' : c);
    if (!path.empty() && path.front() != '\\')
        folder.insert(m_root.size(), "/");
    struct stat info = {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return nullptr;
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return nullptr;
    return std::make_unique<FolderKey>(std::move(folder));
}

std::unique_ptr<Registry> MachineRegistry()
{
    return std::make_unique<FolderRegistry>(std::string(FolderRegistry::MachineRoot));
}

}
