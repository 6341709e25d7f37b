// Look angles of a satellite from a station on the WGS-84 ellipsoid, with
// the atmospheric refraction of ITU-R P.834 for stations up to 3 km high, and
// the pass track that the charts draw. Angles in degrees, distances in km.
#pragma once

#include <wx/string.h>

#include <vector>

class NoradSat;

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
    bool Calc(NoradSat& sat, double obsLatitude, double obsLongitude, double obsHeight, double t0,
              double t1, double step);
    void Clear();
};
