#pragma once

#include <string_view>

namespace platform {
class DriveTypes;
class Registry;
}

namespace app {

inline constexpr std::string_view MakerKey = "Software\\Pellandor";
inline constexpr std::string_view InstallPathValue = "Install Path";

// Records the executable's folder (trailing separator kept) as the install path under the
// maker's key, when the executable runs from a fixed disk and the key already exists. A missing
// or closed key writes nothing; a failed write raises platform::RegistryError.
void RegisterInstallPath(std::string_view executable, const platform::DriveTypes& drives,
    const platform::Registry& registry);

}
