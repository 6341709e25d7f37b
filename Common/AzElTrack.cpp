// Look angles from a station on the WGS-84 ellipsoid; refraction after
// ITU-R P.834 for station heights of 0 to 3 km. Degrees and km.
#include "Common/AzElTrack.h"

#include "Common/MathHelpers.h"
#include "Common/NoradSat.h"
#include "Common/OrbitRunCache.h"

#include <cmath>

namespace
{

constexpr double kWgs84A = 6378.137;                 // km
constexpr double kWgs84E2 = 0.0066943799901413165;   // first eccentricity squared
constexpr double kWgs84OneMinusE2 = 0.9933056200098587;

} // namespace

AzElStation::AzElStation(double obsLatitude, double obsLongitude, double obsHeight)
    : m_Longitude(obsLongitude), m_Refracted(false), m_RefractionHeight(0.0), m_RefractionLimit(0.0)
{
    const double phiO = std::fmod(obsLatitude, 360.0) * kDegToRad15Digits;
    m_SinLatitude = std::sin(phiO);
    m_CosLatitude = std::cos(phiO);
    const double n = kWgs84A / std::sqrt(1.0 - kWgs84E2 * m_SinLatitude * m_SinLatitude);
    const double h = obsHeight;
    m_EquatorialTerm = (n + h) * m_CosLatitude;
    m_PolarTerm = (n * kWgs84OneMinusE2 + h) * m_SinLatitude;

    // ITU-R P.834: the elevation below which nothing is refracted.
    const double hr = h < 0.0 ? 0.0 : h;
    if (hr <= 3.0)
    {
        const double thetaM = -0.875 * std::sqrt(hr);
        m_Refracted = true;
        m_RefractionHeight = hr;
        m_RefractionLimit =
            thetaM - 1.0 / (1.314 + 0.6437 * thetaM + 0.02869 * thetaM * thetaM +
                            hr * (0.2305 + 0.09428 * thetaM + 0.01096 * thetaM * thetaM) +
                            0.008583 * hr * hr);
    }
}

GeocentricPosition EarthFixedPosition(double x, double y, double z, double t, double gmstAtEpoch)
{
    GeocentricPosition p;
    // departure: latitude in [-90, 90] by one fold of ArcTan2's [0, 360),
    // which with sqrt(x^2 + y^2) >= 0 gives nothing in (90, 270); a point
    // straight over the south pole (270) stays at -90 rather than turning
    // into +90, as folding by 180 twice would have it.
    p.latitude = ArcTan2(z, std::sqrt(x * x + y * y)) * kRadToDeg15Digits;
    if (p.latitude > 180.0)
        p.latitude -= 360.0;
    double longitude = ArcTan2(y, x) * kRadToDeg15Digits;
    if (longitude > 180.0)
        longitude -= 360.0;
    // Less the sidereal angle at t; fmod keeps a long window cheap.
    longitude -= gmstAtEpoch + t / kSiderealDayMinutes * 360.0;
    longitude = std::fmod(longitude, 360.0);
    if (longitude < 0.0)
        longitude += 360.0;
    p.longitude = longitude;
    p.distance = std::sqrt(x * x + y * y + z * z);
    return p;
}

AzElSatellite SatelliteLookTerms(const NoradSat& sat, std::size_t i)
{
    const GeocentricPosition p =
        EarthFixedPosition(sat.x[i], sat.y[i], sat.z[i], sat.t[i], sat.gmstAtEpoch);
    return AzElSatellite(p.latitude, p.longitude, p.distance);
}

AzElSatellite::AzElSatellite(double satLatitude, double satLongitude, double satDistance)
    : longitude(satLongitude)
{
    const double phiS = std::fmod(satLatitude, 360.0) * kDegToRad15Digits;
    distanceCos = satDistance * std::cos(phiS);
    distanceSin = satDistance * std::sin(phiS);
}

void AzElStation::Look(const AzElSatellite& sat, double& azimuth, double& elevation) const
{
    Look(sat, azimuth, elevation, false);
}

void AzElStation::LookAbove(const AzElSatellite& sat, double& azimuth, double& elevation) const
{
    Look(sat, azimuth, elevation, true);
}

void AzElStation::Look(const AzElSatellite& sat, double& azimuth, double& elevation,
                       bool onlyAbove) const
{
    const double dLambda = std::fmod(sat.longitude - m_Longitude, 360.0) * kDegToRad15Digits;

    const double rCosPhiS = sat.distanceCos;
    const double a = std::cos(dLambda) * rCosPhiS - m_EquatorialTerm;
    const double east = std::sin(dLambda) * rCosPhiS;
    const double d = sat.distanceSin - m_PolarTerm;
    const double north = d * m_CosLatitude - a * m_SinLatitude;
    const double up = d * m_SinLatitude + a * m_CosLatitude;

    double el = ArcTan2(up, std::sqrt(north * north + east * east)) * kRadToDeg15Digits;
    if (el > 90.0)
        el -= 360.0;

    // ITU-R P.834: apparent elevation from the geometric one.
    if (m_Refracted && el >= m_RefractionLimit)
    {
        const double hr = m_RefractionHeight;
        el += 1.0 / (1.728 + 0.5411 * el + 0.03723 * el * el +
                     hr * (0.1815 + 0.06272 * el + 0.0138 * el * el) +
                     hr * hr * (0.01727 + 0.008288 * el));
    }
    elevation = el;
    if (!onlyAbove || el >= 0.0)
        azimuth = ArcTan2(east, north) * kRadToDeg15Digits;
}

void CalcAzEl(double satLatitude, double satLongitude, double satDistance, double obsLatitude,
              double obsLongitude, double obsHeight, double& azimuth, double& elevation)
{
    AzElStation(obsLatitude, obsLongitude, obsHeight)
        .Look(satLatitude, satLongitude, satDistance, azimuth, elevation);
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
                     double t0, double t1, double step, OrbitRunCache* orbits)
{
    Clear();
    // departure: every run starts as below the horizon, so a pass that opens
    // below it never carries a gap marker over from the previous run.
    belowHorizon = true;
    if (!sat.valid)
        return false;
    sat.ClearOrbit();
    if (!(orbits ? orbits->CalcOrbit(sat, t0, t1, step) : sat.CalcOrbit(t0, t1, step)))
        return false;

    const AzElStation station(obsLatitude, obsLongitude, obsHeight);
    const size_t count = sat.t.size();
    // A kept run brings its satellite's terms: only the station moved.
    const std::vector<AzElSatellite>* kept = orbits ? orbits->LookTerms() : nullptr;
    if (kept && kept->size() != count)
        kept = nullptr;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        // A sample without a finite position gets a non-finite elevation and
        // counts as below the horizon: the line breaks there.
        const AzElSatellite sample = kept ? (*kept)[i] : SatelliteLookTerms(sat, i);
        double azimuth = 0.0;
        double elevation = 0.0;
        station.LookAbove(sample, azimuth, elevation);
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
