// Lines longer than the memory the program may use. One whose name and description fit is searched
// in bounded memory however long the rest of it is; one whose name or description cannot be held
// ends the search with the clear error, after the rows before it. On Linux each case runs in a
// child process whose address space is limited; a 32-bit process is limited by its own size.

#include "catalogscan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace catalogue;

namespace {

// head, then `count` bytes of `fill` made as they are read, then tail: a line of any length
// without holding it.
class LongLineStream : public platform::ReadStream
{
public:
    LongLineStream(std::string head, char fill, std::uint64_t count, std::string tail)
        : m_head(std::move(head))
        , m_fill(fill)
        , m_count(count)
        , m_tail(std::move(tail))
    {
    }
    std::size_t read(char* buffer, std::size_t size) override
    {
        if (m_at < m_head.size())
            return copy(m_head, m_at, buffer, size);
        if (m_at < m_head.size() + m_count) {
            const auto n = static_cast<std::size_t>(
                std::min<std::uint64_t>(size, m_head.size() + m_count - m_at));
            std::memset(buffer, m_fill, n);
            m_at += n;
            return n;
        }
        return copy(m_tail, m_at - m_head.size() - m_count, buffer, size);
    }

private:
    std::size_t copy(const std::string& from, std::uint64_t offset, char* buffer, std::size_t size)
    {
        const std::size_t n = std::min<std::size_t>(size, from.size() - offset);
        std::memcpy(buffer, from.data() + offset, n);
        m_at += n;
        return n;
    }

    std::string m_head;
    char m_fill;
    std::uint64_t m_count;
    std::string m_tail;
    std::uint64_t m_at = 0;
};

// The rows found, as "name/description sizes", and the error that ended the search.
std::string searchEdit(LongLineStream& stream)
{
    std::string outcome;
    try {
        ScanCatalogue(stream, Matcher({ { "edit" } }, true), [&](const TCatalogEntry& e) {
            outcome += std::string(e.CdCode) + " " + std::to_string(e.Name.size()) + "/"
                + std::to_string(e.Description.size()) + "; ";
            return true;
        });
    } catch (const std::length_error& error) {
        outcome += error.what();
    }
    return outcome;
}

#ifndef _WIN32
// Runs search in a child process that may map at most `room` bytes beyond what it has now.
std::string inLimitedChild(const std::function<std::string()>& search, std::size_t room)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + room;
        const rlimit address { limit, limit };
        std::string outcome = ::setrlimit(RLIMIT_AS, &address) == 0 ? search() : "no limit";
        if (::write(pipeEnds[1], outcome.data(), outcome.size()) < 0)
            ::_exit(2);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        outcome += " (the child did not end normally)";
    return outcome;
}
#endif

}

TEST(ScanCatalogue, LinesLongerThanMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps far more address space than any limit left room for";
#endif
    const bool small = sizeof(void*) == 4;
#if defined(_WIN32)
    if (!small)
        GTEST_SKIP() << "a 64-bit Windows process has no address-space limit to run out of";
#endif
    // Far more than may be held: a 32-bit process cannot hold 1.25 GiB in one piece in its 2 GiB
    // of address space, nor the child 1 GiB in the 256 MiB it may map.
    const std::uint64_t huge = small ? std::uint64_t(5) << 28 : std::uint64_t(1) << 30;
    const std::string before = "x01/2001xU\tedit\td\t;\n";
    const std::string after = "x02/2002xU\tedit after\td\t;\n";
    const std::string tooLong(LineTooLongText);
    const struct
    {
        const char* what;
        std::string head;
        char fill;
        std::string tail;
        std::string outcome;
    } cases[] = {
        { "long tail, found", before + "x03/2003xU\tedit\tdesc\t", 'e', ";\n" + after,
            "01/2001 4/1; 03/2003 4/4; 02/2002 10/1; " },
        { "the text only in the tail", before + "x03/2003xU\tn\td\tedit", 'x', ";\n" + after,
            "01/2001 4/1; 02/2002 10/1; " },
        { "long leading field", before + "x03/2003x", 'U', "\tedit\td\t;\n" + after,
            "01/2001 4/1; 03/2003 4/1; 02/2002 10/1; " },
        { "a name with no closing tab is empty", before + "x03/2003xU\tedit", 'n', ";\n" + after,
            "01/2001 4/1; 02/2002 10/1; " },
        { "long name", before + "x03/2003xU\tedit", 'n', "\td\t;\n" + after,
            "01/2001 4/1; " + tooLong },
        { "long description", before + "x03/2003xU\tedit\t", 'd', "\t;\n" + after,
            "01/2001 4/1; " + tooLong },
    };
    for (const auto& c : cases) {
        const auto search = [&] {
            LongLineStream stream(c.head, c.fill, huge, c.tail);
            return searchEdit(stream);
        };
#ifdef _WIN32
        EXPECT_EQ(search(), c.outcome) << c.what;
#else
        EXPECT_EQ(small ? search() : inLimitedChild(search, 256 << 20), c.outcome) << c.what;
#endif
    }
}
