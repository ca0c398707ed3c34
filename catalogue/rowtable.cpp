#include "rowtable.h"

#include "stringops.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

namespace catalogue {

namespace {

// The text's first block: room for the rows of nearly every search, so the text seldom moves as
// it grows (a move copies all it held into memory touched for the first time, and each page's
// first touch is costly, most of all in a virtual machine). Memory is used only as it is filled.
constexpr std::size_t KeptText = 4 << 20;
// What the positions of the text can address.
constexpr std::size_t MaxText = PTRDIFF_MAX;

}

RowTable::RowTable(std::size_t capacity)
    : m_capacity(capacity)
{
    m_rows.reserve(capacity);
}

RowTable::Span RowTable::append(std::string_view bytes)
{
    const Span span { m_textSize, bytes.size() };
    CopyBytes(m_text.get() + m_textSize, bytes.data(), bytes.size()); // room was made before
    m_textSize += bytes.size();
    return span;
}

void RowTable::add(std::string_view name, std::string_view description, std::string_view cdCode)
{
    if (m_rows.size() == m_capacity)
        throw std::length_error("The row table is full");
    const std::size_t needed = name.size() + description.size() + cdCode.size();
    if (needed > MaxText - m_textSize)
        throw std::bad_alloc();
    if (m_textRoom - m_textSize < needed) { // then doubles, as a vector would
        const std::size_t room
            = std::max({ m_textSize + needed, std::min(MaxText / 2, m_textRoom) * 2, KeptText });
        auto grown = std::make_unique_for_overwrite<char[]>(room);
        std::copy_n(m_text.get(), m_textSize, grown.get());
        m_text = std::move(grown);
        m_textRoom = room;
    }
    // Nothing below can fail: the text has its room and the records were reserved.
    const Span nameSpan = append(name);
    const Span descriptionSpan = append(description);
    m_rows.push_back({ nameSpan, descriptionSpan, append(cdCode) });
}

void RowTable::clear()
{
    m_rows.clear();
    // The next search reuses the text's block, unless a huge line made it large.
    if (m_textRoom > KeptText) {
        m_text.reset();
        m_textRoom = 0;
    }
    m_textSize = 0;
}

void RowTable::permute(std::span<const std::uint32_t> from)
{
    std::vector<Row> moved(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        moved[i] = m_rows.at(from[i]);
    std::copy(moved.begin(), moved.end(), m_rows.begin());
}

}
