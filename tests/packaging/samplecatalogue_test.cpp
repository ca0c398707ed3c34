/*
 * Runs place and removeIfSample on real files and compares what is left of lista.dat and
 * lista.dat.sample with a table. ProgramFolder expresses a file, a folder and a missing name as
 * one optional string, so a single comparison covers all three. The parameterized test sets up a
 * Case twice, once for place and once for removeIfSample, so that neither call sees the other's
 * result. A separate test holds lista.dat open to show that a file which cannot be compared stays.
 */
#include "samplecatalogue.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

// The program's folder inside a test's own, named with letters outside ASCII and a blank, as
// an administrator may choose it.
class ProgramFolder
{
public:
    // m_path is built from m_temp, so m_temp has to stay declared before it. The temporary path is
    // widened char by char, which holds for ASCII. The closing backslash lets file() simply append
    // a name.
    ProgramFolder()
        : m_path(
            std::wstring(m_temp.path().begin(), m_temp.path().end()) + L"\\Programe \u0102\u015f\\")
    {
        CreateDirectoryW(m_path.c_str(), nullptr);
    }

    const std::wstring& path() const { return m_path; }
    std::wstring file(const wchar_t* name) const { return m_path + name; }

    // nullopt for no file, the bytes otherwise; a folder reads as "<folder>".
    std::optional<std::string> read(const wchar_t* name) const
    {
        // Asked before opening, because a stream that fails to open would give "" just like an
        // empty file, and the cases tell the two apart.
        const DWORD attributes = GetFileAttributesW(file(name).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return std::nullopt;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return "<folder>";
        // Binary mode keeps "\r\n" as two bytes; text mode would hand back a single "\n" and the
        // comparison with the sample would fail.
        std::ifstream in(std::filesystem::path(file(name)), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The counterpart of read: nullopt leaves the name absent and "<folder>" makes a folder, so a
    // state written here reads back as the same value.
    void write(const wchar_t* name, const std::optional<std::string>& bytes) const
    {
        if (!bytes)
            return;
        if (*bytes == "<folder>") {
            CreateDirectoryW(file(name).c_str(), nullptr);
            return;
        }
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // and no handle is open when the tested call starts.
        std::ofstream(std::filesystem::path(file(name)), std::ios::binary) << *bytes;
    }

private:
    TempDir m_temp;
    std::wstring m_path;
};

const std::string sample = "[05/2026]Utilitare\tEditor\tTexte\t;\r\n";
// Longer than one read of the comparison, so that a difference past it counts.
const std::string large = std::string(200000, 'x');

// One starting state and its results. In the four optional strings nullopt means no such file.
// Both placed and removed start from catalogue, not from one another.
struct Case
{
    const char* what;
    std::optional<std::string> sample;
    std::optional<std::string> catalogue;
    std::optional<std::string> placed; // lista.dat after place
    std::optional<std::string> removed; // lista.dat after removeIfSample
    samplecatalogue::Kept::Reason kept; // why removeIfSample kept it
};

// Found by GoogleTest through the argument's namespace; without it a failure would print the raw
// bytes of the Case.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

class SampleCatalogue : public testing::TestWithParam<Case>
{
};

TEST_P(SampleCatalogue, PlacesWhereThereIsNoneAndRemovesOnlyTheSample)
{
    const Case& c = GetParam();
    {
        ProgramFolder folder;
        folder.write(L"lista.dat.sample", c.sample);
        folder.write(L"lista.dat", c.catalogue);
        const unsigned long error = samplecatalogue::place(folder.path());
        EXPECT_EQ(folder.read(L"lista.dat"), c.placed);
        // Only a missing sample where a copy is needed is an error.
        EXPECT_EQ(error != 0, !c.sample && !c.catalogue) << "error " << error;
        EXPECT_EQ(folder.read(L"lista.dat.sample"), c.sample);
    }
    // A second folder set up from the same Case. In "none", place has just made a copy of the
    // sample, while removeIfSample must start with no lista.dat and report Kept::Nothing.
    ProgramFolder folder;
    folder.write(L"lista.dat.sample", c.sample);
    folder.write(L"lista.dat", c.catalogue);
    const samplecatalogue::Kept kept = samplecatalogue::removeIfSample(folder.path());
    EXPECT_EQ(folder.read(L"lista.dat"), c.removed);
    EXPECT_EQ(folder.read(L"lista.dat.sample"), c.sample);
    EXPECT_EQ(kept.reason, c.kept);
    // Only a file that could not be read has an error to tell.
    EXPECT_EQ(kept.error != 0, c.kept == samplecatalogue::Kept::NotCompared) << kept.error;
}

using samplecatalogue::Kept;

// Flips the lowest bit, so the size stays and the content surely differs: 'x' (0x78) becomes 'y'
// (0x79). The index must be below the size; the caller's string is untouched, as bytes is a copy.
std::string changedAt(std::string bytes, std::size_t at)
{
    bytes[at] ^= 1;
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Cases, SampleCatalogue,
    testing::Values(Case { "none", sample, std::nullopt, sample, std::nullopt, Kept::Nothing },
        Case { "the sample", sample, sample, sample, std::nullopt, Kept::Nothing },
        Case { "the user's own", sample, "own\r\n", "own\r\n", "own\r\n", Kept::NotTheSample },
        // An odd size was once never recognised as the sample.
        Case { "odd-sized sample", "abc", "abc", "abc", std::nullopt, Kept::Nothing },
        Case { "empty sample", "", "", "", std::nullopt, Kept::Nothing },
        Case { "last byte changed", sample, changedAt(sample, sample.size() - 1),
            changedAt(sample, sample.size() - 1), changedAt(sample, sample.size() - 1),
            Kept::NotTheSample },
        Case { "the sample cut short", sample, sample.substr(0, 10), sample.substr(0, 10),
            sample.substr(0, 10), Kept::NotTheSample },
        Case { "the sample and more", sample, sample + "x", sample + "x", sample + "x",
            Kept::NotTheSample },
        Case { "large sample", large, large, large, std::nullopt, Kept::Nothing },
        Case { "changed past the first read", large, changedAt(large, 70000),
            changedAt(large, 70000), changedAt(large, 70000), Kept::NotTheSample },
        Case { "a folder", sample, "<folder>", "<folder>", "<folder>", Kept::NotCompared },
        Case { "no sample", std::nullopt, "own", "own", "own", Kept::NotCompared },
        Case { "neither", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Kept::Nothing }),
    [](const testing::TestParamInfo<Case>& param) {
    // GoogleTest wants unique names of letters, digits and underscores: "the user's own" becomes
    // the_user_s_own. Two cases that differ only in punctuation would clash.
    std::string name;
    for (const char* c = param.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(SampleCatalogueHeld, ACatalogueAnotherProgramWritesStays)
{
    ProgramFolder folder;
    folder.write(L"lista.dat.sample", sample);
    folder.write(L"lista.dat", sample);
    // Share mode 0 refuses any other open while the handle lives, even one for reading. The
    // content equals the sample, so it is the failed comparison alone that keeps the file.
    const HANDLE writer = CreateFileW(folder.file(L"lista.dat").c_str(), GENERIC_WRITE, 0, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const samplecatalogue::Kept kept = samplecatalogue::removeIfSample(folder.path());
    // Closed before the check below, since read could not open the file either and would return
    // "".
    CloseHandle(writer);
    EXPECT_EQ(folder.read(L"lista.dat"), sample);
    EXPECT_EQ(kept.reason, Kept::NotCompared);
    EXPECT_EQ(kept.error, ERROR_SHARING_VIOLATION);
}

}
