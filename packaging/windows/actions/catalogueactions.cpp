// The package's own actions, native so that they need nothing Windows Installer does not bring
// (no script engine). Each deferred action gets the program's folder as CustomActionData, set by
// CatalogueActionData; one that gets none does nothing.
#include "samplecatalogue.h"

#include <windows.h>

#include <msi.h>
#include <msiquery.h>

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
