// The package's own actions, native so that they need nothing Windows Installer does not bring
// (no script engine). Each deferred action gets what it works on as CustomActionData, set by an
// immediate action; one that gets none does nothing.
#include "samplecatalogue.h"

#include <windows.h>

#include <msi.h>
#include <msiquery.h>

#include <optional>
#include <string>

namespace {

std::wstring property(MSIHANDLE install, const wchar_t* name)
{
    wchar_t none[1] = L"";
    DWORD size = 0;
    if (MsiGetPropertyW(install, name, none, &size) != ERROR_MORE_DATA)
        return {};
    std::wstring value(size, L'\0');
    ++size; // room for the zero
    if (MsiGetPropertyW(install, name, value.data(), &size) != ERROR_SUCCESS)
        return {};
    value.resize(size);
    return value;
}

void setProperty(MSIHANDLE install, const wchar_t* name, const std::wstring& value)
{
    MsiSetPropertyW(install, name, value.c_str());
}

// A line in the installer's log.
void log(MSIHANDLE install, const std::wstring& text)
{
    MSIHANDLE record = MsiCreateRecord(0);
    MsiRecordSetStringW(record, 0, text.c_str());
    MsiProcessMessage(install, INSTALLMESSAGE_INFO, record);
    MsiCloseHandle(record);
}

// "Install Path" under the maker's key, in the registry's view of this build or of the other.
constexpr wchar_t makerKey[] = L"Software\\Pellandor";
constexpr wchar_t installPath[] = L"Install Path";

REGSAM view(bool otherBuild)
{
#ifdef _WIN64
    return otherBuild ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
#else
    return otherBuild ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
#endif
}

// The value as a string; nullopt where there is none, or one of another type.
std::optional<std::wstring> readInstallPath(REGSAM view)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, makerKey, 0, KEY_QUERY_VALUE | view, &key)
        != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    std::optional<std::wstring> value;
    if (RegQueryValueExW(key, installPath, nullptr, &type, nullptr, &size) == ERROR_SUCCESS
        && type == REG_SZ) {
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        size = text.size() * sizeof(wchar_t);
        if (RegQueryValueExW(
                key, installPath, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size)
                == ERROR_SUCCESS
            && type == REG_SZ)
            value = text.c_str();
    }
    RegCloseKey(key);
    return value;
}

// Sets the value, creating the maker's key where it is missing, or deletes it for nullopt;
// returns 0 or the Windows error code (ERROR_FILE_NOT_FOUND: nothing to delete).
LONG writeInstallPath(REGSAM view, const std::optional<std::wstring>& value)
{
    HKEY key;
    LONG error = value ? RegCreateKeyExW(HKEY_LOCAL_MACHINE, makerKey, 0, nullptr, 0,
                     KEY_SET_VALUE | view, nullptr, &key, nullptr)
                       : RegOpenKeyExW(HKEY_LOCAL_MACHINE, makerKey, 0, KEY_SET_VALUE | view, &key);
    if (error != ERROR_SUCCESS)
        return error;
    if (value)
        error = RegSetValueExW(key, installPath, 0, REG_SZ,
            reinterpret_cast<const BYTE*>(value->c_str()), (value->size() + 1) * sizeof(wchar_t));
    else
        error = RegDeleteValueW(key, installPath);
    RegCloseKey(key);
    return error;
}

// An unchanged sample goes; what stays, and why, goes into the log.
UINT removeSample(MSIHANDLE install, const wchar_t* action)
{
    const std::wstring folder = property(install, L"CustomActionData");
    if (folder.empty())
        return ERROR_SUCCESS;
    const samplecatalogue::Kept kept = samplecatalogue::removeIfSample(folder);
    const std::wstring error = L" (Windows error " + std::to_wstring(kept.error) + L")";
    std::wstring why;
    switch (kept.reason) {
    case samplecatalogue::Kept::Nothing:
        return ERROR_SUCCESS;
    case samplecatalogue::Kept::NotTheSample:
        why = L"it is not the sample: a catalogue of the user's own";
        break;
    case samplecatalogue::Kept::NotCompared:
        why = L"it cannot be compared with lista.dat.sample" + error;
        break;
    case samplecatalogue::Kept::NotDeleted:
        why = L"it is the sample but cannot be deleted" + error;
        break;
    }
    log(install,
        std::wstring(action) + L": keeps " + samplecatalogue::catalogue(folder) + L": " + why);
    return ERROR_SUCCESS;
}

// What RecordEarlierFolder and RestoreInstallPath do with their data.
UINT setInstallPath(MSIHANDLE install, const wchar_t* action)
{
    const std::wstring data = property(install, L"CustomActionData");
    if (data.empty())
        return ERROR_SUCCESS;
    const std::optional<std::wstring> value
        = data.substr(1) == L"-" ? std::nullopt : std::optional(data.substr(1));
    const LONG error = writeInstallPath(view(data[0] == L't'), value);
    if (error == ERROR_SUCCESS || (!value && error == ERROR_FILE_NOT_FOUND))
        return ERROR_SUCCESS;
    log(install,
        std::wstring(action) + L": cannot set Install Path to " + data.substr(1)
            + L" (Windows error " + std::to_wstring(error) + L")");
    return ERROR_INSTALL_FAILURE;
}

}

// Immediate, once the folders are known: what each deferred action is to work on. Removing a
// sample is undone by placing it again, and only where there was a catalogue before; placing
// one is undone by removing it while it is still the sample, but not where a catalogue was there
// before and stays (unless an earlier version's removal, which comes first, takes it).
extern "C" __declspec(dllexport) UINT __stdcall CatalogueActionData(MSIHANDLE install)
{
    const std::wstring folder = property(install, L"INSTALLDIR");
    const bool found = samplecatalogue::exists(folder);
    const bool replacing = !property(install, L"INSTALLEDVERSIONFOUND").empty();
    setProperty(install, L"PlaceCatalogue", folder);
    setProperty(install, L"UnplaceCatalogue", !found || replacing ? folder : L"");
    setProperty(install, L"RemoveSampleCatalogue", folder);
    setProperty(install, L"RestoreSampleCatalogue", found ? folder : L"");
    return ERROR_SUCCESS;
}

// Immediate, on an upgrade once the folders are known. The earlier version's removal, which this
// installation runs, may take its folder from "Install Path", which the program rewrites
// wherever a copy of it starts: RecordEarlierFolder puts there the folder Windows Installer has
// for the earlier version's program, in that build's view, and RestoreInstallPath puts back
// what was there. Their data is the view ('o'wn or o't'her build) and the value ('-' for none).
extern "C" __declspec(dllexport) UINT __stdcall EarlierFolderData(MSIHANDLE install)
{
    const std::wstring own = property(install, L"OWNFOLDER");
    const std::wstring other = property(install, L"OTHERFOLDER");
    const bool otherBuild = own.empty();
    const std::wstring& folder = otherBuild ? other : own;
    if (folder.empty())
        return ERROR_SUCCESS;
    const std::wstring build = otherBuild ? L"t" : L"o";
    const std::optional<std::wstring> was = readInstallPath(view(otherBuild));
    if (was == folder)
        return ERROR_SUCCESS;
    setProperty(install, L"RecordEarlierFolder", build + folder);
    setProperty(install, L"RestoreInstallPath", build + (was ? *was : L"-"));
    return ERROR_SUCCESS;
}

// Deferred, before the earlier version is removed.
extern "C" __declspec(dllexport) UINT __stdcall RecordEarlierFolder(MSIHANDLE install)
{
    return setInstallPath(install, L"RecordEarlierFolder");
}

// Rollback of RecordEarlierFolder.
extern "C" __declspec(dllexport) UINT __stdcall RestoreInstallPath(MSIHANDLE install)
{
    return setInstallPath(install, L"RestoreInstallPath");
}

// Deferred, after the files are installed: the sample becomes lista.dat where there is none.
extern "C" __declspec(dllexport) UINT __stdcall PlaceCatalogue(MSIHANDLE install)
{
    const std::wstring folder = property(install, L"CustomActionData");
    if (folder.empty())
        return ERROR_SUCCESS;
    if (samplecatalogue::exists(folder)) {
        log(install,
            L"PlaceCatalogue: keeps " + samplecatalogue::catalogue(folder)
                + L", which is there already");
        return ERROR_SUCCESS;
    }
    const unsigned long error = samplecatalogue::place(folder);
    if (error == ERROR_SUCCESS)
        return ERROR_SUCCESS;
    log(install,
        L"PlaceCatalogue: cannot copy " + folder + L"lista.dat.sample to lista.dat (Windows error "
            + std::to_wstring(error) + L")");
    return ERROR_INSTALL_FAILURE;
}

// Deferred, before the files are removed: an unchanged sample goes with them.
extern "C" __declspec(dllexport) UINT __stdcall RemoveSampleCatalogue(MSIHANDLE install)
{
    return removeSample(install, L"RemoveSampleCatalogue");
}

// Rollback of PlaceCatalogue.
extern "C" __declspec(dllexport) UINT __stdcall UnplaceCatalogue(MSIHANDLE install)
{
    return removeSample(install, L"UnplaceCatalogue");
}

// Rollback of RemoveSampleCatalogue, after Windows Installer has put the sample back.
extern "C" __declspec(dllexport) UINT __stdcall RestoreSampleCatalogue(MSIHANDLE install)
{
    const std::wstring folder = property(install, L"CustomActionData");
    if (!folder.empty())
        samplecatalogue::place(folder);
    return ERROR_SUCCESS;
}
