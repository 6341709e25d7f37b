// The arithmetic of the charts that needs no drawing surface: the header
// texts of the site, the grid and tick steps of the horizon chart, the axis
// scale's sanity, azimuths placed into the chart's azimuth window, and the
// arcs of the azimuth window that an antenna's azimuth limits leave out.
// Angles in degrees, azimuth clockwise from true north.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <limits>
#include <vector>

namespace ChartLayout
{

// One axis of the horizon chart: grid step, tick step and long-tick spacing
// (0: every tick short).
struct AxisSteps
{
    double grid;
    double tick;
    double longTick;
};

struct ChartSteps
{
    AxisSteps azimuth;
    AxisSteps elevation;
};

// The steps of the horizon chart for an ordered axis scale.
ChartSteps HorizonChartSteps(double azLeft, double azRight, double elLower, double elUpper);

// Whether the chart can be drawn with these ends: finite, ordered, not
// equal, and not so wide that the grid would need an absurd count of lines.
bool AzimuthScaleUsable(double left, double right);
bool ElevationScaleUsable(double lower, double upper);
inline constexpr double DefaultAzLeft = -180;
inline constexpr double DefaultAzRight = 180;
inline constexpr double DefaultElLower = 0;
inline constexpr double DefaultElUpper = 90;

// The azimuth moved by whole turns into [left, left + 360]; an azimuth
// already in that closed range is returned unchanged (so 180 stays 180 on a
// chart from -180 to 180). Not-finite values are returned unchanged.
double FoldAzimuth(double azimuth, double left);
// The azimuth reduced into [0, 360).
double ReduceAzimuth(double azimuth);

// "Latitude:  33° 52' 7.68\" S" and " 151° 12' 0\" E": whole degrees (%3i),
// minutes and seconds (locale decimal separator, three decimals at most) of
// the absolute value; N and E only for values above 0.
wxString LatitudeText(double latitude);
wxString LongitudeText(double longitude);
// The first header line: latitude, longitude and, when not empty, the name.
wxString SiteLine(double latitude, double longitude, const wxString& siteName);

// "Time (UTC): start - end" for a track of the given length; empty when the
// start is not a valid date.
wxString TrackTimeLine(const wxDateTime& start, int hours, int minutes);

// The magnetic declination at the site (degrees east of true north) in the
// current year as the built-in model allows it (at most 2025); yearText
// receives that year ("2025").
double SiteDeclination(double latitude, double longitude, double altitudeKm, wxString& yearText);

// An interval of azimuth [from, to] on the chart, from <= to.
struct Arc
{
    double from;
    double to;
};

// The reach of an azimuth-limited antenna runs clockwise from the left
// limit to the right limit. These give the parts of the window [left, right]
// that it cannot reach (Unreachable) or can reach (Reachable), each in
// window coordinates and in increasing order; equal limits (no azimuth
// limit) reach everything. Limits of any size are reduced first.
std::vector<Arc> UnreachableArcs(double limitLeft, double limitRight, double left, double right);
std::vector<Arc> ReachableArcs(double limitLeft, double limitRight, double left, double right);
// Every position of an azimuth, by whole turns, inside [left, right].
std::vector<double> AzimuthImages(double azimuth, double left, double right);

// How a horizon profile goes round the sky. Azimuths sorted in increasing
// order within one turn; the gap from each point to the next, and from the
// last back round to the first, is a step. The widest step is left open when
// it is wider than every other one (a building from -10 to 10 covers only
// its 20 degrees) and it is the profile's own gap, from its last point as
// listed back round to its first (openGap degrees; NaN when not known);
// otherwise the profile closes round the whole horizon. So uneven steps of a
// profile listed all the way round never leave a hole.
// first: the index the profile starts at (just after the open step, or 0).
struct ProfileRun
{
    std::size_t first = 0;
    bool closed = false;
};
ProfileRun ProfileRunAround(const std::vector<double>& sortedAzimuths,
                            double openGap = std::numeric_limits<double>::quiet_NaN());

} // namespace ChartLayout
