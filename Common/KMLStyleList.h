// The Style and StyleMap definitions of one KML file, in the order they were
// read, so that a placemark's styleUrl can be resolved to its colours.
#pragma once

#include "Common/Colours.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// One Style (styleUrl empty) or one StyleMap's "normal" link (styleUrl the id
// it points to, without '#').
struct KMLStyle
{
    wxString id;       // the id attribute, without '#'
    wxString styleUrl; // StyleMap entries only: the id of the normal style
    wxColour lineColour = ColourRed;
    wxColour labelColour = ColourRed;
    wxColour polyColour = ColourWhite;
};

// Entries are only appended and the list only emptied as a whole, so that
// an index by id can stand beside it: a file that gives each of its many
// placemarks a style of its own then resolves each styleUrl at once, not
// by a walk of every style read before. The entries sit in blocks of many
// (an append moves no entry; a deque's blocks hold three) and the index is
// one flat table of id hashes, so that a file of many styles costs few
// allocations to read and to free.
class KMLStyleList
{
public:
    // Links followed at most from one id to its style; a longer chain is
    // taken as broken.
    static constexpr int MaxLinks = 16;

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    // The entries in the order they were added.
    const KMLStyle& operator[](std::size_t i) const { return m_blocks[i / kBlock][i % kBlock]; }

    KMLStyleList() = default;
    // A copy indexes its own entries.
    KMLStyleList(const KMLStyleList& other);
    KMLStyleList& operator=(const KMLStyleList& other);
    virtual ~KMLStyleList() = default;

    void Clear();
    void clear() { Clear(); }
    void push_back(const KMLStyle& style);
    // Appends an entry of this id, its other fields as a new KMLStyle has
    // them, for the caller to fill in; valid until Clear. The id is taken
    // over (swapped in: the toolkit's strings copy when moved) and left
    // empty.
    KMLStyle& Add(wxString& id);
    // The first entry with this id (exact comparison), StyleMap links
    // followed to the style they name. False when the id or a link's target
    // is not defined, or the chain comes back to an id already visited or
    // runs longer than MaxLinks; style is then left as it was.
    bool FindStyle(const wxString& id, KMLStyle& style) const;
    // As above, the style found in place (valid until Clear), or null.
    const KMLStyle* FindStyle(const wxString& id) const;
    const KMLStyle* FindStyle(std::wstring_view id) const;
    // The entries whose id an id was compared with, by hash and text, since
    // the list was made: what adding and finding cost, as a count.
    std::size_t IdComparisons() const { return m_compared; }

private:
    struct Slot
    {
        std::size_t hash = 0;
        const KMLStyle* entry = nullptr; // null: a free slot
    };
    // The first entry of this id, or null.
    const KMLStyle* Find(std::wstring_view id) const;
    // Where the id's entry is, or the free slot where it would go.
    std::size_t SlotOf(std::wstring_view id, std::size_t hash) const;
    void Grow();
    // A new entry at the end, as a new KMLStyle has it.
    KMLStyle& Append();
    // Indexes the last entry unless its id is there already.
    void IndexLast();

    static constexpr std::size_t kBlock = 256;
    std::vector<std::unique_ptr<KMLStyle[]>> m_blocks;
    std::size_t m_size = 0;
    // Open addressing with linear probing, at most half full; its size is
    // a power of two (or 0 before the first entry).
    std::vector<Slot> m_slots;
    std::size_t m_indexed = 0; // slots in use
    mutable std::size_t m_compared = 0;
};
