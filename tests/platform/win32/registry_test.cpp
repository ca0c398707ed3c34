#include "registry.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>

using namespace platform;

namespace {

// A key of this test's own under HKEY_LOCAL_MACHINE, named per process so that tests running
// side by side do not meet, and removed with its values afterwards.
class MachineKeyTest : public ::testing::Test
{
protected:
    const std::string path = "Software\\Remote Test " + std::to_string(::GetCurrentProcessId());

    void TearDown() override { ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str()); }

    bool exists() const
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }

    void create() const
    {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr),
            ERROR_SUCCESS);
        ::RegCloseKey(key);
    }

    struct Value
    {
        DWORD type;
        std::string bytes; // as stored, the terminating zero included
    };

    std::optional<Value> value(const char* name) const
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        Value result { REG_NONE, std::string(1024, '\0') };
        DWORD size = static_cast<DWORD>(result.bytes.size());
        const LONG status = ::RegQueryValueExA(
            key, name, nullptr, &result.type, reinterpret_cast<BYTE*>(result.bytes.data()), &size);
        ::RegCloseKey(key);
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        result.bytes.resize(size);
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
    const auto stored = value("Install Path");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(stored->bytes, std::string("C:\\Programe\\Remote\\\0", 20))
        << "the later value replaces the earlier, backslash and zero byte kept";
}

TEST_F(MachineKeyTest, FailedWriteRaisesTheRegistryError)
{
    create();
    const auto key = MachineRegistry()->openKey(path);
    ASSERT_TRUE(key);
    // A key deleted while open refuses every write.
    ASSERT_EQ(::RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str()), ERROR_SUCCESS);
    try {
        key->writeString("Install Path", "C:\\Programe\\Remote\\");
        ADD_FAILURE() << "wrote into a deleted key";
    } catch (const RegistryError& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'Install Path'");
    }
    EXPECT_FALSE(exists());
}
