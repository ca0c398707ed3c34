/*
 * Takes the executable's folder through a drive check and a key lookup, either of which can end
 * the work without a write.
 */
#include "installpath.h"

#include "drivetypes.h"
#include "paths.h"
#include "registry.h"

namespace app {

void RegisterInstallPath(std::string_view executable, const platform::DriveTypes& drives,
    const platform::Registry& registry)
{
    const std::string folder = platform::folderOf(executable);
    if (!drives.isFixed(folder))
        return;
    if (const auto key = registry.openKey(MakerKey))
        key->writeString(InstallPathValue, folder);
}

}
