#pragma once

#include <string>

// The catalogue beside the program, lista.dat, is the user's to change or replace; the package
// ships a sample, lista.dat.sample, and the installer's actions copy it into place and take it
// away again only while it is the sample, so that a catalogue of the user's own survives
// installs, upgrades, removals and their rollback. Each function takes the program's folder as
// Windows Installer gives it, ending in a backslash.
namespace samplecatalogue {

bool exists(const std::wstring& folder);

// Copies the sample to lista.dat where there is no lista.dat; a lista.dat that is there, file or
// not, is never touched. Returns 0 or the Windows error code of the copy.
unsigned long place(const std::wstring& folder);

// What removeIfSample left in place, and why.
struct Kept
{
    enum Reason { Nothing, NotTheSample, NotCompared, NotDeleted } reason;
    unsigned long error; // the Windows error code for NotCompared and NotDeleted, 0 otherwise
};

// Deletes lista.dat while it is byte for byte the sample. A catalogue that cannot be read or
// deleted (held open, say) stays: keeping it is always safe.
Kept removeIfSample(const std::wstring& folder);

// Sets same to whether two files have the same bytes; returns 0, or the Windows error code of
// reading either (then same is false).
unsigned long sameBytes(const std::wstring& first, const std::wstring& second, bool& same);

// The catalogue's path in the folder.
std::wstring catalogue(const std::wstring& folder);

}
