/*
 * Stores entries in fixed blocks and finds them through a hash table of pointers into those
 * blocks, which stay valid because an append moves no entry. Adding goes through Append and then
 * IndexLast; looking up goes through Find, with FindStyle repeating it for each link. Both paths
 * share SlotOf.
 */
#include "Common/KMLStyleList.h"

#include <functional>
#include <string_view>

namespace
{
std::wstring_view ViewOf(const wxString& id)
{
    return std::wstring_view(id.wc_str(), id.length());
}

std::size_t HashOf(std::wstring_view id)
{
    return std::hash<std::wstring_view>()(id);
}
} // namespace

KMLStyleList::KMLStyleList(const KMLStyleList& other)
{
    // Entries are added one by one because the other list's slots point into its own blocks.
    for (std::size_t i = 0; i < other.size(); ++i)
        push_back(other[i]);
}

KMLStyleList& KMLStyleList::operator=(const KMLStyleList& other)
{
    if (this != &other)
    {
        Clear();
        for (std::size_t i = 0; i < other.size(); ++i)
            push_back(other[i]);
    }
    return *this;
}

void KMLStyleList::Clear()
{
    m_slots.clear();
    m_indexed = 0;
    m_blocks.clear();
    m_size = 0;
}

KMLStyle& KMLStyleList::Append()
{
    // True at sizes 0, 256, 512 and so on: entry 256 opens the second block at offset 0.
    if (m_size == m_blocks.size() * kBlock)
        m_blocks.push_back(std::make_unique<KMLStyle[]>(kBlock));
    KMLStyle& added = m_blocks.back()[m_size % kBlock];
    ++m_size;
    return added;
}

// Needs a table that is not empty. The mask works as a remainder: with 64 slots, hash 130 starts
// at slot 2, and slot 63 is followed by slot 0. The search ends because at least half the slots
// are free.
std::size_t KMLStyleList::SlotOf(std::wstring_view id, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    for (; m_slots[i].entry; i = (i + 1) & mask)
    {
        ++m_compared;
        if (m_slots[i].hash == hash && ViewOf(m_slots[i].entry->id) == id)
            break;
    }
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
    Append() = style;
    IndexLast();
}

KMLStyle& KMLStyleList::Add(wxString& id)
{
    KMLStyle& added = Append();
    // The id must be in place before IndexLast hashes it, and must not be changed afterwards, or
    // the entry could no longer be found.
    added.id.swap(id);
    IndexLast();
    return added;
}

void KMLStyleList::IndexLast()
{
    const KMLStyle& added = (*this)[m_size - 1];
    // Keeps the table at most half full: 64 slots hold 32 ids, and the next entry doubles them,
    // since 2 * 33 is above 64.
    if (2 * (m_indexed + 1) > m_slots.size())
        Grow();
    const std::wstring_view id = ViewOf(added.id);
    const std::size_t hash = HashOf(id);
    Slot& slot = m_slots[SlotOf(id, hash)];
    if (slot.entry)
        return; // an id already there keeps its entry
    slot.hash = hash;
    slot.entry = &added;
    ++m_indexed;
}

const KMLStyle* KMLStyleList::Find(std::wstring_view id) const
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
    return FindStyle(ViewOf(id));
}

const KMLStyle* KMLStyleList::FindStyle(std::wstring_view id) const
{
    // A StyleMap may name another StyleMap; a chain that comes back to an id
    // already visited would otherwise be followed for ever.
    std::vector<std::wstring_view> visited;
    std::wstring_view wanted = id; // the links' texts stay in the list
    // Allows 17 lookups, thus 16 links. With A linking to B and B to A, the third round finds A
    // among the visited ids and returns null.
    for (int links = 0; links <= MaxLinks; ++links)
    {
        for (std::wstring_view seen : visited)
            if (seen == wanted)
                return nullptr;
        const KMLStyle* entry = Find(wanted);
        if (!entry)
            return nullptr;
        if (entry->styleUrl.empty())
            return entry;
        visited.push_back(wanted);
        wanted = ViewOf(entry->styleUrl);
    }
    return nullptr;
}
