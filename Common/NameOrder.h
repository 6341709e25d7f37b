// Names (of satellites, cities, countries) ordered and matched without regard
// to letter case, the same under every locale. Each character is taken in
// its Unicode simple case mapping (the one-character mapping of
// UnicodeData.txt, as GLib's g_unichar_tolower and g_unichar_toupper give
// it; not full case folding), then the texts are compared by code point, a
// text that is a prefix of the other first. The C library's towlower and
// towupper would change only ASCII letters under LANG=C, and map 'I' to a
// dotless 'ı' under a Turkish locale.
#pragma once

#include <wx/string.h>

namespace NameOrder
{

// A character lowered (upper-cased) by its simple case mapping; a character
// without one, or a value that is no Unicode character, comes back as it is.
wxUniChar::value_type Lower(wxUniChar::value_type c);
wxUniChar::value_type Upper(wxUniChar::value_type c);

// The text with every character lowered (upper-cased).
wxString Lowered(const wxString& text);
wxString Uppered(const wxString& text);

// -1, 0 or 1: the two texts lowered, compared by code point, a prefix first.
int Compare(const wxString& a, const wxString& b);

} // namespace NameOrder
