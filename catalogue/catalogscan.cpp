#include "catalogscan.h"

#include "markfinder.h"
#include "stringops.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

namespace {

// A line that begins at "at" is empty: nothing but CRs up to its LF (or to the end).
bool emptyLineAt(const char* at, const char* end)
{
    while (at < end && *at == '\r')
        ++at;
    return at == end || *at == '\n';
}

// A CR that is not part of a line end: the plain reader drops it and joins the text around
// it, so its line is cut the plain way.
bool isLoneCr(const char* at, const char* end)
{
    return *at == '\r' && (at + 1 == end || at[1] != '\n');
}

const char* lineStart(const char* bound, const char* at)
{
    while (at > bound && at[-1] != '\n')
        --at;
    return at;
}

const char* lineEnd(const char* at, const char* end)
{
    return FindByte(at, end, '\n');
}

// Scans whole lines of a block in one pass for the three things that need attention, in
// file order: an occurrence of a form of the search text (ASCII case folded), the first
// empty line (the end of the data), and lone CRs. Everything else is passed over a vector at
// a time.
class BlockScanner
{
public:
    BlockScanner(const Matcher& matcher, const MatchSink& sink)
        : m_matcher(matcher)
        , m_forms(matcher.forms())
        , m_sink(sink)
    {
        static_assert(Marks::MaxForms >= 2, "a typed text has up to two forms");
        m_marks.formCount = m_forms.size();
        for (std::size_t k = 0; k < m_forms.size(); ++k) {
            const std::string& bytes = m_forms[k].bytes;
            Marks::Form& form = m_marks.forms[k];
            form.tailOffset = bytes.size() - 1;
            setByte(bytes.front(), form.firstOr, form.first);
            if (bytes.size() > 1)
                setByte(bytes[1], form.secondOr, form.second);
            setByte(bytes.back(), form.lastOr, form.last);
        }
    }

    // Scans [begin, end), which starts at a line start and holds whole lines (the last may
    // lack its LF at the end of the stream). False once the data has ended or the sink
    // wants no more.
    bool scan(const char* begin, const char* end)
    {
        if (begin < end && emptyLineAt(begin, end))
            return false;
        const char* at = begin; // a line start, or the LF before one
        for (;;) {
            const Event event = nextEvent(at, end);
            switch (event.kind) {
            case Event::None:
                return true;
            case Event::EmptyLine:
                return false;
            case Event::LoneCr: {
                const char* stop = lineEnd(event.at, end);
                if (!offer(cutPlain(lineStart(at, event.at), stop)))
                    return false;
                at = stop;
                break;
            }
            case Event::Text: {
                const char* start = lineStart(at, event.at);
                const char* stop = lineEnd(event.at, end);
                if (!offerLine(start, event.at, stop, end))
                    return false;
                at = stop > event.at ? stop : event.at + 1;
                break;
            }
            }
        }
    }

    // Hands entry on when it matches; false when the sink wants no more.
    bool offer(const TCatalogEntry& entry) { return !m_matcher.matches(entry) || m_sink(entry); }

private:
    struct Event
    {
        enum Kind { None, Text, EmptyLine, LoneCr } kind;
        const char* at;
    };

    // A letter compares with bit 0x20 forced on (so either case), any other byte exactly.
    static void setByte(char c, char& orMask, char& value)
    {
        orMask = c >= 'a' && c <= 'z' ? 0x20 : 0;
        value = c;
    }

    // Some form of the text starts at "at" and ends before "end".
    bool textAt(const char* at, const char* end) const
    {
        const auto room = static_cast<std::size_t>(end - at);
        for (const Matcher::Form& form : m_forms) {
            if (form.bytes.size() <= room && formAt(form.bytes, at))
                return true;
        }
        return false;
    }

    static bool formAt(const std::string& form, const char* at)
    {
        for (std::size_t k = 0; k < form.size(); ++k) {
            if (AsciiLower(at[k]) != form[k])
                return false;
        }
        return true;
    }

    // What the byte at "at" means, when it is an LF or a CR.
    static Event::Kind lineEvent(const char* at, const char* end)
    {
        if (*at == '\n' && at + 1 < end && emptyLineAt(at + 1, end))
            return Event::EmptyLine;
        return isLoneCr(at, end) ? Event::LoneCr : Event::None;
    }

    Event classify(const char* at, const char* end) const
    {
        if (*at == '\n' || *at == '\r') {
            const Event::Kind kind = lineEvent(at, end);
            if (kind != Event::None)
                return { kind, kind == Event::EmptyLine ? at + 1 : at };
        }
        if (textAt(at, end))
            return { Event::Text, at };
        return { Event::None, nullptr };
    }

    Event nextEvent(const char* at, const char* end) const
    {
        for (;;) {
            const MarkedChunk chunk = FindMarkedChunk(at, end, m_marks);
            if (chunk.mask == 0) { // the last few bytes, one by one
                for (at = chunk.at; at < end; ++at) {
                    const Event event = classify(at, end);
                    if (event.kind != Event::None)
                        return event;
                }
                return { Event::None, nullptr };
            }
            for (std::uint32_t mask = chunk.mask; mask != 0; mask &= mask - 1) {
                const Event event = classify(chunk.at + __builtin_ctz(mask), end);
                if (event.kind != Event::None)
                    return event;
            }
            at = chunk.at + chunk.width;
        }
    }

    // The line [start, stop) holds a form of the search text at hit; no lone CR lies before
    // hit.
    bool offerLine(const char* start, const char* hit, const char* stop, const char* end)
    {
        for (const char* cr = FindByte(hit, stop, '\r'); cr != stop;
             cr = FindByte(cr + 1, stop, '\r')) {
            if (isLoneCr(cr, end))
                return offer(cutPlain(start, stop));
        }
        const char* textEnd = stop > start && stop[-1] == '\r' ? stop - 1 : stop;
        return offer(std::string_view(start, static_cast<std::size_t>(textEnd - start)));
    }

    // A line of [begin, end) with every CR dropped, as the plain reader gives it.
    static std::string cutPlain(const char* begin, const char* end)
    {
        std::string line;
        std::copy_if(begin, end, std::back_inserter(line), [](char c) { return c != '\r'; });
        return line;
    }

    bool offer(std::string_view line) { return offer(ParseCatalogLine(line)); }

    const Matcher& m_matcher;
    const std::vector<Matcher::Form>& m_forms;
    const MatchSink& m_sink;
    Marks m_marks;
};

}

void ScanCatalogue(platform::ReadStream& stream, const Matcher& matcher, const MatchSink& sink,
    std::size_t blockSize)
{
    BlockScanner scanner(matcher, sink);
    // Left uninitialised: every byte is read into before it is looked at.
    const auto buffer = std::make_unique_for_overwrite<char[]>(blockSize);
    char* const begin = buffer.get();
    std::size_t kept = 0; // bytes of an unfinished line carried over from the last read
    std::size_t unchecked = 0; // from here on the kept bytes may hold an LF
    for (;;) {
        if (kept == blockSize) { // a line longer than a block: cut as it streams by
            LineCutter cutter;
            cutter.feed(begin, begin + kept);
            const char* lf = nullptr;
            std::size_t got = 0;
            while (!lf && (got = stream.read(begin, blockSize)) > 0) {
                lf = static_cast<const char*>(std::memchr(begin, '\n', got));
                cutter.feed(begin, lf ? lf : begin + got);
            }
            if (cutter.empty() || !scanner.offer(cutter.finish()) || !lf)
                return;
            kept = got - static_cast<std::size_t>(lf + 1 - begin);
            std::memmove(begin, lf + 1, kept);
            unchecked = 0;
        }
        const std::size_t got = stream.read(begin + kept, blockSize - kept);
        const char* filled = begin + kept + got;
        if (got == 0) {
            scanner.scan(begin, filled); // the last line, if it has no line end
            return;
        }
        // Only whole lines are scanned; the unfinished one waits for the next read. The search
        // from the back stops at once, as lines are short beside a block.
        const std::size_t lastLf
            = std::string_view(begin + unchecked, kept - unchecked + got).rfind('\n');
        if (lastLf == std::string_view::npos) {
            kept += got;
            unchecked = kept;
            continue;
        }
        const char* wholeEnd = begin + unchecked + lastLf + 1;
        if (!scanner.scan(begin, wholeEnd))
            return;
        kept = static_cast<std::size_t>(filled - wholeEnd);
        std::memmove(begin, wholeEnd, kept);
        unchecked = kept;
    }
}

}
