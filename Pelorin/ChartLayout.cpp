#include "Pelorin/ChartLayout.h"

#include "Common/DateTimeUtils.h"
#include "Common/DegreeSign.h"
#include "Common/MagneticDeclination.h"
#include "Common/MathHelpers.h"
#include "Common/World.h"

#include <algorithm>
#include <cmath>

namespace ChartLayout
{

namespace
{

// Wider scales would ask for thousands of grid lines and ticks; nobody
// points an antenna through more than two turns.
const double kMaxAzimuthRange = 720;
const double kMaxAzimuthEnd = 1080;
const double kMaxElevationEnd = 180;
const double kMinRange = 1e-6;

AxisSteps StepsForRange(double range)
{
    if (range > 10)
        return {10, 1, 5};
    if (range > 1)
        return {1, 0.1, 0};
    return {0.1, 0.01, 0};
}

wxString DmsText(double value)
{
    int degrees = 0;
    int minutes = 0;
    double seconds = 0;
    bool positive = true;
    CWorld::DegreesToDMS(std::fabs(value), degrees, minutes, seconds, positive, 3);
    return wxString::Format("%3i", degrees) + DegreeSign + wxString::Format(" %1i' ", minutes) +
           FormatNumber(seconds, 3) + "\" ";
}

// The arcs [start + k 360, start + length + k 360] inside [left, right].
std::vector<Arc> Images(double start, double length, double left, double right)
{
    std::vector<Arc> arcs;
    if (!(length > 0) || !(right > left))
        return arcs;
    const double first = std::floor((left - start - length) / 360.0);
    for (int k = 0; k <= 6; ++k)
    {
        const double from = start + (first + k) * 360.0;
        const double to = from + length;
        if (from >= right)
            break;
        const Arc a{std::max(from, left), std::min(to, right)};
        if (a.to > a.from)
            arcs.push_back(a);
    }
    return arcs;
}

// The reach as a start in [0, 360) and a length in (0, 360].
void Reach(double limitLeft, double limitRight, double& start, double& length)
{
    start = ReduceAzimuth(limitLeft);
    length = ReduceAzimuth(limitRight) - start;
    if (length <= 0)
        length += 360.0;
}

} // namespace

ChartSteps HorizonChartSteps(double azLeft, double azRight, double elLower, double elUpper)
{
    const double r = azRight - azLeft;
    ChartSteps steps{};
    if (r > 210)
    {
        steps.azimuth = {30, 2, 15};
        steps.elevation = {10, 1, 5};
        return steps;
    }
    steps.azimuth = StepsForRange(r);
    steps.elevation = StepsForRange(elUpper - elLower);
    return steps;
}

bool AzimuthScaleUsable(double left, double right)
{
    if (!(std::fabs(left) <= kMaxAzimuthEnd && std::fabs(right) <= kMaxAzimuthEnd))
        return false;
    const double r = right - left;
    return r > kMinRange && r <= kMaxAzimuthRange;
}

bool ElevationScaleUsable(double lower, double upper)
{
    if (!(std::fabs(lower) <= kMaxElevationEnd && std::fabs(upper) <= kMaxElevationEnd))
        return false;
    return upper - lower > kMinRange;
}

double FoldAzimuth(double azimuth, double left)
{
    if (!std::isfinite(azimuth) || !std::isfinite(left))
        return azimuth;
    if (azimuth >= left && azimuth <= left + 360.0)
        return azimuth;
    return azimuth - 360.0 * std::floor((azimuth - left) / 360.0);
}

double ReduceAzimuth(double azimuth)
{
    if (!std::isfinite(azimuth))
        return 0;
    double a = std::fmod(azimuth, 360.0);
    if (a < 0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

wxString LatitudeText(double latitude)
{
    return "Latitude: " + DmsText(latitude) + (latitude > 0 ? "N" : "S");
}

wxString LongitudeText(double longitude)
{
    return DmsText(longitude) + (longitude > 0 ? "E" : "W");
}

wxString SiteLine(double latitude, double longitude, const wxString& siteName)
{
    wxString line = LatitudeText(latitude) + ",   Longitude: " + LongitudeText(longitude);
    if (!siteName.empty())
        line += wxString::Format(",   Site Name: %s", siteName);
    return line;
}

wxString TrackTimeLine(const wxDateTime& start, int hours, int minutes)
{
    const boost::posix_time::ptime from = WxDateTimeToPtime(start);
    if (from.is_special())
        return wxString();
    const boost::posix_time::ptime to = from + MinutesToDuration(hours * 60.0 + minutes, true);
    return "Time (UTC): " + PtimeToString(from) + " - " + PtimeToString(to);
}

double SiteDeclination(double latitude, double longitude, double altitudeKm, wxString& yearText)
{
    CMagneticDeclination model;
    const double year = CMagneticDeclination::GetCurrentYear();
    int maxDegree = 12;
    double declination = 0;
    double dip = 0;
    double intensity = 0;
    double gridVariation = 0;
    CMagneticDeclination::E0000(1, &maxDegree, altitudeKm, latitude, longitude, year,
                                &declination, &dip, &intensity, &gridVariation);
    yearText = wxString::Format("%i", static_cast<int>(std::floor(year + 0.5)));
    return declination;
}

std::vector<Arc> UnreachableArcs(double limitLeft, double limitRight, double left, double right)
{
    if (limitLeft == limitRight)
        return {};
    double start = 0;
    double length = 0;
    Reach(limitLeft, limitRight, start, length);
    return Images(start + length, 360.0 - length, left, right);
}

std::vector<Arc> ReachableArcs(double limitLeft, double limitRight, double left, double right)
{
    if (limitLeft == limitRight)
        return right > left ? std::vector<Arc>{{left, right}} : std::vector<Arc>{};
    double start = 0;
    double length = 0;
    Reach(limitLeft, limitRight, start, length);
    return Images(start, length, left, right);
}

std::vector<double> AzimuthImages(double azimuth, double left, double right)
{
    std::vector<double> images;
    if (!std::isfinite(azimuth) || !(right >= left))
        return images;
    double a = ReduceAzimuth(azimuth);
    a += 360.0 * std::ceil((left - a) / 360.0);
    for (int k = 0; k < 8 && a <= right; ++k, a += 360.0)
        images.push_back(a);
    return images;
}

ProfileRun ProfileRunAround(const std::vector<double>& sortedAzimuths, double openGap)
{
    ProfileRun run;
    const std::size_t n = sortedAzimuths.size();
    if (n < 2)
        return run;
    double widest = -1;
    double next = -1;
    std::size_t after = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double step = i + 1 < n ? sortedAzimuths[i + 1] - sortedAzimuths[i]
                                      : sortedAzimuths[0] + 360.0 - sortedAzimuths[i];
        if (step > widest)
        {
            next = widest;
            widest = step;
            after = (i + 1) % n;
        }
        else if (step > next)
        {
            next = step;
        }
    }
    // Steps that differ only by rounding count as equal; azimuths are kept
    // to 1e-4 degree, so the listed gap matches its step to about that.
    run.closed = !(widest > next + 1e-9) || openGap < widest - 1e-3;
    run.first = run.closed ? 0 : after;
    return run;
}

} // namespace ChartLayout
