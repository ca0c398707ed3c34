#pragma once

#include "catalogentry.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace catalogue {

// What is raised, as std::length_error, when a line's name or description cannot be held.
constexpr std::string_view LineTooLongText
    = "O linie a catalogului este prea lunga pentru memoria programului";

// Cuts one line as ParseCatalogLine does while it streams by in pieces, holding only the CD code,
// the name and the description: the dropped leading field and everything after the description's
// closing tab are passed over however long they are. CRs are dropped, as the line reader drops
// them. A name or description that cannot be held raises LineTooLongText once its closing tab
// shows that it counts; one that no tab closes is empty anyway.
class LineCutter
{
public:
    // The next piece of the line, which holds no LF.
    void feed(const char* from, const char* to);
    // True while the line holds nothing but CRs: it is then an empty line, the end of the data.
    bool empty() const { return m_length == 0; }
    // The entry of the whole line, valid while the cutter lives.
    TCatalogEntry finish() const;

private:
    static constexpr std::size_t BodyStart = 9; // the body starts at the line's tenth character

    void take(const char* from, const char* to);
    void takeBody(const char* from, const char* to);
    void keep(const char* from, const char* to);
    void closeField();

    std::size_t m_length = 0; // the characters taken so far, up to BodyStart
    std::string m_cdCode;
    // The body's last character is held back until more follows: the line's own last character
    // is never part of the body.
    bool m_held = false;
    char m_last = 0;
    int m_tabs = 0; // tabs of the body so far: 1 while in the name, 2 in the description
    std::string m_name, m_description;
    bool m_lost = false; // the field being read did not fit in memory
};

}
