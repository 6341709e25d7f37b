// One element set as text: the satellite name and the two lines of a
// two-line element set. Decoding is NoradSat's work.
#pragma once

#include <wx/string.h>

struct TLEData
{
    wxString name;  // as read; the TLE text reader trims blanks and tabs
    wxString line1; // 69 characters including the checksum digit
    wxString line2; // 69 characters including the checksum digit
};

// The name as the screen shows it. A file may hold megabytes in a name, and
// laying such a text out takes the toolkit minutes: past 200 characters only
// the first 200 are shown, followed by "...". Files keep the whole name.
inline wxString ShownName(const wxString& name)
{
    const size_t limit = 200;
    if (name.length() <= limit)
        return name;
    return name.Left(limit) + "...";
}
