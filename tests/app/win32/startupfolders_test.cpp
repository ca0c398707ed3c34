// The program started from a folder of any name or length, under the ANSI code page the test is
// started with: it finds and searches its catalogue, and records its folder exactly. Each row
// copies this test program into a folder with a catalogue and starts it there as the program:
// RunProgram with the real executable path, files, drive types and registry (the maker's key
// under a key of the row's own), and a window that searches once and writes what it was given
// and what it found.
//
// Wine starts no program from a folder longer than 260 characters (CreateProcessW fails with
// "file not found", also given the extended form "\\?\..."), so that row runs the start-up in
// this process with the executable's path given, everything else real.
#include "drivetypes.h"
#include "executablepath.h"
#include "files.h"
#include "recordingview.h"
#include "registry.h"
#include "startup.h"
#include "tempdir.h"
#include "win32/utf16.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

constexpr wchar_t kAsProgram[] = L"--as-program";

// Windows-1250 bytes, as the catalogues are: 0xBA is s-cedilla.
const std::string kCatalogue = "[03/2001]Util\tEditorX\tEditor de texte\t;\r\n"
                               "[05/2000]Util\t\xBA"
                               "coala edit\tAlt editor\t;\r\n"
                               "[09/2003]Util\tViewer\tVede tot\t;\r\n";

// The program's start-up with a window that searches once for "edit" and tells, in UTF-8, the
// code page, the title and the catalogue's path it was given, and the rows it found or what it
// was told; the start-up's own report, when there is one, comes last.
class SearchingOnce : public app::Program
{
public:
    // Where the program is, when it is not this process's own executable.
    explicit SearchingOnce(std::optional<std::string> executable = std::nullopt)
        : m_executable(std::move(executable))
    {
    }

    const std::string& report() const { return m_report; }

    std::string executablePath() const override
    {
        return m_executable.value_or(platform::executablePath());
    }
    void createMainWindow(std::string_view title, const std::string& catalogPath) override
    {
        m_title = title;
        m_catalogPath = catalogPath;
    }
    int runMainWindow() override
    {
        RecordingWindow window;
        window.results.search(m_files, m_catalogPath, catalogue::SearchText { "edit" }, false);
        m_report = "code page " + std::to_string(::GetACP()) + "\ntitle " + m_title + "\ncatalogue "
            + m_catalogPath + "\n";
        for (const std::string& row : window.view.items())
            m_report += "row " + row + "\n";
        for (const std::string& shown : window.view.shown)
            m_report += shown + "\n";
        return 0;
    }
    void showApplicationError(std::string_view text) override
    {
        m_report += "application error " + std::string(text) + "\n";
    }

private:
    const std::optional<std::string> m_executable;
    const platform::Files m_files;
    std::string m_report;
    std::string m_title;
    std::string m_catalogPath;
};

// The machine's registry with every key under root: the real calls, and no other test's keys.
class KeysUnder : public platform::Registry
{
public:
    explicit KeysUnder(std::string root)
        : m_root(std::move(root))
    {
    }
    std::unique_ptr<platform::RegistryKey> openKey(std::string_view path) const override
    {
        return m_machine->openKey(m_root + "\\" + std::string(path));
    }

private:
    std::string m_root;
    std::unique_ptr<platform::Registry> m_machine = platform::MachineRegistry();
};

// The start-up's report, with its exit code when that is not 0.
std::string startUp(SearchingOnce& program, const std::wstring& keyRoot)
{
    const int code
        = app::RunProgram(program, platform::DriveTypes(), KeysUnder(platform::Utf8(keyRoot)));
    return program.report() + (code ? "exit code " + std::to_string(code) + "\n" : "");
}

// As the program: the report to standard output.
int runAsProgram(const std::wstring& keyRoot)
{
    SearchingOnce program;
    const std::string report = startUp(program, keyRoot);
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), report.data(), static_cast<DWORD>(report.size()),
        &written, nullptr);
    return 0;
}

// Starts the executable as the program and gives back its report.
std::string reportOf(const std::string& executable, const std::wstring& keyRoot)
{
    SECURITY_ATTRIBUTES inherited { sizeof inherited, nullptr, TRUE };
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!::CreatePipe(&reader, &writer, &inherited, 0))
        return {};
    ::SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writer;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring path = platform::Utf16(executable);
    std::wstring commandLine = L"\"" + path + L"\" " + kAsProgram + L" \"" + keyRoot + L"\"";
    PROCESS_INFORMATION process {};
    const bool started = ::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
        0, nullptr, nullptr, &startup, &process);
    const DWORD startError = ::GetLastError();
    ::CloseHandle(writer);
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (started && ::ReadFile(reader, buffer, sizeof buffer, &got, nullptr) && got)
        output.append(buffer, got);
    ::CloseHandle(reader);
    if (!started)
        return "not started: error " + std::to_string(startError) + "\n";
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return output;
}

std::optional<std::wstring> storedValue(const std::wstring& key, const wchar_t* name)
{
    std::wstring data(32768, L'\0');
    DWORD size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    DWORD type = REG_NONE;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_ANY, &type, data.data(), &size)
            != ERROR_SUCCESS
        || type != REG_SZ || size % sizeof(wchar_t))
        return std::nullopt;
    data.resize(size / sizeof(wchar_t));
    return data;
}

// A folder path with more characters than the plain form of a path may have in all.
std::string longerThanAPath()
{
    std::string folder = "Programe";
    for (int level = 0; level < 6; ++level)
        folder += "/Un dosar cu un nume lung, al " + std::to_string(level) + "-lea, Ștefan Țară";
    return folder;
}

struct Folder
{
    const char* name;
    std::string folder; // inside the test's temporary folder, "/" between levels
    std::string executable;
    std::string title;
    bool startedThere = true;
};

void PrintTo(const Folder& row, std::ostream* out)
{
    *out << row.name;
}

class StartedFrom : public testing::TestWithParam<Folder>
{
protected:
    void SetUp() override
    {
        // The code page the test was started under, when it says (Wine takes it from LC_ALL).
        if (const char* codePage = std::getenv("REMOTE_ANSI_CODE_PAGE")) {
            ASSERT_EQ(::GetACP(), static_cast<UINT>(std::atoi(codePage)));
        }
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, keyRoot.c_str()); }

    const std::wstring keyRoot
        = L"Software\\Remote Folder Test " + std::to_wstring(::GetCurrentProcessId());
};

}

TEST_P(StartedFrom, FindsItsCatalogueAndRecordsItsFolderExactly)
{
    const Folder& row = GetParam();
    TempDir dir;
    std::string folder = dir.folder(row.folder) + "\\";
    std::replace(folder.begin(), folder.end(), '/', '\\');
    const std::string executable = folder + row.executable;
    std::filesystem::copy_file(
        platform::Utf16(platform::executablePath()), platform::Utf16(executable));
    dir.write(row.folder + "/lista.dat", kCatalogue);
    const std::wstring makerKey = keyRoot + L"\\Software\\Pellandor";
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, makerKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                  nullptr, &key, nullptr),
        ERROR_SUCCESS);
    ::RegCloseKey(key);

    SearchingOnce inThisProcess(executable);
    EXPECT_EQ(row.startedThere ? reportOf(executable, keyRoot) : startUp(inThisProcess, keyRoot),
        "code page " + std::to_string(::GetACP()) + "\ntitle " + row.title + "\ncatalogue " + folder
            + "lista.dat\nrow EditorX\nrow \xBA" + "coala edit\n");
    EXPECT_EQ(storedValue(makerKey, L"Install Path"), platform::Utf16(folder) + L'\0');
}

INSTANTIATE_TEST_SUITE_P(AnyFolder, StartedFrom,
    testing::Values(Folder { "ASCII", "Programe/KORVEX Remote", "remote.exe", "remote" },
        Folder { "Windows1250Letters", "Programe Ăş/Ş", "remote.exe", "remote" },
        Folder { "CommaBelowLetters", "Users/Ștefan/Țară", "ȘTIRI.exe", "Știri" },
        Folder { "Greek", "Προγράμματα", "Πρόγραμμα.exe", "Πρόγραμμα" },
        Folder { "Japanese", "プログラム/リモート", "リモート.exe", "リモート" },
        Folder { "LongerThan260Characters", longerThanAPath(), "remote.exe", "remote", false }),
    [](const testing::TestParamInfo<Folder>& row) { return row.param.name; });

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wstring_view(argv[1]) == kAsProgram)
        return runAsProgram(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
