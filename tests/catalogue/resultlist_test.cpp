/*
 * Drives the result list against a recording view and real or faked catalogue files, checking the
 * rows it holds and what it tells the view. The global new and delete are replaced for the whole
 * program, so that a countdown can make one chosen allocation fail; while no countdown is set they
 * pass straight on to malloc and free. The fixture's tests cover searching, details, capacity,
 * sorting and read errors. The later ones make the view or the memory fail, then walk the rows to
 * see that every name still has its own description and CD label.
 */
#include "resultlist.h"

#include "cdlabel.h"
#include "files.h"
#include "ioerror.h"
#include "linecutter.h"
#include "recordingview.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace catalogue;

namespace {
// When set, the allocation after this many more fails as a full memory would.
std::optional<long> g_allocationsBeforeFailure;

void* allocate(std::size_t size)
{
    // The count is tested before it drops: 0 fails this very allocation, 2 lets two through and
    // fails the third.
    if (g_allocationsBeforeFailure && (*g_allocationsBeforeFailure)-- == 0) {
        // Disarmed before the throw, so that one allocation fails and the handling of the error
        // can allocate again. The unset count also tells the test that the failure was used.
        g_allocationsBeforeFailure.reset();
        throw std::bad_alloc();
    }
    // malloc(0) may return null, but operator new must give a real pointer even for size 0, so one
    // byte is asked for instead.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
}

// Every form of new and delete that the library's containers and algorithms use, so that all of
// them meet the same malloc and free.
void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // This form reports failure by null, and an exception leaving a noexcept function would end
    // the program. It takes its turn in the countdown like the throwing form.
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

using Strings = std::vector<std::string>;

// Builds one catalogue line: the CD code between two x's, then name, description and a last field,
// parted by tabs. The fields go in as they are, so a tab or line break inside one would shift what
// follows.
std::string line(const std::string& cd, const std::string& name, const std::string& description)
{
    return "x" + cd + "xUtil\t" + name + "\t" + description + "\t.\r\n";
}

// Five rows stand before the empty line and one after it, which no search may reach. The first and
// last of the five are identical, one has no name, and one CD code has a dash instead of a slash.
const std::string kCatalogue = line("03/2001", "EditorX", "Editor de texte")
    + line("12-1999", "Viewer", "Arata imagini si edita") + line("05/2000", "xEDITy", "Alt editor")
    + line("01/1998", "", "editor fara nume") + line("03/2001", "EditorX", "Editor de texte")
    + "\r\n" + line("02/2002", "EditorHidden", "never found");

// No catalogue is created here, so a test that needs one writes it first. The order of the members
// matters: path is made from dir, and view and results refer into window.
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
    // showSelected takes no row, so the selection is put in the view first, where the list looks
    // for it.
    void select(std::size_t row)
    {
        view.selected = row;
        results.showSelected();
    }
};

}

// Capitals and small letters match alike, as "VIEW" finds Viewer. Searching descriptions for
// "edit" adds Viewer, through "si edita", and the nameless row, each at its place in the file.
// "hidden" finds nothing because its one match follows the empty line.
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
        // One view serves all the cases, so old messages are cleared and the count of notices is
        // compared with its value before the search.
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
    // The rows are EditorX, Viewer, xEDITy, the nameless one and EditorX, so row 1 has the code
    // "12-1999" and row 3 has "01/1998".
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

// Every string contains the empty text, so a plain substring search would list all five rows. The
// list must answer as for a text that is not there.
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

    // Something now exists at the path, so a mere check of existence would let it through.
    ASSERT_TRUE(std::filesystem::create_directory(path));
    search("edit");
    EXPECT_EQ(view.shown.back(), missing) << "a folder named lista.dat is no catalogue";
}

// The last row kept is Edit10000, counted from Edit0, so the capacity is 10001. Exactly that many
// matches fill the list without a message; five more keep the same rows and bring the message.
// capacityReached is true just when matches were left out.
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
    // The letter e is in all five rows, by name or description, so the sort has the whole list to
    // move.
    search("e", true);
    select(0);
    results.sort();
    // Byte order puts the empty name first and capitals before small letters, so xEDITy comes
    // last. Viewer moves from row 1 to 3 and the nameless row from 3 to 0, and the details must
    // follow them.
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
    // The child sends a byte after its open call, and the parent waits for it. Without that the
    // search could run before there is a writer.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child sleeps in pause with its descriptor open, so it stays a writer until it is killed
    // below.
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
    // The error leaves search itself and is not also shown by the view.
    EXPECT_TRUE(view.items().empty());
    EXPECT_TRUE(view.shown.empty());

    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // waitpid has returned, so the child is gone and its descriptor is closed.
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
        // Takes the search past the check for a missing file, though nothing is written at the
        // path.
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
                    // The first block has no empty line to end the catalogue, so the search must
                    // read again and meets the error here.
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

namespace {

// Each row's description is "d:" and its name, and its CD code gives the month of its number.
// The names are too long to live inside a string, so each row allocates.
const std::string kNumberedName = "Editor cu numarul ";
// Row 12, for example, is "Editor cu numarul 12" with the code "04/2001", as 1 + 12 % 9 is 4. The
// remainder keeps the month from 1 to 9, so one leading 0 always makes two digits.
std::string numberedCatalogue(std::size_t rows)
{
    std::string bytes;
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string name = kNumberedName + std::to_string(i);
        bytes += line("0" + std::to_string(1 + i % 9) + "/2001", name, "d:" + name);
    }
    return bytes;
}

// Each row's details belong to its name.
void expectRowsInStep(RecordingView& view, ResultList& results, const std::string& what)
{
    // The details are asked for through the view's selection, so the caller's selection is
    // overwritten. An empty list passes.
    for (std::size_t row = 0; row < results.size(); ++row) {
        view.selected = row;
        results.showSelected();
        const std::string name(results.name(row));
        ASSERT_EQ(view.description, "d:" + name) << what << ", row " << row;
        // The number is read back from the name, not taken from row, so the check still holds
        // after a sort has moved the rows.
        const auto number = std::stoul(name.substr(kNumberedName.size()));
        ASSERT_EQ(view.cd, FormatCdLabel("0" + std::to_string(1 + number % 9) + "/2001"))
            << what << ", row " << row;
    }
}

// A view that fails once, at the n-th call of one of its operations, as a list control out of
// memory does. A failing rowsChanged shows no rows, as the window's list box then does.
struct FailingView : RecordingView
{
    // The operation that is to throw. callsBeforeFailure says how many of its calls succeed first,
    // so 0 fails the next one; calls of other operations do not count.
    std::string failIn;
    int callsBeforeFailure = 0;
    std::size_t shownRows = 0;

    // Each override calls this before the base version, so a failed call records nothing. It is
    // const because selectedRow is, hence the cast.
    void call(const char* operation) const
    {
        auto& self = const_cast<FailingView&>(*this);
        if (self.failIn == operation && self.callsBeforeFailure-- == 0) {
            // Cleared before the throw, so the view works again at once and can be asked about the
            // rows afterwards.
            self.failIn.clear();
            throw std::runtime_error(std::string("view failed in ") + operation);
        }
    }
    void rowsChanged() override
    {
        // Set to 0 first, so that a failure leaves no rows on show. The list must then be empty
        // too, as the test compares the two sizes.
        shownRows = 0;
        call("rowsChanged");
        RecordingView::rowsChanged();
        shownRows = rows->size();
    }
    void scrollToTop(std::size_t row) override
    {
        call("scrollToTop");
        RecordingView::scrollToTop(row);
    }
    void showCdLabel(std::string_view text) override
    {
        call("showCdLabel");
        RecordingView::showCdLabel(text);
    }
    void showDescription(std::string_view text) override
    {
        call("showDescription");
        RecordingView::showDescription(text);
    }
    void showError(std::string_view text) override
    {
        call("showError");
        RecordingView::showError(text);
    }
    void showMessage(std::string_view text) override
    {
        call("showMessage");
        RecordingView::showMessage(text);
    }
    std::optional<std::size_t> selectedRow() const override
    {
        call("selectedRow");
        return RecordingView::selectedRow();
    }
};

}

// Runs each of 5 actions with each of 7 operations set to fail, 35 pairs, with a new view and list
// for each pair.
TEST(ResultListErrors, AViewThatFailsAnywhereStopsTheHandlerAndLeavesTheRowsInStep)
{
    TempDir dir;
    const std::string path = dir.file("lista.dat");
    dir.write("lista.dat", numberedCatalogue(40));
    const platform::Files files;
    struct Action
    {
        const char* name;
        void (*run)(ResultList&, const platform::Files&, const std::string&);
    };
    const Action actions[] = {
        { "search",
            [](ResultList& r, const platform::Files& f,
                const std::string& p) { r.search(f, p, SearchText { { "edit" } }, false); } },
        { "search finding nothing",
            [](ResultList& r, const platform::Files& f,
                const std::string& p) { r.search(f, p, SearchText { { "none" } }, false); } },
        { "search without a catalogue",
            [](ResultList& r, const platform::Files& f,
                const std::string&
                    p) { r.search(f, p + ".missing", SearchText { { "edit" } }, false); } },
        { "sort", [](ResultList& r, const platform::Files&, const std::string&) { r.sort(); } },
        { "details",
            [](ResultList& r, const platform::Files&, const std::string&) { r.showSelected(); } },
    };
    for (const char* operation : { "rowsChanged", "scrollToTop", "showCdLabel", "showDescription",
             "showError", "showMessage", "selectedRow" }) {
        for (const auto& action : actions) {
            FailingView view;
            ResultList results(view);
            // The list is built on the view and the view reads its rows from the list, so this
            // link can be made only once both exist.
            view.rows = &results;
            // Fills the list before failIn is set, so that sorting and details have 40 rows to
            // work on and row 3 can be selected.
            results.search(files, path, SearchText { { "edit" } }, false);
            view.selected = 3;
            const std::string what = std::string(action.name) + ", " + operation + " failing";
            view.failIn = operation;
            try {
                // Returning without an error is accepted, because an action need not use the
                // operation that is set to fail.
                action.run(results, files, path);
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(error.what(), "view failed in " + std::string(operation)) << what;
            }
            // A failure not yet used would otherwise strike in the check of the rows below.
            view.failIn.clear();
            EXPECT_EQ(view.shownRows, results.size()) << what << ": the view shows the list";
            expectRowsInStep(view, results, what);
        }
    }
}

// Repeats each action with allocation 0 failing, then 1, 2 and so on, with a new window each time,
// until a run ends with its failure unused.
TEST(ResultListErrors, RunningOutOfMemoryAnywhereLeavesTheColumnsInStep)
{
    TempDir dir;
    const std::string path = dir.file("lista.dat");
    dir.write("lista.dat", numberedCatalogue(300));
    const platform::Files files;
    for (const bool sorting : { false, true }) {
        for (long before = 0;; ++before) {
            RecordingWindow window;
            if (sorting)
                window.results.search(files, path, SearchText { { "edit" } }, false);
            const std::string what = std::string(sorting ? "sort" : "search") + ", allocation "
                + std::to_string(before) + " failing";
            // Set only now, after the first search and the text of what, so that their allocations
            // are not counted.
            g_allocationsBeforeFailure = before;
            try {
                if (sorting)
                    window.results.sort();
                else
                    window.results.search(files, path, SearchText { { "edit" } }, false);
            } catch (const std::bad_alloc&) {
            } catch (const std::length_error& error) { // a row that could not be held
                EXPECT_EQ(error.what(), LineTooLongText) << what;
            }
            // allocate resets the count when it fails, so a count still set means the action made
            // too few allocations to reach it. This notices a failure even if a nothrow new gave
            // null and no exception came out.
            const bool failedOne = !g_allocationsBeforeFailure;
            g_allocationsBeforeFailure.reset();
            expectRowsInStep(window.view, window.results, what);
            if (HasFailure() || !failedOne)
                break; // every allocation of the action has failed once
        }
    }
}

// Opening the file throws the read error, and the view is set to throw a different one when told
// of the rows. The caller must get the first.
TEST(ResultListErrors, AReadErrorWinsOverAViewFailingAfterIt)
{
    struct FailingFiles : platform::Files
    {
        bool isRegularFile(const std::string&) const override { return true; }
        std::unique_ptr<platform::ReadStream> openForSharedReading(
            const std::string&) const override
        {
            throw platform::IoError(30);
        }
    } failing;
    FailingView view;
    ResultList results(view);
    view.rows = &results;
    view.failIn = "rowsChanged";
    EXPECT_THROW(
        results.search(failing, "lista.dat", SearchText { { "edit" } }, false), platform::IoError);
    EXPECT_EQ(view.shownRows, 0u);
}
