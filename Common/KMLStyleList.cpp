#include "Common/KMLStyleList.h"

#include <functional>
#include <string_view>

namespace
{
std::size_t HashOf(const wxString& id)
{
    return std::hash<std::wstring_view>()(std::wstring_view(id.wc_str(), id.length()));
}
} // namespace

KMLStyleList::KMLStyleList(const KMLStyleList& other)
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
    m_slots.clear();
    m_indexed = 0;
    m_entries.clear();
}

std::size_t KMLStyleList::SlotOf(const wxString& id, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].entry && !(m_slots[i].hash == hash && m_slots[i].entry->id == id))
        i = (i + 1) & mask;
    return i;
}

void KMLStyleList::Grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(old.empty() ? 64 : old.size() * 2);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old)
    {
        if (!slot.entry)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].entry)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void KMLStyleList::push_back(const KMLStyle& style)
{
    m_entries.push_back(style);
    IndexLast();
}

KMLStyle& KMLStyleList::Add(const wxString& id)
{
    m_entries.emplace_back();
    m_entries.back().id = id;
    IndexLast();
    return m_entries.back();
}

void KMLStyleList::IndexLast()
{
    const KMLStyle& added = m_entries.back();
    if (2 * (m_indexed + 1) > m_slots.size())
        Grow();
    const std::size_t hash = HashOf(added.id);
    Slot& slot = m_slots[SlotOf(added.id, hash)];
    if (slot.entry)
        return; // an id already there keeps its entry
    slot.hash = hash;
    slot.entry = &added;
    ++m_indexed;
}

const KMLStyle* KMLStyleList::Find(const wxString& id) const
{
    if (m_slots.empty())
        return nullptr;
    return m_slots[SlotOf(id, HashOf(id))].entry;
}

bool KMLStyleList::FindStyle(const wxString& id, KMLStyle& style) const
{
    const KMLStyle* found = FindStyle(id);
    if (!found)
        return false;
    style = *found;
    return true;
}

const KMLStyle* KMLStyleList::FindStyle(const wxString& id) const
{
    // A StyleMap may name another StyleMap; a chain that comes back to an id
    // already visited would otherwise be followed for ever.
    std::vector<const wxString*> visited;
    const wxString* wanted = &id; // the links' texts stay in the list
    for (int links = 0; links <= MaxLinks; ++links)
    {
        for (const wxString* seen : visited)
            if (*seen == *wanted)
                return nullptr;
        const KMLStyle* entry = Find(*wanted);
        if (!entry)
            return nullptr;
        if (entry->styleUrl.empty())
            return entry;
        visited.push_back(wanted);
        wanted = &entry->styleUrl;
    }
    return nullptr;
}
