#include "Common/KMLStyleList.h"

#include <vector>

KMLStyleList::KMLStyleList(const KMLStyleList& other) : Base()
{
    for (const KMLStyle& style : other)
        push_back(style);
}

KMLStyleList& KMLStyleList::operator=(const KMLStyleList& other)
{
    if (this != &other)
    {
        Clear();
        for (const KMLStyle& style : other)
            push_back(style);
    }
    return *this;
}

void KMLStyleList::Clear()
{
    m_byId.clear();
    Base::clear();
}

void KMLStyleList::push_back(const KMLStyle& style)
{
    Base::push_back(style);
    m_byId.emplace(style.id, &Base::back()); // an id already there keeps its entry
}

const KMLStyle* KMLStyleList::Find(const wxString& id) const
{
    const auto entry = m_byId.find(id);
    return entry == m_byId.end() ? nullptr : entry->second;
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
        const KMLStyle* entry = Find(wanted);
        if (!entry)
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
