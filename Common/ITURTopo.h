// Terrain height above mean sea level from the topographic grid of Recommendation
// ITU-R P.1511 ("ITURTopo2019.dat": 1/12-degree int16 metres, north first, west to
// east, 1.5 cells beyond each pole and beyond +-180), by its bicubic interpolation.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// The grid is held inside the object, about 18.7 MB: far beyond a thread's
// stack. Create it on the heap only (std::make_unique<ITURTopo>()) and hold
// it through a pointer; it cannot be copied. The grid is left as the heap
// gives it, so its pages take no memory until a file is read into them.
class ITURTopo
{
public:
    static constexpr int Rows = 2164;    // row r at latitude 90.125 - r/12
    static constexpr int Columns = 4324; // column k at longitude -180.125 + k/12
    static constexpr std::size_t FileBytes =
        static_cast<std::size_t>(Rows) * Columns * sizeof(std::int16_t); // 18,714,272

    // Written out, not defaulted: value-initialisation (make_unique) of a
    // class without a constructor of its own would zero the whole grid.
    ITURTopo() {}
    virtual ~ITURTopo() = default;
    ITURTopo(const ITURTopo&) = delete;
    ITURTopo& operator=(const ITURTopo&) = delete;

    // Reads "ITURTopo2019.dat" from the program folder. True (also stored in
    // `loaded`) only when all FileBytes arrived; bytes beyond them are ignored.
    // A missing, unreadable or short file is logged and leaves `loaded` false.
    bool LoadTopo();
    // The same from a given path.
    bool LoadTopo(const wxString& path);

    // Terrain height in km above mean sea level, rounded half up to 3 decimals.
    // latitude, longitude in degrees (north, east positive; longitude -180 to
    // 360). 0 while the grid is not loaded, and for a non-finite coordinate.
    // Latitude is clamped to -90..90; a longitude beyond +-360 is first brought
    // into -180..360 by whole turns, so every sample lies inside the grid.
    double GetHeight(double latitude, double longitude) const;

    // Keys' cubic convolution kernel (a = -0.5): the weight of a sample x grid
    // cells away.
    static double CubicKernel(double x);

    // The file name in the program folder.
    static wxString DefaultPath();

    bool loaded = false;
    std::int16_t grid[Rows][Columns]; // metres, [row][column]
};
