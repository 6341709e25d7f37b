/*
 * Converts and compares text one character at a time through the header's Lower and Upper, so a
 * converted text keeps its length.
 */
#include "Common/AsciiCase.h"

namespace AsciiCase
{

wxString Mapped(const wxString& text, wxUniChar::value_type (*map)(wxUniChar::value_type))
{
    wxString result;
    result.reserve(text.length());
    for (wxString::const_iterator i = text.begin(); i != text.end(); ++i)
        result += wxUniChar(map((*i).GetValue()));
    return result;
}

wxString Lowered(const wxString& text)
{
    return Mapped(text, Lower);
}

wxString Uppered(const wxString& text)
{
    return Mapped(text, Upper);
}

bool Same(const wxString& a, const wxString& b)
{
    // The loop tests only i against its end, so unequal lengths must be ruled out first.
    if (a.length() != b.length())
        return false;
    for (wxString::const_iterator i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (Lower((*i).GetValue()) != Lower((*j).GetValue()))
            return false;
    return true;
}

} // namespace AsciiCase
