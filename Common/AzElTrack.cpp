// Look angles from a station on the WGS-84 ellipsoid; refraction after
// ITU-R P.834 for station heights of 0 to 3 km. Degrees and km.
#include "Common/AzElTrack.h"

#include "Common/MathHelpers.h"
#include "Common/NoradSat.h"

#include <cmath>

namespace
{

constexpr double kDegToRad = 0.017453292519943278;
constexpr double kRadToDeg = 57.29577951308238;
constexpr double kWgs84A = 6378.137;                 // km
constexpr double kWgs84E2 = 0.0066943799901413165;   // first eccentricity squared
constexpr double kWgs84OneMinusE2 = 0.9933056200098587;
constexpr double kSiderealRotation = 1436.0681833333333; // minutes

} // namespace

void CalcAzEl(double satLatitude, double satLongitude, double satDistance, double obsLatitude,
              double obsLongitude, double obsHeight, double& azimuth, double& elevation)
{
    double phiS = std::fmod(satLatitude, 360.0) * kDegToRad;
    double phiO = std::fmod(obsLatitude, 360.0) * kDegToRad;
    double dLambda = std::fmod(satLongitude - obsLongitude, 360.0) * kDegToRad;

    double sinPhiO = std::sin(phiO);
    double cosPhiO = std::cos(phiO);
    double n = kWgs84A / std::sqrt(1.0 - kWgs84E2 * sinPhiO * sinPhiO);
    double h = obsHeight;

    double rCosPhiS = satDistance * std::cos(phiS);
    double a = std::cos(dLambda) * rCosPhiS - (n + h) * cosPhiO;
    double east = std::sin(dLambda) * rCosPhiS;
    double d = satDistance * std::sin(phiS) - (n * kWgs84OneMinusE2 + h) * sinPhiO;
    double north = d * cosPhiO - a * sinPhiO;
    double up = d * sinPhiO + a * cosPhiO;

    azimuth = ArcTan2(east, north) * kRadToDeg;
    double el = ArcTan2(up, std::sqrt(north * north + east * east)) * kRadToDeg;
    if (el > 90.0)
        el -= 360.0;

    // ITU-R P.834: apparent elevation from the geometric one.
    double hr = h < 0.0 ? 0.0 : h;
    if (hr <= 3.0)
    {
        double thetaM = -0.875 * std::sqrt(hr);
        double limit = thetaM - 1.0 / (1.314 + 0.6437 * thetaM + 0.02869 * thetaM * thetaM +
                                       hr * (0.2305 + 0.09428 * thetaM + 0.01096 * thetaM * thetaM) +
                                       0.008583 * hr * hr);
        if (el >= limit)
            el += 1.0 / (1.728 + 0.5411 * el + 0.03723 * el * el +
                         hr * (0.1815 + 0.06272 * el + 0.0138 * el * el) +
                         hr * hr * (0.01727 + 0.008288 * el));
    }
    elevation = el;
}

AzElTrack::AzElTrack() : maxElevation(0.0), belowHorizon(true), gapMarker{0.0, -90.0} {}

AzElTrack::~AzElTrack()
{
    Clear();
    std::vector<AzElPoint>().swap(points);
}

void AzElTrack::Clear()
{
    points.clear();
    name.clear();
    maxElevation = 0.0;
}

bool AzElTrack::Calc(NoradSat& sat, double obsLatitude, double obsLongitude, double obsHeight,
                     double t0, double t1, double step)
{
    Clear();
    // departure: every run starts as below the horizon, so a pass that opens
    // below it never carries a gap marker over from the previous run.
    belowHorizon = true;
    if (!sat.valid)
        return false;
    sat.ClearOrbit();
    if (!sat.CalcOrbit(t0, t1, step))
        return false;

    const size_t count = sat.t.size();
    points.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        double x = sat.x[i];
        double y = sat.y[i];
        double z = sat.z[i];
        double rxy = std::sqrt(x * x + y * y);
        // departure: latitude in [-90, 90] (a point straight over the south
        // pole stays at -90 rather than turning into +90).
        double latitude = ArcTan2(z, rxy) * kRadToDeg;
        if (latitude > 180.0)
            latitude -= 360.0;
        double longitude = ArcTan2(y, x) * kRadToDeg;
        if (longitude > 180.0)
            longitude -= 360.0;
        longitude -= sat.gmstAtEpoch + sat.t[i] / kSiderealRotation * 360.0;
        longitude = std::fmod(longitude, 360.0);
        if (longitude < 0.0)
            longitude += 360.0;
        double distance = std::sqrt(x * x + y * y + z * z);

        double azimuth = 0.0;
        double elevation = 0.0;
        CalcAzEl(latitude, longitude, distance, obsLatitude, obsLongitude, obsHeight, azimuth,
                 elevation);
        if (azimuth > 180.0)
            azimuth -= 360.0;
        if (i == 0 || elevation > maxElevation)
            maxElevation = elevation;
        if (elevation >= 0.0)
        {
            points.push_back({azimuth, elevation});
            belowHorizon = false;
        }
        else if (!belowHorizon)
        {
            points.push_back(gapMarker);
            belowHorizon = true;
        }
    }
    name = sat.name;
    return true;
}
