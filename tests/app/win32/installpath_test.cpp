#include "drivetypes.h"
#include "installpath.h"
#include "registry.h"
#include "win32/utf16.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>

using namespace app;

namespace {

const std::wstring kMakerKey = platform::Utf16(MakerKey);
const std::wstring kValue = platform::Utf16(InstallPathValue);

void deleteMakerKey()
{
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kMakerKey.c_str());
}

bool makerKeyExists()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMakerKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

// "Install Path" as stored, its terminating zero included, read through the wide call; nullopt
// when there is none.
std::optional<std::wstring> storedInstallPath()
{
    wchar_t data[512];
    DWORD size = sizeof data;
    DWORD type = REG_NONE;
    if (::RegGetValueW(
            HKEY_LOCAL_MACHINE, kMakerKey.c_str(), kValue.c_str(), RRF_RT_ANY, &type, data, &size)
            != ERROR_SUCCESS
        || type != REG_SZ)
        return std::nullopt;
    return std::wstring(data, size / sizeof(wchar_t));
}

}

// One test, so that no other process of this build touches the maker's key meanwhile. The test
// prefix maps D: as a CD-ROM; C: is fixed; Wine knows no network shares.
TEST(WindowsInstallPath, WrittenFromAFixedDiskIntoAnExistingKeyOnly)
{
    const platform::DriveTypes drives;
    const auto registry = platform::MachineRegistry();
    deleteMakerKey();

    RegisterInstallPath("C:\\Programe\\Remote\\remote.exe", drives, *registry);
    EXPECT_FALSE(makerKeyExists()) << "the maker's key is never created";

    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMakerKey.c_str(), 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    ::RegCloseKey(key);

    for (const char* elsewhere : { "D:\\remote.exe", "\\\\server\\share\\remote.exe" }) {
        RegisterInstallPath(elsewhere, drives, *registry);
        EXPECT_EQ(storedInstallPath(), std::nullopt) << elsewhere;
    }

    RegisterInstallPath("C:\\Programe\\Remote\\remote.exe", drives, *registry);
    EXPECT_EQ(storedInstallPath(), std::wstring(L"C:\\Programe\\Remote\\\0", 20));
    RegisterInstallPath("C:\\Users\\Ștefan\\Remote\\remote.exe", drives, *registry);
    EXPECT_EQ(storedInstallPath(), std::wstring(L"C:\\Users\\Ștefan\\Remote\\") + L'\0');

    deleteMakerKey();
}
