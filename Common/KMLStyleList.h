// The Style and StyleMap definitions of one KML file, in the order they were
// read, so that a placemark's styleUrl can be resolved to its colours.
#pragma once

#include "Common/Colours.h"

#include <wx/colour.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <list>
#include <unordered_map>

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
// by a walk of every style read before.
class KMLStyleList : private std::list<KMLStyle>
{
    using Base = std::list<KMLStyle>;

public:
    // Links followed at most from one id to its style; a longer chain is
    // taken as broken.
    static constexpr int MaxLinks = 16;

    using Base::const_iterator;
    using Base::empty;
    using Base::size;
    const_iterator begin() const { return Base::begin(); }
    const_iterator end() const { return Base::end(); }

    KMLStyleList() = default;
    // A copy indexes its own entries.
    KMLStyleList(const KMLStyleList& other);
    KMLStyleList& operator=(const KMLStyleList& other);
    virtual ~KMLStyleList() = default;

    void Clear();
    void clear() { Clear(); }
    void push_back(const KMLStyle& style);
    // The first entry with this id (exact comparison), StyleMap links
    // followed to the style they name. False when the id or a link's target
    // is not defined, or the chain comes back to an id already visited or
    // runs longer than MaxLinks; style is then left as it was.
    bool FindStyle(const wxString& id, KMLStyle& style) const;

private:
    const KMLStyle* Find(const wxString& id) const;
    // The first entry of each id; list nodes never move, so the pointers
    // hold until Clear.
    std::unordered_map<wxString, const KMLStyle*, wxStringHash, wxStringEqual> m_byId;
};
