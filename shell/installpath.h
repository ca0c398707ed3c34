#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Registry;
}

namespace shell {

// Tells whether a folder lies on a fixed disk.
using FixedDriveQuery = std::function<bool(const std::string& folder)>;

inline constexpr std::string_view MakerKey = "Software\\Pellandor";
inline constexpr std::string_view InstallPathValue = "Install Path";

// Records the executable's folder (trailing separator kept) as the install path under the
// maker's key, when the executable runs from a fixed disk and the key already exists. A missing
// or closed key writes nothing; a failed write raises platform::RegistryError.
void RegisterInstallPath(std::string_view executable, const FixedDriveQuery& isFixedDrive,
    const platform::Registry& registry);

// The same for the running executable, the real drive query and the machine-wide registry.
void RegisterInstallPath();

}
