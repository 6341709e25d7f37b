// The framed group of the program's dialogs: a static box sizer whose label
// is drawn in bold.
#pragma once

#include <wx/string.h>

class wxStaticBoxSizer;
class wxWindow;

// A new sizer (owned by whatever sizer it is added to) of the given
// orientation (wxVERTICAL or wxHORIZONTAL), its box a child of `parent`.
wxStaticBoxSizer* BoldBox(wxWindow* parent, const wxString& label, int orient);
