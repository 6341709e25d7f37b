// The Style and StyleMap definitions of one KML file, in the order they were
// read, so that a placemark's styleUrl can be resolved to its colours.
#pragma once

#include "Common/Colours.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <list>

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

class KMLStyleList : public std::list<KMLStyle>
{
public:
    // Links followed at most from one id to its style; a longer chain is
    // taken as broken.
    static constexpr int MaxLinks = 16;

    KMLStyleList() = default;
    virtual ~KMLStyleList() = default;

    void Clear();
    // The first entry with this id (exact comparison), StyleMap links
    // followed to the style they name. False when the id or a link's target
    // is not defined, or the chain comes back to an id already visited or
    // runs longer than MaxLinks; style is then left as it was.
    bool FindStyle(const wxString& id, KMLStyle& style) const;
};
