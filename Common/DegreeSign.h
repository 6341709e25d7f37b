// The degree sign that follows degrees in chart labels, reports, coordinate
// texts and dialog fields.
#pragma once

#include <wx/string.h>

// U+00B0 itself: a byte 0xB0 through the C library's converter would give an
// empty string under a UTF-8 locale.
inline const wxString DegreeSign(wxUniChar(0x00B0));
