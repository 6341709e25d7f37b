// The horizon profile reader on a file's bytes, then both normalisations.
// Every point must come out finite, in range and in azimuth order, since the
// charts draw them as they stand.
#include "Common/HorizonList.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{

void CheckOutline(const HorizonList& list, double lo)
{
    double previous = -1e9;
    for (const HorizonPoint& point : list.points)
    {
        if (!std::isfinite(point.azimuth) || !std::isfinite(point.elevation)
            || point.azimuth < lo || point.azimuth > lo + 360.0 || point.azimuth <= previous)
        {
            std::fprintf(stderr, "bad outline point: azimuth %g elevation %g\n", point.azimuth,
                         point.elevation);
            std::abort();
        }
        previous = point.azimuth;
    }
    if (list.count != list.points.size())
    {
        std::fprintf(stderr, "count %u for %zu points\n", list.count, list.points.size());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = FuzzSupport::WriteInput(data, size, "txt");
    HorizonList list;
    list.LoadFile(path);
    CheckOutline(list, 0.0);
    list.Normalise(false);
    CheckOutline(list, -180.0);
    list.Normalise(true);
    CheckOutline(list, 0.0);
    return 0;
}
