/*
 * Opens existing keys under HKEY_LOCAL_MACHINE and stores string values in them. WindowsRegistry
 * passes each handle it opens to a WindowsKey, which owns it from then on and closes it when
 * destroyed. Names, paths and values come in as UTF-8 and are converted to UTF-16 for the Windows
 * calls.
 */
#include "registry.h"

#include "utf16.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

namespace {

class WindowsKey : public RegistryKey
{
public:
    explicit WindowsKey(HKEY key)
        : m_key(key)
    {
    }
    ~WindowsKey() override { ::RegCloseKey(m_key); }
    // A copy would close the same handle a second time.
    WindowsKey(const WindowsKey&) = delete;
    WindowsKey& operator=(const WindowsKey&) = delete;

    void writeString(std::string_view name, std::string_view value) override
    {
        const std::wstring valueName = Utf16(name);
        // c_str() supplies the zero that the size below counts: "abc" is stored as (3 + 1) * 2 = 8
        // bytes.
        const std::wstring data = Utf16(value);
        // A REG_SZ's size is in bytes and counts its terminating zero.
        const LONG result = ::RegSetValueExW(m_key, valueName.c_str(), 0, REG_SZ,
            reinterpret_cast<const BYTE*>(data.c_str()),
            static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        if (result != ERROR_SUCCESS)
            throw RegistryError(name);
    }

private:
    HKEY m_key;
};

class WindowsRegistry : public Registry
{
public:
    std::unique_ptr<RegistryKey> openKey(std::string_view path) const override
    {
        // Opened, never created: a missing key, or one we may not write, is left alone.
        HKEY key = nullptr;
        // Any failure gives nullptr, not just a missing key, so the caller has to test the result.
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, Utf16(path).c_str(), 0, KEY_ALL_ACCESS, &key)
            != ERROR_SUCCESS)
            return nullptr;
        return std::make_unique<WindowsKey>(key);
    }
};

}

std::unique_ptr<Registry> MachineRegistry()
{
    return std::make_unique<WindowsRegistry>();
}

}
