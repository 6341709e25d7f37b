#include "Common/KMLStyleList.h"

#include <vector>

void KMLStyleList::Clear()
{
    clear();
}

bool KMLStyleList::FindStyle(const wxString& id, KMLStyle& style) const
{
    // A StyleMap may name another StyleMap; a chain that comes back to an id
    // already visited would otherwise be followed for ever.
    std::vector<wxString> visited;
    wxString wanted = id;
    for (int links = 0; links <= MaxLinks; ++links)
    {
        for (const wxString& seen : visited)
            if (seen == wanted)
                return false;
        const_iterator entry = begin();
        while (entry != end() && entry->id != wanted)
            ++entry;
        if (entry == end())
            return false;
        if (entry->styleUrl.empty())
        {
            style = *entry;
            return true;
        }
        visited.push_back(wanted);
        wanted = entry->styleUrl;
    }
    return false;
}
