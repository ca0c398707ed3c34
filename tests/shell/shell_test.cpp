#include "applicationtitle.h"
#include "asnobody.h"
#include "dialogs.h"
#include "installpath.h"
#include "registry.h"
#include "tempdir.h"
#include "textcodec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

using namespace shell;

TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotWithTheRestLowered)
{
    const std::pair<const char*, const char*> cases[] = {
        { "/opt/korvex/remote", "remote" },
        { "/opt/korvex/REMOTE.EXE", "Remote" },
        { "/opt/my.dir/reMote.v2.bin", "remote" },
        { "remote", "remote" },
        { "/opt/.hidden", "" },
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(ApplicationTitle(path).toStdString(), title) << path;
}

TEST(Dialogs, ErrorReportAddsAFullStopOnlyAfterCharactersAboveIt)
{
    const std::pair<const char*, const char*> cases[] = {
        { "File not found", "File not found." },
        { "I/O error 32", "I/O error 32." },
        { "Already ends.", "Already ends." },
        { "Stop!", "Stop!" },
        { "a-", "a-" },
        { "a/", "a/." },
        { "", "" },
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(Dialogs::errorReportText(text).toStdString(), shown) << '"' << text << '"';

    const QString report = Dialogs::applicationErrorText(
        "RegistryError", "remote", reinterpret_cast<const void*>(0x1234), "Failed to set data for 'Install Path'");
    EXPECT_TRUE(report.startsWith("Exception RegistryError in module remote at 0x"))
        << report.toStdString();
    EXPECT_TRUE(report.endsWith(".\nFailed to set data for 'Install Path'.")) << report.toStdString();
}

TEST(TextCodec, ShowsUtf8AsItIsAndEverythingElseAsWindows1250)
{
    EXPECT_EQ(DisplayText("Editor"), QString("Editor"));
    EXPECT_EQ(DisplayText("\xC8\x99" "coala"), QString::fromUtf8("\xC8\x99" "coala")) << "UTF-8 s-comma";
    EXPECT_EQ(DisplayText("\xBA" "coal\xE3"), QString::fromUtf8("\xC5\x9F" "coal\xC4\x83"))
        << "Windows-1250 s-cedilla and a-breve";
    EXPECT_EQ(DisplayText(std::string("a\0b", 3)).size(), 3);
}

// Typed text is looked for as UTF-8 and, where every character has a Windows-1250 place and the
// bytes differ, as Windows-1250 too.
TEST(TextCodec, TypedTextBecomesItsUtf8AndWindows1250Forms)
{
    using Forms = std::vector<std::string>;
    const std::pair<const char*, Forms> cases[] = {
        { "edit", { "edit" } },
        { "", { "" } },
        // a-breve, a-circumflex, i-circumflex, s-cedilla, t-cedilla; then capital a-breve
        { "\xC4\x83\xC3\xA2\xC3\xAE\xC5\x9F\xC5\xA3",
            { "\xC4\x83\xC3\xA2\xC3\xAE\xC5\x9F\xC5\xA3", "\xE3\xE2\xEE\xBA\xFE" } },
        { "\xC4\x82STA", { "\xC4\x82STA", "\xC3STA" } },
        { "\xE2\x82\xAC", { "\xE2\x82\xAC", "\x80" } }, // euro sign
        // s-comma and t-comma, n-tilde, a CJK character: no Windows-1250 place.
        { "\xC8\x99" "coala", { "\xC8\x99" "coala" } },
        { "\xC8\x9B", { "\xC8\x9B" } },
        { "Espa\xC3\xB1ol", { "Espa\xC3\xB1ol" } },
        { "\xE6\x97\xA5", { "\xE6\x97\xA5" } },
        { "\xC4\x83\xC8\x99", { "\xC4\x83\xC8\x99" } }, // one letter without a place is enough
    };
    for (const auto& [typed, forms] : cases)
        EXPECT_EQ(CatalogueSearchText(QString::fromUtf8(typed)).forms, forms) << typed;
}

namespace {

class InstallPathTest : public ::testing::Test
{
protected:
    TempDir registryRoot;
    platform::Registry registry { registryRoot.path() };
    const std::string valueFile = registryRoot.file("Software/Pellandor/Install Path");
    int driveQueries = 0;
    std::string askedFolder;

    FixedDriveQuery drive(bool fixed)
    {
        return [this, fixed](const std::string& folder) {
            ++driveQueries;
            askedFolder = folder;
            return fixed;
        };
    }
    void createKey() { std::filesystem::create_directories(registryRoot.file("Software/Pellandor")); }
    std::string stored() const
    {
        std::ifstream in(valueFile, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }
};

}

TEST_F(InstallPathTest, FixedDiskWithTheKeyStoresTheFolder)
{
    createKey();
    RegisterInstallPath("/opt/korvex remote/remote", drive(true), registry);
    EXPECT_EQ(askedFolder, "/opt/korvex remote/");
    EXPECT_EQ(stored(), std::string("/opt/korvex remote/\0", 20));

    RegisterInstallPath("/srv/remote/remote", drive(true), registry);
    EXPECT_EQ(stored(), std::string("/srv/remote/\0", 13)) << "every start writes again";
}

TEST_F(InstallPathTest, MissingKeyIsNeverCreated)
{
    RegisterInstallPath("/opt/remote/remote", drive(true), registry);
    EXPECT_EQ(driveQueries, 1);
    EXPECT_FALSE(std::filesystem::exists(registryRoot.file("Software")));
}

TEST_F(InstallPathTest, OtherDrivesTouchNothing)
{
    createKey();
    RegisterInstallPath("/media/cdrom/remote", drive(false), registry);
    EXPECT_FALSE(std::filesystem::exists(valueFile));

    // Not even the registry is looked at: a missing root would not matter.
    const platform::Registry nowhere("/nonexistent/registry");
    EXPECT_NO_THROW(RegisterInstallPath("/mnt/share/remote", drive(false), nowhere));
}

TEST_F(InstallPathTest, FailedWriteRaises)
{
    std::filesystem::create_directories(valueFile); // a folder where the value goes
    EXPECT_THROW(RegisterInstallPath("/opt/remote/remote", drive(true), registry),
        platform::RegistryError);
}

TEST_F(InstallPathTest, KeyTheUserMayNotWriteIsLeftAloneSilently)
{
    createKey();
    ::chmod(registryRoot.path().c_str(), 0755);
    const int code = RunAsNobody([&] {
        try {
            RegisterInstallPath("/opt/remote/remote", drive(true), registry);
            return 0;
        } catch (...) {
            return 1;
        }
    });
    EXPECT_EQ(code, 0) << "nothing is reported";
    EXPECT_FALSE(std::filesystem::exists(valueFile));
}

TEST_F(InstallPathTest, ReaderNeverSeesAHalfWrittenValue)
{
    createKey();
    const std::string shortFolder = "/opt/a/";
    const std::string longFolder = "/opt/" + std::string(3000, 'b') + "/";
    RegisterInstallPath(shortFolder + "remote", drive(true), registry);

    std::atomic<bool> done = false;
    std::thread startUps([&] {
        for (int i = 0; i < 2000; ++i)
            RegisterInstallPath((i % 2 ? shortFolder : longFolder) + "remote", drive(true), registry);
        done = true;
    });
    int reads = 0;
    while (!done) {
        const std::string value = stored();
        ASSERT_TRUE(value == shortFolder + '\0' || value == longFolder + '\0')
            << "read " << value.size() << " bytes";
        ++reads;
    }
    startUps.join();
    EXPECT_GT(reads, 0);
}
