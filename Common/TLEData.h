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
