#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace catalogue {

// Rows of three byte strings, a name, a description and a CD code, kept in two large blocks
// instead of three strings a row: one holds the text of every row, the other where each row's
// text lies. A row is added whole or not at all, and reordering moves the three fields of a row
// together, as they are one record.
class RowTable
{
public:
    // Room for this many rows is taken at once, so adding them never moves the records.
    explicit RowTable(std::size_t capacity);

    std::size_t size() const { return m_rows.size(); }
    std::string_view name(std::size_t row) const { return text(m_rows.at(row).name); }
    std::string_view description(std::size_t row) const { return text(m_rows.at(row).description); }
    std::string_view cdCode(std::size_t row) const { return text(m_rows.at(row).cdCode); }

    // Adds a row after the others; on any failure (std::bad_alloc while the text grows,
    // std::length_error when the table is full) nothing changed.
    void add(std::string_view name, std::string_view description, std::string_view cdCode);
    void clear();

    // Puts row from[i] at position i, for the first from.size() rows; from is a permutation of
    // them. On failure (std::bad_alloc) the rows stay as they were.
    void permute(std::span<const std::uint32_t> from);

private:
    struct Span
    {
        std::size_t at, size;
    };
    struct Row
    {
        Span name, description, cdCode;
    };

    std::string_view text(Span span) const { return { m_text.get() + span.at, span.size }; }
    Span append(std::string_view bytes);

    std::size_t m_capacity;
    // The text of all rows: m_textSize bytes used of m_textRoom, the rest not yet written.
    std::unique_ptr<char[]> m_text;
    std::size_t m_textSize = 0;
    std::size_t m_textRoom = 0;
    std::vector<Row> m_rows;
};

}
