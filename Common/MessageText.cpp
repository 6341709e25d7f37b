#include "Common/MessageText.h"

#include "Common/Platform.h"

#include <wx/dcscreen.h>
#include <wx/font.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <glib.h>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace MessageText
{

namespace
{
bool BreaksRun(wxUint32 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000;
}

bool RegionalIndicator(wxUint32 c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Whether c belongs to the character before it (previous), which a break
// must not part from it. indicators: how many regional indicators stand
// right before c.
bool JoinsPrevious(wxUint32 c, wxUint32 previous, int indicators)
{
    if (previous == 0x200D) // a zero-width joiner holds both its sides
        return true;
    if (c >= 0xDC00 && c < 0xE000 && previous >= 0xD800 && previous < 0xDC00)
        return true;
    // Combining marks, joiners, variation selectors, Hangul medial and
    // final jamo; skin-tone modifiers; the second indicator of a flag.
    return g_unichar_ismark(c) || g_unichar_iszerowidth(c) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (RegionalIndicator(c) && indicators % 2 == 1);
}
} // namespace

wxString BreakLongRuns(const wxString& text, int maxWidth, const WidthOf& width)
{
    const std::wstring wide = text.ToStdWstring();
    const std::size_t n = wide.size();
    std::wstring out;
    out.reserve(n + n / 32);
    bool changed = false;
    std::size_t i = 0;
    while (i < n)
    {
        if (BreaksRun(static_cast<wxUint32>(wide[i])))
        {
            out += wide[i++];
            continue;
        }
        std::size_t end = i;
        while (end < n && !BreaksRun(static_cast<wxUint32>(wide[end])))
            ++end;
        // The run cluster by cluster; a line end before a cluster that would
        // take its line past the width.
        int lineWidth = 0;
        int indicators = 0;
        std::size_t at = i;
        while (at < end)
        {
            std::size_t next = at + 1;
            indicators = RegionalIndicator(static_cast<wxUint32>(wide[at])) ? 1 : 0;
            while (next < end && JoinsPrevious(static_cast<wxUint32>(wide[next]),
                                               static_cast<wxUint32>(wide[next - 1]), indicators))
            {
                indicators =
                    RegionalIndicator(static_cast<wxUint32>(wide[next])) ? indicators + 1 : 0;
                ++next;
            }
            const std::wstring cluster = wide.substr(at, next - at);
            const int w = width(wxString(cluster));
            if (lineWidth > 0 && lineWidth + w > maxWidth)
            {
                out += L'\n';
                lineWidth = 0;
                changed = true;
            }
            out += cluster;
            lineWidth += w;
            at = next;
        }
        i = end;
    }
    return changed ? wxString(out) : text;
}

int MaxLineWidth(const wxWindow* parent)
{
    const wxRect area = Platform::WorkAreaOf(parent);
    const int half = area.GetWidth() > 0 ? area.GetWidth() / 2 : 512;
    return std::min(half, 640);
}

wxString ForBox(const wxString& text, const wxWindow* parent)
{
    // The box's own label: the interface font, bold for a box's main text.
    // Bold is never narrower, so a line measured in it fits either way.
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    std::unordered_map<std::wstring, int> widths;
    return BreakLongRuns(text, MaxLineWidth(parent),
                         [&dc, &widths](const wxString& cluster)
                         {
                             const std::wstring key = cluster.ToStdWstring();
                             const auto found = widths.find(key);
                             if (found != widths.end())
                                 return found->second;
                             const int w = dc.GetTextExtent(cluster).GetWidth();
                             widths.emplace(key, w);
                             return w;
                         });
}

} // namespace MessageText
