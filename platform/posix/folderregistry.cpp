#include "folderregistry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

class FolderKey : public RegistryKey
{
public:
    explicit FolderKey(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    void writeString(std::string_view name, std::string_view value) override
    {
        const std::string target = m_folder + "/" + std::string(name);
        std::string temporary = target + ".XXXXXX";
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
