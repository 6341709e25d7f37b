// Look angles of a satellite from a station on the WGS-84 ellipsoid, with
// the atmospheric refraction of ITU-R P.834 for stations up to 3 km high, and
// the pass track that the charts draw. Angles in degrees, distances in km.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <vector>

class NoradSat;
class OrbitRunCache;

struct AzElPoint
{
    double azimuth;   // degrees
    double elevation; // degrees
};

// Satellite in geocentric spherical coordinates (geocentric latitude and
// earth-fixed longitude in degrees, distance from the earth's centre in km);
// observer geodetic latitude and longitude in degrees, height in km above the
// ellipsoid. Azimuth in [0, 360) clockwise from north; refracted elevation.
void CalcAzEl(double satLatitude, double satLongitude, double satDistance,
              double obsLatitude, double obsLongitude, double obsHeight, double& azimuth,
              double& elevation);

// The terms of CalcAzEl that depend on the satellite's position alone (its
// arguments as there), which a new station leaves as they are.
struct AzElSatellite
{
    AzElSatellite() = default;
    AzElSatellite(double satLatitude, double satLongitude, double satDistance);
    double longitude = 0.0;   // degrees, as given
    double distanceCos = 0.0; // distance times the cosine of the latitude, km
    double distanceSin = 0.0; // and times its sine
};

// A position in the orbit models' earth-centred inertial frame (km), t
// minutes after an element epoch whose Greenwich mean sidereal angle is
// gmstAtEpoch degrees, as CalcAzEl takes a satellite: geocentric latitude in
// [-90, 90], earth-fixed longitude in [0, 360), distance in km.
struct GeocentricPosition
{
    double latitude = 0.0;
    double longitude = 0.0;
    double distance = 0.0;
};
GeocentricPosition EarthFixedPosition(double x, double y, double z, double t, double gmstAtEpoch);

// The look terms of sample i of sat's orbit (i below the size of its arrays).
AzElSatellite SatelliteLookTerms(const NoradSat& sat, std::size_t i);

// The terms of CalcAzEl that depend on the station alone, worked out once
// for the samples of a whole run. Look gives CalcAzEl's results bit for bit.
class AzElStation
{
public:
    AzElStation(double obsLatitude, double obsLongitude, double obsHeight);
    void Look(const AzElSatellite& sat, double& azimuth, double& elevation) const;
    // As Look, but the azimuth is worked out only for an elevation at or
    // above 0 (else it is left as it was): a pass needs none below it.
    void LookAbove(const AzElSatellite& sat, double& azimuth, double& elevation) const;
    void Look(double satLatitude, double satLongitude, double satDistance, double& azimuth,
              double& elevation) const
    {
        Look(AzElSatellite(satLatitude, satLongitude, satDistance), azimuth, elevation);
    }

private:
    void Look(const AzElSatellite& sat, double& azimuth, double& elevation, bool onlyAbove) const;

    double m_Longitude;   // degrees
    double m_SinLatitude; // of the geodetic latitude
    double m_CosLatitude;
    double m_EquatorialTerm;   // (N + h) cos(latitude), km
    double m_PolarTerm;        // (N (1 - e^2) + h) sin(latitude), km
    bool m_Refracted;          // stations up to 3 km high
    double m_RefractionHeight; // km, 0..3
    double m_RefractionLimit;  // the lowest elevation refracted, degrees
};

class AzElTrack
{
public:
    AzElTrack();
    virtual ~AzElTrack();

    // Samples at or above the horizon in time order (azimuth in (-180, 180]),
    // with gapMarker once where the pass drops below the horizon.
    std::vector<AzElPoint> points;
    wxString name;           // satellite of the last successful Calc
    double maxElevation;     // highest elevation of all samples of the last run
    bool belowHorizon;       // the last sample handled was below the horizon
    AzElPoint gapMarker;     // (0, -90)

    // Propagates sat afresh over t0..t1 (minutes since epoch) at step and
    // fills the track. Returns false when sat is not valid or the run fails.
    // With orbits, the samples and their look terms come from it when it
    // holds a run of the same elements and samples (sat is left as the
    // propagation leaves it).
    bool Calc(NoradSat& sat, double obsLatitude, double obsLongitude, double obsHeight, double t0,
              double t1, double step, OrbitRunCache* orbits = nullptr);
    void Clear();
};
