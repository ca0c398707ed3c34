#include "tempdir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace {

// Paths are UTF-8 in the program on both systems; std::filesystem takes a std::string in the
// system's own narrow code page on Windows, but UTF-8 as char8_t everywhere.
std::filesystem::path fromUtf8(std::string_view path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}

TempDir::TempDir()
{
    // create_directory reports whether it made the folder, so a name already taken is tried again
    // with another one (mkdtemp does the same, but Windows has none).
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate
            = std::filesystem::temp_directory_path() / ("remote-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            const std::u8string path = candidate.u8string();
            m_path.assign(path.begin(), path.end());
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(fromUtf8(m_path), ignored);
}

std::string TempDir::file(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

std::string TempDir::folder(std::string_view name) const
{
    const std::string target = file(name);
    std::filesystem::create_directories(fromUtf8(target));
    return target;
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const
{
    const std::string target = file(name);
    std::ofstream out(fromUtf8(target), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + target);
    return target;
}
