#pragma once

#include <string>
#include <string_view>

// A fresh folder for one test, removed with everything in it when the test ends. Its paths are
// UTF-8, as the program's are.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(std::string_view name) const;
    // Makes the folder name inside this one, with any folders on its way; returns its path.
    std::string folder(std::string_view name) const;

    // Writes bytes exactly as given to name inside the folder; returns the file's path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::string m_path;
};
