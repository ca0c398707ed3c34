#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Raised when a value cannot be stored in a key that was opened.
class RegistryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An opened registry key: a folder whose string values are files.
class RegistryKey
{
public:
    explicit RegistryKey(std::string folder);

    // Stores value (plus its terminating zero byte) under name, replacing any earlier value in
    // one step, so a reader sees the old value or the new one, never a part.
    void writeString(std::string_view name, std::string_view value) const;

    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
};

// The machine-wide registry: a tree of folders under one root, a folder per key.
class Registry
{
public:
    // The root every program on this machine shares.
    static constexpr std::string_view MachineRoot = "/var/lib/registry/HKEY_LOCAL_MACHINE";

    explicit Registry(std::string root = std::string(MachineRoot));

    // Opens an existing key ("Software\\Maker", backslashes between levels) with full access:
    // the folder must exist and be writable. Keys are never created here.
    std::optional<RegistryKey> openKey(std::string_view path) const;

private:
    std::string m_root;
};

}
