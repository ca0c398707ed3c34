#include "registry.h"

#include "win32/utf16.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>

using namespace platform;

namespace {

// A key of this test's own under HKEY_LOCAL_MACHINE, named per process so that tests running
// side by side do not meet (and with a letter beyond ASCII, which is opened by its name too), and
// removed with its values afterwards.
class MachineKeyTest : public ::testing::Test
{
protected:
    const std::string path = "Software\\Remote Test Ș " + std::to_string(::GetCurrentProcessId());
    const std::wstring widePath = Utf16(path);

    void TearDown() override { ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, widePath.c_str()); }

    bool exists() const
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, widePath.c_str(), 0, KEY_READ, &key)
            != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }

    void create() const
    {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, widePath.c_str(), 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        ::RegCloseKey(key);
    }

    struct Value
    {
        DWORD type;
        std::wstring data; // as stored, the terminating zero included
    };

    // Read through the wide call, which gives the stored UTF-16 as it is.
    std::optional<Value> value(const wchar_t* name) const
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, widePath.c_str(), 0, KEY_READ, &key)
            != ERROR_SUCCESS)
            return std::nullopt;
        Value result { REG_NONE, std::wstring(1024, L'\0') };
        DWORD size = static_cast<DWORD>(result.data.size() * sizeof(wchar_t));
        const LONG status = ::RegQueryValueExW(
            key, name, nullptr, &result.type, reinterpret_cast<BYTE*>(result.data.data()), &size);
        ::RegCloseKey(key);
        if (status != ERROR_SUCCESS || size % sizeof(wchar_t))
            return std::nullopt;
        result.data.resize(size / sizeof(wchar_t));
        return result;
    }
};

}

TEST_F(MachineKeyTest, MissingKeyIsNeverCreated)
{
    EXPECT_FALSE(MachineRegistry()->openKey(path));
    EXPECT_FALSE(exists());
}

TEST_F(MachineKeyTest, ExistingKeyGetsTheStringWithItsZeroCounted)
{
    create();
    {
        const auto key = MachineRegistry()->openKey(path);
        ASSERT_TRUE(key);
        key->writeString("Install Path", "C:\\Program Files\\An Older Install\\");
        key->writeString("Install Path", "C:\\Programe\\Remote\\");
    }
    const auto stored = value(L"Install Path");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(stored->data, std::wstring(L"C:\\Programe\\Remote\\\0", 20))
        << "the later value replaces the earlier, backslash and zero kept";
}

// Whatever the system's ANSI code page has room for.
TEST_F(MachineKeyTest, StringsAndNamesKeepEveryLetter)
{
    create();
    const std::pair<const char*, const wchar_t*> values[] = {
        { "C:\\Programe Ăş Ş\\", L"C:\\Programe Ăş Ş\\" },
        { "C:\\Users\\Ștefan Țară\\", L"C:\\Users\\Ștefan Țară\\" },
        { "C:\\Προγράμματα\\プログラム\\", L"C:\\Προγράμματα\\プログラム\\" },
    };
    for (const auto& [written, stored] : values) {
        MachineRegistry()->openKey(path)->writeString("Dosar Ș", written);
        const auto value = this->value(L"Dosar Ș");
        ASSERT_TRUE(value) << written;
        EXPECT_EQ(value->data, std::wstring(stored) + L'\0') << written;
    }
}

TEST_F(MachineKeyTest, FailedWriteRaisesTheRegistryError)
{
    create();
    const auto key = MachineRegistry()->openKey(path);
    ASSERT_TRUE(key);
    // A key deleted while open refuses every write.
    ASSERT_EQ(::RegDeleteKeyW(HKEY_LOCAL_MACHINE, widePath.c_str()), ERROR_SUCCESS);
    try {
        key->writeString("Install Path", "C:\\Programe\\Remote\\");
        ADD_FAILURE() << "wrote into a deleted key";
    } catch (const RegistryError& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'Install Path'");
    }
    EXPECT_FALSE(exists());
}
