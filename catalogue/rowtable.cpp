#include "rowtable.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace catalogue {

namespace {

// The text's first block: room for the rows of nearly every search, so the text seldom moves as
// it grows (a move copies all it held into memory touched for the first time, and each page's
// first touch is costly, most of all in a virtual machine). Memory is used only as it is filled.
constexpr std::size_t KeptText = 4 << 20;

}

RowTable::RowTable(std::size_t capacity)
    : m_capacity(capacity)
{
    m_rows.reserve(capacity);
}

RowTable::Span RowTable::append(std::string_view bytes)
{
    const Span span { m_text.size(), bytes.size() };
    m_text.insert(m_text.end(), bytes.begin(), bytes.end()); // room was made before
    return span;
}

void RowTable::add(std::string_view name, std::string_view description, std::string_view cdCode)
{
    if (m_rows.size() == m_capacity)
        throw std::length_error("The row table is full");
    const std::size_t needed = name.size() + description.size() + cdCode.size();
    if (needed > m_text.max_size() - m_text.size())
        throw std::bad_alloc();
    if (m_text.capacity() - m_text.size() < needed) { // then doubles, as a vector would
        const std::size_t doubled = std::min(m_text.max_size() / 2, m_text.capacity()) * 2;
        m_text.reserve(std::max({ m_text.size() + needed, doubled, KeptText }));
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
    if (m_text.capacity() > KeptText)
        m_text = std::vector<char>();
    m_text.clear();
}

void RowTable::swap(std::size_t a, std::size_t b)
{
    std::swap(m_rows.at(a), m_rows.at(b));
}

void RowTable::permute(std::span<const std::uint32_t> from)
{
    std::vector<Row> moved(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        moved[i] = m_rows.at(from[i]);
    std::copy(moved.begin(), moved.end(), m_rows.begin());
}

}
