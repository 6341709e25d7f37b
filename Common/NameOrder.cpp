/*
 * Maps letter case one character at a time, ASCII apart from the rest, and orders names by it.
 * Compare and Lowered share Lower, so that ordering and matching follow one mapping.
 */
#include "Common/NameOrder.h"

#include "Common/AsciiCase.h"

#include <glib.h>

namespace NameOrder
{

wxUniChar::value_type Lower(wxUniChar::value_type c)
{
    if (c < 0x80) // most names are ASCII: no table look-up for them
        return AsciiCase::Lower(c);
    return g_unichar_tolower(static_cast<gunichar>(c));
}

wxUniChar::value_type Upper(wxUniChar::value_type c)
{
    if (c < 0x80)
        return AsciiCase::Upper(c);
    return g_unichar_toupper(static_cast<gunichar>(c));
}

wxString Lowered(const wxString& text)
{
    return AsciiCase::Mapped(text, Lower);
}

wxString Uppered(const wxString& text)
{
    return AsciiCase::Mapped(text, Upper);
}

int Compare(const wxString& a, const wxString& b)
{
    wxString::const_iterator i = a.begin();
    wxString::const_iterator j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j)
    {
        // Lowering pair by pair needs no lowered copies and stops at the first difference.
        const wxUniChar::value_type x = Lower((*i).GetValue());
        const wxUniChar::value_type y = Lower((*j).GetValue());
        if (x != y)
            return x < y ? -1 : 1;
    }
    // No difference so far, so length decides: "ISS" against "iss b" gives -1, against "iss" 0.
    if (i == a.end())
        return j == b.end() ? 0 : -1;
    return 1;
}

} // namespace NameOrder
