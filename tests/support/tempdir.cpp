#include "tempdir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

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
            m_path = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::file(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const
{
    const std::string target = file(name);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + target);
    return target;
}
