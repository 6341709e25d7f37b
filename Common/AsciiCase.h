// Letter case of the words that file formats and file names fix (file
// extensions, KML keys, the PDF markup's tags and values), changed and
// compared for the ASCII letters alone, the same under every locale.
// wxString's Lower(), Upper() and IsSameAs(..., false) go by the process
// locale: under a Turkish one "TIF" lowers to "tıf" and "bi" raises to "Bİ",
// and in any UTF-8 locale the Kelvin sign lowers to 'k'. Names of people,
// places and satellites are NameOrder's.
#pragma once

#include <wx/string.h>

namespace AsciiCase
{

// A-Z lowered (a-z upper-cased); every other character as it is.
inline wxUniChar::value_type Lower(wxUniChar::value_type c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}
inline wxUniChar::value_type Upper(wxUniChar::value_type c)
{
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

// The text with each character replaced by what `map` gives for it.
wxString Mapped(const wxString& text, wxUniChar::value_type (*map)(wxUniChar::value_type));

// The text with every ASCII letter lowered (upper-cased).
wxString Lowered(const wxString& text);
wxString Uppered(const wxString& text);

// True when the texts differ at most in the case of ASCII letters.
bool Same(const wxString& a, const wxString& b);

} // namespace AsciiCase
