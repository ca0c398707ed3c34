// What Windows reads from remote.exe without starting it: the version, the icon, the manifest and
// the header's flags. Part of window_test, which both Windows trees run, each on its own program.
#include "remoteprocess.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<BYTE> versionInfo()
{
    const std::wstring& program = RemoteProcess::program();
    // The size is 0 when the program has no version resource. That and a failed read both end as
    // an empty vector, which the caller must check before querying it.
    std::vector<BYTE> info(GetFileVersionInfoSizeW(program.c_str(), nullptr));
    if (info.empty()
        || !GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(info.size()), info.data()))
        info.clear();
    return info;
}

std::wstring versionString(std::vector<BYTE>& info, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    // The block is named by language and code page in hexadecimal: 0418 is Romanian and 04E2 is
    // 1250, the same pair the translation entry is tested for.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041804E2\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    // The value points into info and is not freed; the returned string is a copy. A missing name
    // gives an empty string, so the comparison fails with the name's expected text.
    return static_cast<const wchar_t*>(value);
}

// The program's resources, loaded as data.
class Resources
{
public:
    // Loading as data runs none of the program's code and resolves no imports, so a 32-bit program
    // can be read from a 64-bit test and the other way round. The image flag has the file mapped
    // laid out as for running.
    Resources()
        : m_module(LoadLibraryExW(RemoteProcess::program().c_str(), nullptr,
            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~Resources() { FreeLibrary(m_module); }
    // A copy would free the same module a second time.
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // To be asked before header(), which reads through the handle without a check.
    bool loaded() const { return m_module != nullptr; }

    // The fields of the optional header that say how Windows may load the program.
    struct Header
    {
        bool is64 = false;
        WORD dllCharacteristics = 0;
        WORD majorSubsystemVersion = 0;
        WORD minorSubsystemVersion = 0;
        WORD majorOperatingSystemVersion = 0;
        WORD minorOperatingSystemVersion = 0;
    };

    Header header() const
    {
        // A module loaded as data is the mapped image; its handle carries flags in the low bits.
        const auto* image
            = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(m_module) & ~ULONG_PTR(3));
        // e_lfanew is the distance in bytes from the start of the image to the NT headers, hence
        // the byte pointer.
        const auto* nt = image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew;
        // Both header forms begin alike up to the optional header's magic number.
        if (reinterpret_cast<const IMAGE_NT_HEADERS32*>(nt)->OptionalHeader.Magic
            == IMAGE_NT_OPTIONAL_HDR64_MAGIC)
            return fields(reinterpret_cast<const IMAGE_NT_HEADERS64*>(nt)->OptionalHeader, true);
        return fields(reinterpret_cast<const IMAGE_NT_HEADERS32*>(nt)->OptionalHeader, false);
    }

    // Copies a resource out whole. Its data has no terminating zero, so the length comes from
    // SizeofResource, and the memory belongs to the module. A missing resource gives an empty
    // string, in which the tests' searches find nothing.
    std::string bytes(const wchar_t* type, const wchar_t* name) const
    {
        const HRSRC found = FindResourceW(m_module, name, type);
        if (!found)
            return {};
        const auto* data = static_cast<const char*>(LockResource(LoadResource(m_module, found)));
        return std::string(data, SizeofResource(m_module, found));
    }

private:
    // The 32-bit and 64-bit headers are separate types that share these field names, so one
    // template reads both. The values must stay in the order Header declares its members.
    template <typename OptionalHeader> static Header fields(const OptionalHeader& header, bool is64)
    {
        return { is64, header.DllCharacteristics, header.MajorSubsystemVersion,
            header.MinorSubsystemVersion, header.MajorOperatingSystemVersion,
            header.MinorOperatingSystemVersion };
    }

    HMODULE m_module;
};

}

TEST(Resources, VersionInRomanian)
{
    std::vector<BYTE> info = versionInfo();
    ASSERT_FALSE(info.empty());

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(99, 0));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(1, 4));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(99, 0));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(1, 2));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
        reinterpret_cast<void**>(&translation), &length));
    // Here the length is in bytes: 4 is one pair of WORDs, so exactly one translation, and both
    // elements read below exist.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0418) << "Romanian";
    EXPECT_EQ(translation[1], 1250) << "Central European code page";

    EXPECT_EQ(versionString(info, L"FileVersion"), L"0.99.4.1");
    EXPECT_EQ(versionString(info, L"ProductVersion"), L"0.99.2.1");
    EXPECT_EQ(versionString(info, L"OriginalFilename"), L"remote.exe");
    EXPECT_EQ(versionString(info, L"ProductName"), L"KORVEX Remote");
}

TEST(Resources, IconAndManifest)
{
    // With index -1 and no arrays the call extracts nothing and returns the number of icons.
    EXPECT_GE(ExtractIconExW(RemoteProcess::program().c_str(), -1, nullptr, nullptr, 0), 1u);

    const Resources resources;
    const std::string manifest = resources.bytes(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
        std::string::npos)
        << "visual styles";
    // The program starts with its caller's rights and asks for no elevation.
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                            "WindowsSettings\">true</longPathAware>"),
        std::string::npos)
        << "paths beyond 260 characters where Windows allows them";

    // Windows takes a program whose manifest names no version for one made for Vista.
    const std::string opening
        = "<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">";
    const auto begin = manifest.find(opening);
    ASSERT_NE(begin, std::string::npos) << "no compatibility section";
    // The closing tag is looked for from the opening one on, and the identifiers below only
    // between the two, so one elsewhere in the manifest does not count.
    const std::string compatibility
        = manifest.substr(begin, manifest.find("</compatibility>", begin) - begin);
    const std::pair<const char*, const char*> versions[] = {
        { "Vista", "{e2011457-1546-43c5-a5fe-008deee3d3f0}" },
        { "7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}" },
        { "8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}" },
        { "8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}" },
        { "10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" },
    };
    for (const auto& [version, id] : versions)
        EXPECT_NE(
            compatibility.find("<supportedOS Id=\"" + std::string(id) + "\"/>"), std::string::npos)
            << "Windows " << version;
}

TEST(Resources, HeaderHardenedAndForVista)
{
    const Resources resources;
    // Stops the test here if loading failed, before header() would read through a null handle.
    ASSERT_TRUE(resources.loaded());
    const Resources::Header header = resources.header();

    EXPECT_TRUE(header.dllCharacteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE)
        << "address space layout randomisation";
    EXPECT_TRUE(header.dllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT)
        << "data execution prevention";
    // The flag has a meaning only for a 64-bit address space, so a 32-bit program is not asked for
    // it.
    if (header.is64) {
        EXPECT_TRUE(header.dllCharacteristics & IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA)
            << "randomisation across the whole 64-bit address space";
    }

    // Vista: the program imports GetTickCount64, which older systems lack.
    EXPECT_EQ(header.majorSubsystemVersion, 6);
    // The minor number matters too: Windows refuses a program whose subsystem version is above its
    // own, and 6.1 is already Windows 7.
    EXPECT_EQ(header.minorSubsystemVersion, 0);
    EXPECT_EQ(header.majorOperatingSystemVersion, 6);
    EXPECT_EQ(header.minorOperatingSystemVersion, 0);
}
