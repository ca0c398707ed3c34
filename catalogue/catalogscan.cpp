#include "catalogscan.h"

#include "linereader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace catalogue {

namespace {

    constexpr std::size_t kBlockSize = 1 << 20;

    char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

    // Finds the ASCII-case-folded text (given lowered) in a byte range.
    class FoldedFinder
    {
    public:
        explicit FoldedFinder(const std::string& lowered)
            : m_text(lowered)
        {
            if (!m_text.empty()) {
                setByte(m_text.front(), m_firstOr, m_first);
                setByte(m_text.back(), m_lastOr, m_last);
            }
        }

        // The position of the first occurrence in [from, to), or to when there is none.
        const char* find(const char* from, const char* to) const
        {
            const std::size_t m = m_text.size();
            if (m == 0 || static_cast<std::size_t>(to - from) < m)
                return to;
            const char* const lastStart = to - m; // the last place an occurrence can begin
            const char* at = from;
#if defined(__SSE2__)
            const __m128i firstOr = _mm_set1_epi8(m_firstOr), first = _mm_set1_epi8(m_first);
            const __m128i lastOr = _mm_set1_epi8(m_lastOr), last = _mm_set1_epi8(m_last);
            for (; at + 16 <= lastStart + 1; at += 16) {
                const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + m - 1));
                const __m128i hit = _mm_and_si128(
                    _mm_cmpeq_epi8(_mm_or_si128(head, firstOr), first),
                    _mm_cmpeq_epi8(_mm_or_si128(tail, lastOr), last));
                for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0;
                     mask &= mask - 1) {
                    const char* candidate = at + __builtin_ctz(mask);
                    if (equalsAt(candidate))
                        return candidate;
                }
            }
#endif
            for (; at <= lastStart; ++at) {
                if (equalsAt(at))
                    return at;
            }
            return to;
        }

    private:
        // A letter compares with bit 0x20 forced on (so either case), any other byte exactly.
        static void setByte(char c, char& orMask, char& value)
        {
            const bool letter = c >= 'a' && c <= 'z';
            orMask = letter ? 0x20 : 0;
            value = c;
        }

        bool equalsAt(const char* at) const
        {
            for (std::size_t k = 0; k < m_text.size(); ++k) {
                if (lowerAscii(at[k]) != m_text[k])
                    return false;
            }
            return true;
        }

        const std::string& m_text;
        char m_firstOr = 0, m_first = 0, m_lastOr = 0, m_last = 0;
    };

    // What interrupts the fast path inside a range of whole lines: the first empty line (the end
    // of the data) or the first CR that is not part of a line end (the plain reader drops it
    // and joins the text around it, so that line is cut the plain way).
    struct Landmarks {
        const char* emptyLine; // start of the first empty line, or the range's end
        const char* loneCr; // the first lone CR, or the range's end
    };

    bool isLoneCr(const char* at, const char* end) { return *at == '\r' && (at + 1 == end || at[1] != '\n'); }

    // An empty line begins at "at": nothing but CRs up to its LF (or to the end of the data).
    bool emptyLineAt(const char* at, const char* end)
    {
        while (at < end && *at == '\r')
            ++at;
        return at == end || *at == '\n';
    }

    Landmarks findLandmarks(const char* begin, const char* end)
    {
        Landmarks found { end, end };
        if (begin < end && emptyLineAt(begin, end)) {
            found.emptyLine = begin;
            return found;
        }
        auto note = [&](const char* at) {
            // at is an LF starting a possibly empty line, or a possibly lone CR
            if (*at == '\n' && at + 1 < end && emptyLineAt(at + 1, end) && found.emptyLine == end)
                found.emptyLine = at + 1;
            if (isLoneCr(at, end) && found.loneCr == end)
                found.loneCr = at;
            return found.emptyLine != end && found.loneCr != end;
        };
        const char* at = begin;
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
        for (; at + 17 <= end; at += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
            const __m128i lfHere = _mm_cmpeq_epi8(here, lf);
            const __m128i lfNext = _mm_cmpeq_epi8(next, lf);
            const __m128i emptyLine = _mm_and_si128(lfHere, _mm_or_si128(lfNext, _mm_cmpeq_epi8(next, cr)));
            const __m128i loneCr = _mm_andnot_si128(lfNext, _mm_cmpeq_epi8(here, cr));
            for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(emptyLine, loneCr)));
                 mask != 0; mask &= mask - 1) {
                if (note(at + __builtin_ctz(mask)))
                    return found;
            }
            if (found.emptyLine != end)
                return found; // nothing after the end of the data matters
        }
#endif
        for (; at < end; ++at) {
            if ((*at == '\n' || *at == '\r') && note(at))
                return found;
            if (found.emptyLine != end)
                return found;
        }
        return found;
    }

    class BlockScanner
    {
    public:
        BlockScanner(const Matcher& matcher, const MatchSink& sink)
            : m_matcher(matcher)
            , m_finder(matcher.text())
            , m_sink(sink)
        {
        }

        // Scans [begin, end), whole lines only (the last one may lack its LF at the end of the
        // stream). False once the data has ended or the sink wants no more.
        bool scan(const char* begin, const char* end)
        {
            const Landmarks marks = findLandmarks(begin, end);
            const char* stop = std::min(marks.emptyLine, end);
            const char* at = begin;
            const char* loneCr = marks.loneCr;
            while (at < stop) {
                const char* plainLine = loneCr < stop ? lineStart(begin, loneCr) : stop;
                if (!scanFast(at, plainLine))
                    return false;
                if (plainLine == stop)
                    break;
                const char* after = lineEnd(loneCr, end);
                if (!offer(cutPlain(plainLine, after)))
                    return false;
                at = after + (after < end ? 1 : 0);
                loneCr = findLandmarks(at, stop).loneCr;
            }
            return marks.emptyLine == end;
        }

    private:
        static const char* lineStart(const char* begin, const char* at)
        {
            while (at > begin && at[-1] != '\n')
                --at;
            return at;
        }

        static const char* lineEnd(const char* at, const char* end)
        {
            const auto* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            return lf ? lf : end;
        }

        // A line of [begin, end) with every CR dropped, as the plain reader gives it.
        static std::string cutPlain(const char* begin, const char* end)
        {
            std::string line;
            std::copy_if(begin, end, std::back_inserter(line), [](char c) { return c != '\r'; });
            return line;
        }

        // Lines in [begin, end) hold no lone CR: only a CR right before the LF, the line end.
        bool scanFast(const char* begin, const char* end)
        {
            for (const char* at = begin; at < end;) {
                const char* hit = m_finder.find(at, end);
                if (hit == end)
                    return true;
                const char* start = lineStart(at, hit);
                const char* stop = lineEnd(hit, end);
                const char* textEnd = stop > start && stop[-1] == '\r' ? stop - 1 : stop;
                if (!offer(std::string_view(start, static_cast<std::size_t>(textEnd - start))))
                    return false;
                at = stop < end ? stop + 1 : end;
            }
            return true;
        }

        bool offer(std::string_view line)
        {
            TCatalogEntry entry = ParseCatalogLine(line);
            return !m_matcher.matches(entry) || m_sink(std::move(entry));
        }

        const Matcher& m_matcher;
        FoldedFinder m_finder;
        const MatchSink& m_sink;
    };

}

void ScanCatalogue(platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink)
{
    BlockScanner scanner(matcher, sink);
    std::vector<char> buffer(kBlockSize);
    std::size_t kept = 0; // bytes of an unfinished line carried over from the last read
    for (;;) {
        if (kept == buffer.size())
            buffer.resize(buffer.size() * 2); // a line longer than the buffer
        const std::size_t got = stream.read(buffer.data() + kept, buffer.size() - kept);
        const char* begin = buffer.data();
        const char* filled = begin + kept + got;
        if (got == 0) {
            scanner.scan(begin, filled); // the last line, if it has no line end
            return;
        }
        // Only whole lines are scanned; the unfinished one waits for the next read. The kept
        // bytes hold no LF, so the last LF is looked for in what was just read.
        const char* newest = begin + kept;
        const char* wholeEnd = filled;
        while (wholeEnd > newest && wholeEnd[-1] != '\n')
            --wholeEnd;
        if (wholeEnd == newest) {
            kept += got;
            continue;
        }
        if (!scanner.scan(begin, wholeEnd))
            return;
        kept = static_cast<std::size_t>(filled - wholeEnd);
        std::memmove(buffer.data(), wholeEnd, kept);
    }
}

void ScanCatalogueLineByLine(platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink)
{
    LineReader reader(stream);
    std::string line;
    while (reader.next(line)) {
        TCatalogEntry entry = ParseCatalogLine(line);
        if (matcher.matches(entry) && !sink(std::move(entry)))
            return;
    }
}

}
