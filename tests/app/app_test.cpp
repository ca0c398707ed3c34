/*
 * Checks the pieces of start-up and the type-ahead, mostly through tables of inputs with their
 * expected results. The install-path tests use a registry made of folders and files in a temporary
 * directory, and a fake drive that remembers what it was asked. The type-ahead tests write a
 * catalogue, search it to fill a recording window and then send keys with explicit times, so
 * nothing has to wait. The last test runs the whole start-up against a fake program that logs its
 * calls and can fail at a chosen step.
 */
#include "applicationtitle.h"
#include "drivetypes.h"
#include "errorreport.h"
#include "files.h"
#include "installpath.h"
#include "ioerror.h"
#include "recordingview.h"
#include "startup.h"
#include "stringops.h"
#include "tempdir.h"
#include "typeahead.h"
#include "windowplace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#ifndef _WIN32
#include "asnobody.h"
#include "posix/folderregistry.h"
#include <sys/stat.h>
#endif

using namespace app;

TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotWithTheRestLowered)
{
    // Only dots in the file name count: "/opt/my.dir/reMote.v2.bin" comes down to "reMote", and
    // lowering all but the first character gives "remote". A name that begins with its dot leaves
    // an empty title.
    const std::pair<const char*, const char*> cases[] = {
        { "/opt/korvex/remote", "remote" },
        { "/opt/korvex/REMOTE.EXE", "Remote" },
        { "/opt/my.dir/reMote.v2.bin", "remote" },
        { "remote", "remote" },
        { "/opt/.hidden", "" },
        // The first character is a whole one, however many bytes it has; letters beyond ASCII
        // stay as written, as the program's every lower-casing leaves them.
        { "/opt/ȘTIRI.exe", "Știri" },
        { "/opt/ÎNCĂ UNA.exe", "ÎncĂ una" },
        { "/opt/ΠΡΟΓΡΑΜΜΑ.exe", "ΠΡΟΓΡΑΜΜΑ" },
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(ApplicationTitle(path), title) << path;
}

TEST(CataloguePath, IsListaDatInTheExecutablesFolder)
{
    // A vector, because the Windows build appends a row with backslashes. The dot in "bin.x" shows
    // that the folder is kept whole, and a bare file name gives a bare "lista.dat".
    std::vector<std::pair<const char*, const char*>> cases = {
        { "/opt/korvex remote/bin.x/remote", "/opt/korvex remote/bin.x/lista.dat" },
        { "remote", "lista.dat" },
    };
#ifdef _WIN32
    cases.emplace_back("C:\\Program Files\\KORVEX Remote\\remote.exe",
        "C:\\Program Files\\KORVEX Remote\\lista.dat");
#endif
    for (const auto& [executable, catalogue] : cases)
        EXPECT_EQ(catalogPathFor(executable), catalogue) << executable;
}

// The main window's frame at 305, 120 as designed, 399 by 450 with a frame of 6 by 26, at 100 %
// and 200 %, on work areas of common screens, one with a task bar on top, one left of the
// primary screen.
TEST(PlaceOnWorkArea, KeepsTheDesignWhereItFitsElseTheNearestPlaceThatDoes)
{
    // Rectangles are left, top, width, height. A frame passing the far edge moves back just far
    // enough: 240 + 952 = 1192 lies beyond 1040, so the top becomes 1040 - 952 = 88. Where the
    // frame is larger than the work area, it is put at the area's left or top edge and runs over
    // the opposite one.
    struct Case
    {
        const char* what;
        ScreenRect frame;
        ScreenRect workArea;
        ScreenPoint placed;
    };
    const Case cases[] = {
        { "fits as designed", { 305, 120, 405, 476 }, { 0, 0, 1920, 1040 }, { 305, 120 } },
        { "fits exactly", { 305, 120, 405, 476 }, { 0, 0, 710, 596 }, { 305, 120 } },
        { "off the bottom", { 610, 240, 810, 952 }, { 0, 0, 1920, 1040 }, { 610, 88 } },
        { "off the right", { 610, 240, 810, 476 }, { 0, 0, 1280, 1024 }, { 470, 240 } },
        { "off both", { 610, 240, 810, 952 }, { 0, 0, 1366, 1000 }, { 556, 48 } },
        { "below a task bar on top", { 305, 10, 405, 476 }, { 0, 40, 1920, 1040 }, { 305, 40 } },
        { "on a screen left of the primary", { -1500, 120, 405, 476 }, { -1366, 0, 1366, 728 },
            { -1366, 120 } },
        { "higher than the work area", { 610, 240, 810, 952 }, { 0, 30, 1920, 738 }, { 610, 30 } },
        { "larger both ways", { 610, 240, 810, 952 }, { 100, 30, 800, 600 }, { 100, 30 } },
    };
    for (const Case& row : cases) {
        const ScreenPoint placed = PlaceOnWorkArea(row.frame, row.workArea);
        EXPECT_EQ(placed, row.placed) << row.what << ": " << placed.x << ", " << placed.y
                                      << " instead of " << row.placed.x << ", " << row.placed.y;
    }
}

TEST(ErrorReport, AddsAFullStopOnlyAfterCharactersAboveIt)
{
    // The last character's code decides: '-' and '!' come before '.' in ASCII and get no full
    // stop, while '/' comes directly after it and does. Empty text stays empty.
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
        EXPECT_EQ(ErrorReportText(text), shown) << '"' << text << '"';

    const std::string report = ApplicationErrorText("RegistryError", "remote",
        reinterpret_cast<const void*>(0x1234), "Failed to set data for 'Install Path'");
    // The address is written as the C library writes %p: "0x1234" on Linux, "00001234" (as many
    // digits as a pointer has) on Windows.
    EXPECT_EQ(report.rfind("Exception RegistryError in module remote at ", 0), 0u) << report;
    EXPECT_TRUE(report.ends_with("1234.\nFailed to set data for 'Install Path'.")) << report;
}

// The install-path cases run against a folder registry, which is Linux's; the Windows build
// has its own against the real registry.
#ifndef _WIN32
namespace {

// A drive of one kind, remembering what it was asked about.
struct FakeDrives : platform::DriveTypes
{
    platform::DriveType type;
    // Mutable, since driveTypeOf is const and still has to record the question.
    mutable int queries = 0;
    mutable std::string askedFolder;
    explicit FakeDrives(platform::DriveType t)
        : type(t)
    {
    }
    platform::DriveType driveTypeOf(const std::string& path) const override
    {
        ++queries;
        askedFolder = path;
        return type;
    }
};

// Shared by several tests, so its count and folder carry over from one to the next. A test that
// checks either makes a FakeDrives of its own.
const FakeDrives kFixed(platform::DriveType::Fixed);

class InstallPathTest : public ::testing::Test
{
protected:
    TempDir registryRoot;
    platform::FolderRegistry registry { registryRoot.path() };
    // In the folder registry a key is a folder and a value is a file in it. This member must stay
    // below registryRoot, because members are initialised in the order they are declared.
    const std::string valueFile = registryRoot.file("Software/Pellandor/Install Path");

    void createKey()
    {
        std::filesystem::create_directories(registryRoot.file("Software/Pellandor"));
    }
    // Gives the raw bytes, the terminating zero included, or an empty string when the file cannot
    // be opened.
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
    const FakeDrives fixed(platform::DriveType::Fixed);
    RegisterInstallPath("/opt/korvex remote/remote", fixed, registry);
    EXPECT_EQ(fixed.askedFolder, "/opt/korvex remote/");
    // The length is given because a plain literal would end at the zero: 19 characters of path and
    // the zero make 20.
    EXPECT_EQ(stored(), std::string("/opt/korvex remote/\0", 20));

    RegisterInstallPath("/srv/remote/remote", fixed, registry);
    EXPECT_EQ(stored(), std::string("/srv/remote/\0", 13)) << "every start writes again";
}

TEST_F(InstallPathTest, MissingKeyIsNeverCreated)
{
    const FakeDrives fixed(platform::DriveType::Fixed);
    RegisterInstallPath("/opt/remote/remote", fixed, registry);
    // The drive was asked, so it is the missing key that stopped the write and not the kind of
    // drive.
    EXPECT_EQ(fixed.queries, 1);
    EXPECT_FALSE(std::filesystem::exists(registryRoot.file("Software")));
}

TEST_F(InstallPathTest, OnlyAFixedDiskWrites)
{
    createKey();
    using platform::DriveType;
    for (const DriveType type : { DriveType::Unknown, DriveType::Removable, DriveType::Remote,
             DriveType::CdRom, DriveType::RamDisk }) {
        RegisterInstallPath("/media/cdrom/remote", FakeDrives(type), registry);
        EXPECT_FALSE(std::filesystem::exists(valueFile)) << static_cast<int>(type);

        // Not even the registry is looked at: a missing root would not matter.
        const platform::FolderRegistry nowhere("/nonexistent/registry");
        EXPECT_NO_THROW(RegisterInstallPath("/mnt/share/remote", FakeDrives(type), nowhere));
    }
}

TEST_F(InstallPathTest, FailedWriteRaises)
{
    // This creates the key's folders on the way, so the key can be opened and only the writing of
    // the value fails.
    std::filesystem::create_directories(valueFile); // a folder where the value goes
    EXPECT_THROW(
        RegisterInstallPath("/opt/remote/remote", kFixed, registry), platform::RegistryError);
}

TEST_F(InstallPathTest, KeyTheUserMayNotWriteIsLeftAloneSilently)
{
    // Mode 0755 below lets other users enter and read the root, while only its owner may write in
    // it.
    createKey();
    ::chmod(registryRoot.path().c_str(), 0755);
    // Exceptions are turned into a code inside the lambda, so a 0 means that RegisterInstallPath
    // returned normally.
    const int code = RunAsNobody([&] {
        try {
            RegisterInstallPath("/opt/remote/remote", kFixed, registry);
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
    // The two values differ greatly in length, 7 and 3006 characters before the zero, so a cut or
    // mixed value equals neither of them.
    const std::string longFolder = "/opt/" + std::string(3000, 'b') + "/";
    // Stored before the thread starts, so that the first read already finds a value; a missing
    // file would read as empty and fail the check.
    RegisterInstallPath(shortFolder + "remote", kFixed, registry);

    std::atomic<bool> done = false;
    std::thread startUps([&] {
        for (int i = 0; i < 2000; ++i)
            RegisterInstallPath((i % 2 ? shortFolder : longFolder) + "remote", kFixed, registry);
        done = true;
    });
    int reads = 0;
    while (!done) {
        const std::string value = stored();
        ASSERT_TRUE(value == shortFolder + '\0' || value == longFolder + '\0')
            << "read " << value.size() << " bytes";
        ++reads;
    }
    // The thread uses this function's locals by reference, so it must end before they do.
    startUps.join();
    // Had the writer finished before the first read, the loop would have checked nothing.
    EXPECT_GT(reads, 0);
}
#endif

namespace {

// The names of the list as the type-ahead sees them, straight from a catalogue.
class TypeAheadTest : public ::testing::Test
{
protected:
    TempDir dir;
    RecordingWindow window;

    // Each name gets the description "d" and the search is for "d", so names without that letter,
    // such as the s-cedilla one, are listed too. The rows keep the order of names, which the
    // expected row numbers rely on.
    void list(const std::vector<std::string>& names)
    {
        std::string catalogue;
        for (const std::string& name : names)
            catalogue += "[03/2001]Util\t" + name + "\td\t;\r\n";
        dir.write("lista.dat", catalogue);
        window.results.search(platform::Files(), dir.file("lista.dat"), { { "d" } }, true);
    }
};

}

TEST_F(TypeAheadTest, CollectsQuickKeysAndFindsTheFirstNameFromTheTop)
{
    // UTF-8 s-cedilla, then s-comma.
    list({ "EditorX", "beta edit", "alpha edit", "Alfa Edit", "xEDITy",
        "\xC5\x9F"
        "coala",
        "\xC8\x99"
        "tiri",
        "" });
    struct Key
    {
        const char* typed; // nullptr for Backspace
        std::int64_t atMs;
        // Empty when no name matches and the selection is to stay as it is.
        std::optional<std::size_t> row;
    };
    struct Case
    {
        const char* name;
        std::vector<Key> keys;
    };
    const std::optional<std::size_t> none;
    // The pause is counted from the previous key: "f" at 599 comes 499 ms after "l" and makes
    // "alf", which is row 3, while "x" exactly 500 ms after "a" starts a new text. Rows count from
    // 0 in the list above, and the first match from the top wins, so "al" stays on "alpha edit",
    // row 2, although "Alfa Edit" matches as well.
    const Case cases[] = {
        { "one letter, case ignored", { { "a", 0, 2 } } },
        { "quick letters are collected", { { "a", 0, 2 }, { "l", 100, 2 }, { "f", 599, 3 } } },
        { "a pause starts over", { { "a", 0, 2 }, { "x", 500, 4 } } },
        { "a key time before the last starts over", { { "a", 0, 2 }, { "x", -1000, 4 } } },
        { "upper case finds lower", { { "E", 0, 0 }, { "D", 10, 0 } } },
        { "no match leaves the selection", { { "z", 0, none }, { "z", 10, none } } },
        { "a miss then a pause finds again", { { "q", 0, none }, { "b", 1000, 1 } } },
        { "backspace drops a letter",
            { { "a", 0, 2 }, { "l", 10, 2 }, { "f", 20, 3 }, { nullptr, 30, 2 } } },
        { "backspace to nothing is row 0", { { "x", 0, 4 }, { nullptr, 10, 0 } } },
        { "backspace alone is row 0", { { nullptr, 0, 0 } } },
        { "backspace after a pause is row 0",
            { { "a", 0, 2 }, { "l", 10, 2 }, { nullptr, 600, 0 } } },
        { "s-comma finds s-cedilla", { { "\xC8\x99", 0, 5 } } },
        { "s-cedilla finds s-comma", { { "\xC5\x9F", 0, 5 }, { "t", 10, 6 } } },
    };
    for (const auto& c : cases) {
        // The window system folds case; ASCII folding stands in for it here.
        TypeAhead typeAhead([](std::string_view bytes) { return catalogue::AsciiLower(bytes); });
        // Leaves room for the key at -1000, whose time is then 9000 and still positive.
        const std::int64_t start = 10'000;
        // The keys of a case go to the same TypeAhead, so each expected row depends on the keys
        // before it; the next case starts with a fresh one.
        for (const Key& key : c.keys) {
            const auto row = key.typed ? typeAhead.type(key.typed, start + key.atMs, window.results)
                                       : typeAhead.backspace(start + key.atMs, window.results);
            EXPECT_EQ(row, key.row) << c.name << ", key at " << key.atMs;
        }
    }
}

TEST_F(TypeAheadTest, BackspaceOnAnEmptyListStillGivesRowZero)
{
    // list() is not called, so there are no rows. Backspace answers 0 all the same, and a caller
    // cannot take that as proof that row 0 exists.
    TypeAhead typeAhead([](std::string_view bytes) { return std::string(bytes); });
    EXPECT_EQ(typeAhead.backspace(0, window.results), std::optional<std::size_t>(0));
    EXPECT_EQ(typeAhead.type("a", 10, window.results), std::nullopt);
}

#ifndef _WIN32
namespace {

// A window system that records what start-up asks of it.
struct FakeProgram : Program
{
    bool pathFails = false;
    bool windowFails = false;
    // In the order they came; a step that throws leaves no entry.
    std::vector<std::string> calls;

    std::string executablePath() const override
    {
        // The start-up then has no file name to report, which is why the expected module is "?".
        if (pathFails)
            throw platform::IoError(3);
        return "/opt/korvex/Remote.bin";
    }
    void createMainWindow(std::string_view title, const std::string& catalogPath) override
    {
        if (windowFails)
            throw std::runtime_error("no display");
        calls.push_back("window " + std::string(title) + " " + catalogPath);
    }
    int runMainWindow() override
    {
        calls.push_back("loop");
        return 0;
    }
    void showApplicationError(std::string_view text) override
    {
        calls.push_back("report " + std::string(text));
    }
};

}

TEST(RunProgram, EndsInTheReportAndOneForAnyStartUpError)
{
    TempDir registryRoot;
    const platform::FolderRegistry registry(registryRoot.path());
    // With the key in place the normal run also goes through the writing of the value.
    std::filesystem::create_directories(registryRoot.file("Software/Pellandor"));

    FakeProgram fine;
    EXPECT_EQ(RunProgram(fine, kFixed, registry), 0);
    EXPECT_EQ(
        fine.calls, (std::vector<std::string> { "window Remote /opt/korvex/lista.dat", "loop" }));

    struct Case
    {
        const char* name;
        bool pathFails, windowFails, writeFails;
        const char* report;
    };
    const Case cases[] = {
        { "no executable path", true, false, false,
            "Exception IoError in module ? at *.\nInvalid filename." },
        { "no window", false, true, false,
            "Exception runtime_error in module Remote.bin at *.\nno display." },
        { "registry write", false, false, true,
            "Exception RegistryError in module Remote.bin at *.\nFailed to set data for 'Install "
            "Path'." },
    };
    for (const auto& c : cases) {
        TempDir root;
        // A folder stands where the value's file should go, so the write fails. In the other cases
        // the key does not exist and the registry raises no error.
        if (c.writeFails)
            std::filesystem::create_directories(root.file("Software/Pellandor/Install Path"));
        FakeProgram program;
        program.pathFails = c.pathFails;
        program.windowFails = c.windowFails;
        EXPECT_EQ(RunProgram(program, kFixed, platform::FolderRegistry(root.path())), 1) << c.name;
        // Stops here on an empty log, since back() must not be called on an empty vector.
        ASSERT_FALSE(program.calls.empty()) << c.name;
        std::string report = program.calls.back();
        // The address differs from build to build.
        const auto at = report.find(" at ");
        // The search starts at " at ", so the dot in "Remote.bin" is passed over and the one that
        // ends the address is found. The address begins 4 characters after at: for " at 0x1234."
        // stop is at + 10, and 10 - 4 = 6 characters are replaced.
        const auto stop = report.find('.', at);
        ASSERT_NE(at, std::string::npos) << report;
        report.replace(at + 4, stop - at - 4, "*");
        EXPECT_EQ(report, "report " + std::string(c.report)) << c.name;
        EXPECT_EQ(std::count(program.calls.begin(), program.calls.end(), "loop"), 0) << c.name;
    }
}
#endif
