#include "resultlist.h"

#include "files.h"
#include "ioerror.h"
#include "recordingview.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace catalogue;

namespace {

using Strings = std::vector<std::string>;

std::string line(const std::string& cd, const std::string& name, const std::string& description)
{
    return "x" + cd + "xUtil\t" + name + "\t" + description + "\t.\r\n";
}

const std::string kCatalogue = line("03/2001", "EditorX", "Editor de texte")
    + line("12-1999", "Viewer", "Arata imagini si edita") + line("05/2000", "xEDITy", "Alt editor")
    + line("01/1998", "", "editor fara nume") + line("03/2001", "EditorX", "Editor de texte")
    + "\r\n" + line("02/2002", "EditorHidden", "never found");

class ResultListTest : public ::testing::Test
{
protected:
    TempDir dir;
    std::string path = dir.file("lista.dat");
    platform::Files files;
    RecordingWindow window;
    RecordingView& view = window.view;
    ResultList& results = window.results;

    void search(const std::string& text, bool inDescriptions = false)
    {
        results.search(files, path, SearchText { { text } }, inDescriptions);
    }
    void select(std::size_t row)
    {
        view.selected = row;
        results.showSelected();
    }
};

}

TEST_F(ResultListTest, ListsMatchesInFileOrderUpToTheEmptyLine)
{
    dir.write("lista.dat", kCatalogue);
    struct Case
    {
        const char* text;
        bool inDescriptions;
        Strings expected;
    };
    const Case cases[] = {
        { "edit", false, { "EditorX", "xEDITy", "EditorX" } },
        { "edit", true, { "EditorX", "Viewer", "xEDITy", "", "EditorX" } },
        { "VIEW", false, { "Viewer" } },
        { "hidden", true, {} },
    };
    for (const auto& c : cases) {
        view.shown.clear();
        const int told = view.rowsChangedCount;
        search(c.text, c.inDescriptions);
        EXPECT_EQ(view.rowsChangedCount, told + 1) << "the view hears of the rows once";
        EXPECT_EQ(view.items(), c.expected) << c.text;
        EXPECT_FALSE(view.selected);
        if (c.expected.empty()) {
            EXPECT_EQ(view.shown, Strings { "message: Textul cautat nu a fost gasit!!" });
            EXPECT_TRUE(view.scrolledTo.empty());
        } else {
            EXPECT_TRUE(view.shown.empty());
            EXPECT_EQ(view.scrolledTo, std::vector<std::size_t> { 0 });
        }
    }
}

TEST_F(ResultListTest, ShowsTheDetailsOfTheSelectedRow)
{
    dir.write("lista.dat", kCatalogue);
    search("edit", true);
    select(1);
    EXPECT_EQ(view.cd, "Decembrie 1999");
    EXPECT_EQ(view.description, "Arata imagini si edita");
    select(1);
    EXPECT_EQ(view.cd, "Decembrie 1999") << "the same row twice shows the same details";
    select(3);
    EXPECT_EQ(view.cd, "Ianuarie 1998");
    EXPECT_EQ(view.description, "editor fara nume");

    view.selected.reset();
    results.showSelected();
    EXPECT_EQ(view.cd, "Ianuarie 1998") << "no selection leaves the captions alone";

    search("edit");
    EXPECT_EQ(view.cd, "");
    EXPECT_EQ(view.description, "") << "a new search empties the details";
}

TEST_F(ResultListTest, EmptyTextFindsNothing)
{
    dir.write("lista.dat", kCatalogue);
    search("", true);
    EXPECT_TRUE(view.items().empty());
    EXPECT_EQ(view.shown, Strings { "message: Textul cautat nu a fost gasit!!" });
    EXPECT_EQ(view.cd, "");
}

TEST_F(ResultListTest, MissingCatalogueIsToldEachTime)
{
    const std::string missing = "error: " + std::string(ResultList::MissingCatalogText);
    search("edit");
    search("edit");
    EXPECT_EQ(view.shown, (Strings { missing, missing }));
    EXPECT_TRUE(view.items().empty());
    EXPECT_EQ(view.cd, "");
    EXPECT_EQ(view.description, "");

    ASSERT_TRUE(std::filesystem::create_directory(path));
    search("edit");
    EXPECT_EQ(view.shown.back(), missing) << "a folder named lista.dat is no catalogue";
}

TEST_F(ResultListTest, StopsAtTheCapacityAndSaysSo)
{
    for (const std::size_t matches : { ResultList::Capacity, ResultList::Capacity + 5 }) {
        std::string bytes;
        for (std::size_t i = 0; i < matches; ++i)
            bytes += line("03/2001", "Edit" + std::to_string(i), "d" + std::to_string(i));
        dir.write("lista.dat", bytes);
        view.shown.clear();
        search("edit");
        ASSERT_EQ(view.items().size(), ResultList::Capacity);
        EXPECT_EQ(view.items().back(), "Edit10000");
        select(ResultList::Capacity - 1);
        EXPECT_EQ(view.description, "d10000");
        const Strings expected = matches > ResultList::Capacity
            ? Strings { "message: " + std::string(ResultList::TooManyText) }
            : Strings {};
        EXPECT_EQ(view.shown, expected) << matches << " matches";
        EXPECT_EQ(results.capacityReached(), matches > ResultList::Capacity)
            << matches << " matches";
    }
}

TEST_F(ResultListTest, SortKeepsDetailsWithTheirNames)
{
    dir.write("lista.dat", kCatalogue);
    search("e", true);
    select(0);
    results.sort();
    EXPECT_EQ(view.items(), (Strings { "", "EditorX", "EditorX", "Viewer", "xEDITy" }));
    EXPECT_FALSE(view.selected);
    EXPECT_EQ(view.cd, "Martie 2001") << "sorting leaves the captions as they were";
    select(3);
    EXPECT_EQ(view.cd, "Decembrie 1999");
    EXPECT_EQ(view.description, "Arata imagini si edita");
    select(0);
    EXPECT_EQ(view.description, "editor fara nume");

    search("no such program");
    results.sort();
    EXPECT_TRUE(view.items().empty());
}

// Windows refuses such a file itself; the Windows platform tests hold one open there.
#ifndef _WIN32
TEST_F(ResultListTest, FileHeldOpenForWritingIsASharingViolation)
{
    dir.write("lista.dat", kCatalogue);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        if (::write(ready[1], "x", 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(fd >= 0 ? 0 : 1);
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    try {
        search("edit");
        ADD_FAILURE() << "the search went through a file held open for writing";
    } catch (const platform::IoError& error) {
        EXPECT_EQ(error.code(), 32);
        EXPECT_STREQ(error.what(), "I/O error 32");
    }
    EXPECT_TRUE(view.items().empty());
    EXPECT_TRUE(view.shown.empty());

    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    search("edit");
    EXPECT_EQ(view.items().size(), 3u) << "once the writer is gone the file reads again";
}
#endif

TEST_F(ResultListTest, ReadErrorKeepsTheRowsFoundBeforeIt)
{
    // Gives the first block of the file, then fails as a bad disk would.
    struct FailingFiles : platform::Files
    {
        std::string firstBlock;
        bool isRegularFile(const std::string&) const override { return true; }
        std::unique_ptr<platform::ReadStream> openForSharedReading(
            const std::string&) const override
        {
            struct Stream : platform::ReadStream
            {
                std::string bytes;
                bool sent = false;
                std::size_t read(char* buffer, std::size_t size) override
                {
                    if (sent)
                        throw platform::IoError(30);
                    sent = true;
                    const std::size_t n = std::min(size, bytes.size());
                    std::memcpy(buffer, bytes.data(), n);
                    return n;
                }
            };
            auto stream = std::make_unique<Stream>();
            stream->bytes = firstBlock;
            return stream;
        }
    } failing;
    failing.firstBlock
        = line("03/2001", "EditorX", "Editor de texte") + line("05/2000", "xEDITy", "Alt");

    EXPECT_THROW(
        results.search(failing, path, SearchText { { "edit" } }, false), platform::IoError);
    EXPECT_EQ(view.rowsChangedCount, 1) << "the rows before the error are told once";
    EXPECT_EQ(view.items(), (Strings { "EditorX", "xEDITy" }));
    EXPECT_TRUE(view.shown.empty()) << "no not-found message after an error";
    EXPECT_TRUE(view.scrolledTo.empty()) << "no scrolling after an error";
    select(1);
    EXPECT_EQ(view.cd, "Mai 2000");
}
