// What every place-file fuzz target checks after a load: each place lies on
// the globe (its longitude within maxLongitude), and breaks never open the
// list nor follow one another.
#pragma once

#include "Common/MapList.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace MapListFuzz
{

inline void Check(const MapList& list, double maxLongitude = 360)
{
    const MapPoint* previous = nullptr;
    for (const MapPoint& point : list)
    {
        if (point.type == MapPointBreak)
        {
            if (!previous || previous->type == MapPointBreak)
            {
                std::fprintf(stderr, "break at the start or after another break\n");
                std::abort();
            }
        }
        else if (point.type != MapPointCircle &&
                 !(std::isfinite(point.lat) && std::isfinite(point.lon) &&
                   std::fabs(point.lat) <= 90 && std::fabs(point.lon) <= maxLongitude))
        {
            std::fprintf(stderr, "place off the globe: %g, %g\n", point.lat, point.lon);
            std::abort();
        }
        previous = &point;
    }
}

// Loads the bytes as a file with the extension and checks the list.
inline void LoadAndCheck(const std::uint8_t* data, std::size_t size, const char* extension,
                         double maxLongitude = 360)
{
    const wxString path = FuzzSupport::WriteInput(data, size, extension);
    MapList list;
    list.LoadFile(path);
    Check(list, maxLongitude);
}

} // namespace MapListFuzz
