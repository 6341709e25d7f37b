// Recommendation ITU-R P.1511 topographic height: the 1/12-degree grid read as is
// and its bicubic interpolation over the 4 x 4 surrounding points (Keys' kernel,
// a = -0.5). Grid in metres above mean sea level; results in km.
#include "Common/ITURTopo.h"

#include "Common/Log.h"
#include "Common/MathHelpers.h"
#include "Common/Platform.h"
#include "Common/zwxFileCommon.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <cmath>
#include <cstdio>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the grid file's little-endian heights are copied straight into memory");

wxString ITURTopo::DefaultPath()
{
    return Platform::ProgramFolder() + wxFileName::GetPathSeparator() + "ITURTopo2019.dat";
}

bool ITURTopo::LoadTopo()
{
    return LoadTopo(DefaultPath());
}

bool ITURTopo::LoadTopo(const wxString& path)
{
    if (!wxFileName::FileExists(path))
    {
        qzFileCommon::FileNotFoundMessage(path);
        loaded = false;
        return false;
    }
    std::FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
    {
        qzFileCommon::OpenFailedMessage(path);
        loaded = false;
        return false;
    }
    // One read straight into the grid: no conversion, no allocation.
    const std::size_t got = std::fread(grid, 1, FileBytes, file);
    loaded = (got == FileBytes);
    if (!loaded)
        PZ_LOG_ERROR("Common/ITURTopo", "ITURTopo::LoadTopo")(
            _("Error: incompatible file size\n%s\n"), path);
    std::fclose(file);
    return loaded;
}

double ITURTopo::CubicKernel(double x)
{
    const double ax = std::fabs(x);
    if (ax <= 1.0)
        return 1.5 * ax * ax * ax - 2.5 * ax * ax + 1.0;
    if (ax <= 2.0)
        return -0.5 * ax * ax * ax + 2.5 * ax * ax - 4.0 * ax + 2.0;
    return 0.0;
}

double ITURTopo::GetHeight(double latitude, double longitude) const
{
    if (!loaded)
        return 0.0;
    // departure: bad coordinates (place files reach here) must never index
    // outside the grid: no height for non-finite ones, latitude clamped, and
    // a longitude beyond +-360 brought into -180..360 first.
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return 0.0;
    double lat = latitude;
    if (lat > 90.0)
        lat = 90.0;
    else if (lat < -90.0)
        lat = -90.0;
    double lon = longitude;
    if (lon < -360.0 || lon > 360.0)
    {
        lon = std::fmod(lon, 360.0);
        if (lon < -180.0)
            lon += 360.0;
    }
    if (lon > 180.0)
        lon -= 360.0;

    const double y = 1081.5 - 12.0 * lat;
    const double x = 12.0 * lon + 2161.5;
    const double fy = y - std::floor(y);
    const double fx = x - std::floor(x);
    const int r = static_cast<int>(std::floor(y));
    const int c = static_cast<int>(std::floor(x));

    int rows[4];
    int columns[4];
    double rowWeights[4];
    double columnWeights[4];
    for (int i = 0; i < 4; ++i)
    {
        int row = r - 1 + i;
        if (row < 0)
            row += Rows;
        else if (row > Rows - 1)
            row -= Rows;
        rows[i] = row;
        int column = c - 1 + i;
        if (column < 0)
            column += Columns;
        else if (column > Columns - 1)
            column -= Columns;
        columns[i] = column;
        rowWeights[i] = CubicKernel(fy + 1.0 - i);
        columnWeights[i] = CubicKernel(fx + 1.0 - i);
    }

    double height = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            height += grid[rows[i]][columns[j]] / 1000.0 * rowWeights[i] * columnWeights[j];

    const double p = IntPower(10.0, 3);
    const double scaled = height * p;
    double n = std::floor(scaled);
    if (scaled - n >= 0.5)
        n += 1.0;
    return n / p;
}
