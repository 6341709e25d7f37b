/*
 * Turns the points of a map list into places and orders them for picking. LoadFromMapList appends
 * without clearing, so several lists can be gathered before SortAndRemoveDuplicates runs. The sort
 * looks at the city alone, and the removal then compares each place only with the last one kept.
 */
#include "Common/CityList.h"

#include "Common/MapList.h"
#include "Common/NameOrder.h"
#include "Common/zwxFileCommon.h"

#include <cmath>

int CityList::CompareNoCase(const wxString& a, const wxString& b)
{
    return NameOrder::Compare(a, b);
}

bool CityList::CompareCity(const CityPoint& a, const CityPoint& b)
{
    return CompareNoCase(a.city, b.city) < 0;
}

void CityList::LoadFromMapList(const MapList& mapList, bool split)
{
    for (auto r = mapList.begin(); r != mapList.end(); ++r)
    {
        // NaN needs its own test, since comparing it with -90 is false.
        if (std::isnan(r->lat) || r->lat < -90)
            continue;
        if (r->name.empty())
            continue;
        CityPoint point;
        point.lat = r->lat;
        point.lon = r->lon;
        point.alt = r->altMode == 0 ? r->alt : -9999;
        // Searched from the right: "Springfield, IL, USA" gives the city "Springfield, IL" and the
        // country "USA".
        const int comma = split ? r->name.Find(',', true) : wxNOT_FOUND;
        if (comma == wxNOT_FOUND)
        {
            point.city = r->name;
        }
        else
        {
            point.city = r->name.Left(static_cast<size_t>(comma));
            point.country = r->name.Mid(static_cast<size_t>(comma));
            qzFileCommon::TrimLeading(point.country, ",\t ");
        }
        push_back(point);
        if (r->type == MapPointCircle)
        {
            // The circle's rim follows its centre up to the closing break;
            // its last rim point carries the name again.
            for (++r; r != mapList.end() && r->type != MapPointBreak; ++r)
            {
            }
            // Without a closing break r is already at the end, and the outer loop's ++r must not
            // run on it.
            if (r == mapList.end())
                break;
        }
    }
}

void CityList::SortAndRemoveDuplicates()
{
    if (empty())
        return;
    sort(CompareCity);
    auto kept = begin();
    for (auto it = std::next(kept); it != end();)
    {
        if (it->lat == kept->lat && it->lon == kept->lon && it->city == kept->city &&
            it->country == kept->country && it->alt == kept->alt)
        {
            it = erase(it);
        }
        else
        {
            kept = it;
            ++it;
        }
    }
}
