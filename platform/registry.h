#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Raised when a value cannot be stored in a key that was opened.
class RegistryError : public std::runtime_error
{
public:
    explicit RegistryError(std::string_view valueName)
        : std::runtime_error("Failed to set data for '" + std::string(valueName) + "'")
    {
    }
};

// An opened registry key; it is closed when the object goes.
class RegistryKey
{
public:
    virtual ~RegistryKey() = default;

    // Stores a string value (its terminating zero byte counted) under name, replacing any
    // earlier value in one step. Throws RegistryError when that fails.
    virtual void writeString(std::string_view name, std::string_view value) = 0;
};

// A registry whose existing keys can be opened.
class Registry
{
public:
    virtual ~Registry() = default;

    // Opens an existing key under the machine-wide root ("Software\\Maker", backslashes between
    // levels) with full access. Keys are never created here: nullptr when the key is missing or
    // may not be written.
    virtual std::unique_ptr<RegistryKey> openKey(std::string_view path) const = 0;
};

// The registry every program on this machine shares.
std::unique_ptr<Registry> MachineRegistry();

}
