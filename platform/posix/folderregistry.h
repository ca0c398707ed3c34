#pragma once

#include "registry.h"

namespace platform {

// A registry kept as a tree of folders under one root: a folder per key, a file per string value
// holding its bytes and terminating zero. Value names never start with a dot: such files are
// the writer's temporaries.
class FolderRegistry : public Registry
{
public:
    // The root every program on this machine shares.
    static constexpr std::string_view MachineRoot = "/var/lib/registry/HKEY_LOCAL_MACHINE";

    explicit FolderRegistry(std::string root);

    // "Full access" means the key's folder exists and this process may write in it.
    std::unique_ptr<RegistryKey> openKey(std::string_view path) const override;

private:
    std::string m_root;
};

}
