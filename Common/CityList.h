// The places a site can be picked from: the named points of a place file,
// one record per place, sorted by name without regard to letter case.
#pragma once

#include <wx/string.h>

#include <list>

class MapList;

struct CityPoint
{
    double lat = 0;     // degrees, north positive
    double lon = 0;     // degrees, east positive
    double alt = -9999; // metres; -9999 = none
    wxString city;      // the city, or the whole name when names are not split
    wxString country;   // the text after the last comma of a split name

    CityPoint() = default;
    CityPoint(const CityPoint& other) = default;
    CityPoint& operator=(const CityPoint& other) = default;
    ~CityPoint() = default;
};

class CityList : public std::list<CityPoint>
{
public:
    virtual ~CityList() = default;

    // Appends one place for every named point of the list (breaks and
    // unnamed points skipped; a circle gives its centre only). split: the
    // name is cut at its last comma into city and country.
    void LoadFromMapList(const MapList& mapList, bool split);
    // Sorts by city (stable) and drops a place equal in every field to the
    // place before it.
    void SortAndRemoveDuplicates();
    // True when a's city sorts before b's: character by character,
    // lower-cased, by code.
    static bool CompareCity(const CityPoint& a, const CityPoint& b);
    // -1, 0 or 1 as a sorts before, with or after b, in the name order of
    // NameOrder.h: the same under every locale.
    static int CompareNoCase(const wxString& a, const wxString& b);
};
