/*
 * Stores an executable's folder in the registry; the overload without arguments feeds the running
 * program's values to the other.
 */
#include "installpath.h"

#include "drivetype.h"
#include "executablepath.h"
#include "registry.h"

namespace shell {

void RegisterInstallPath(std::string_view executable, const FixedDriveQuery& isFixedDrive,
    const platform::Registry& registry)
{
    const std::string folder = platform::folderOf(executable);
    // Checked before the key is opened, so a folder on another drive leaves the registry
    // untouched.
    if (!isFixedDrive(folder))
        return;
    if (const auto key = registry.openKey(MakerKey))
        key->writeString(InstallPathValue, folder);
}

void RegisterInstallPath()
{
    RegisterInstallPath(
        platform::executablePath(),
        [](const std::string& folder) { return platform::DriveTypes {}.isFixed(folder); },
        *platform::MachineRegistry());
}

}
