/*
 * Cuts a line that arrives in pieces, storing only its code, name and description. feed drops the
 * CRs, take splits code from body by position, and takeBody walks the tabs to fill the open field.
 * The entry from finish views this object's strings, so the cutter must outlive it.
 */
#include "linecutter.h"

#include "stringops.h"

#include <new>
#include <stdexcept>

namespace catalogue {

void LineCutter::feed(const char* from, const char* to)
{
    while (from < to) {
        const char* cr = FindByte(from, to, '\r');
        take(from, cr);
        from = cr == to ? to : cr + 1;
    }
}

void LineCutter::take(const char* from, const char* to)
{
    for (; from < to && m_length < BodyStart; ++from, ++m_length) {
        if (m_length >= 1 && m_length <= 7)
            m_cdCode += *from;
    }
    if (from == to)
        return;
    // The newest body byte stays held until another follows, because the line's last character is
    // not body.
    if (m_held)
        takeBody(&m_last, &m_last + 1);
    takeBody(from, to - 1);
    m_last = to[-1];
    m_held = true;
}

void LineCutter::takeBody(const char* from, const char* to)
{
    while (from < to) {
        const char* tab = FindByte(from, to, '\t');
        keep(from, tab);
        if (tab == to)
            return;
        closeField();
        from = tab + 1;
    }
}

void LineCutter::keep(const char* from, const char* to)
{
    // With no tab closed yet, the bytes belong to the dropped first field.
    std::string* field = m_tabs == 1 ? &m_name : m_tabs == 2 ? &m_description : nullptr;
    if (!field || m_lost || from == to)
        return;
    try {
        field->append(from, to);
    } catch (const std::bad_alloc&) {
        // Not an error yet: without a closing tab the field is empty and the line is fine.
        *field = std::string();
        m_lost = true;
    }
}

void LineCutter::closeField()
{
    if (m_lost)
        throw std::length_error(std::string(LineTooLongText));
    // Stops at 3, so later tabs change nothing.
    if (m_tabs < 3)
        ++m_tabs;
}

TCatalogEntry LineCutter::finish() const
{
    TCatalogEntry entry;
    entry.CdCode = m_cdCode;
    // A name counts only once a tab closes it, a description likewise.
    if (m_tabs >= 2)
        entry.Name = m_name;
    if (m_tabs >= 3)
        entry.Description = m_description;
    return entry;
}

}
