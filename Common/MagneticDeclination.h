// World Magnetic Model 2020 (NOAA NCEI and BGS): the published point-calculation
// routine E0000, spherical-harmonic synthesis to degree and order 12 on WGS-84.
// Altitude in km above the ellipsoid, geodetic degrees (north and east positive),
// time in decimal years; field in nT, angles in degrees.
#pragma once

#include <wx/string.h>

#include <cstddef>

// The built-in coefficient file in WMM.COF form: line 0 the header, lines 1 to
// 90 the records "n m g h gdot hdot", lines 91 and 92 the end markers, then
// empty lines.
constexpr int WMMCoefficientLineCount = 100;
extern const char* const WMMCoefficientLines[WMMCoefficientLineCount];

// The model state (coefficients, working terms, cache of the last point) is
// one process-wide set shared by every object and every call of E0000, with no
// lock: GUI thread only. The model's five-year span is not enforced; callers
// limit the year through GetCurrentYear.
class CMagneticDeclination
{
public:
    // Sets the model up from the built-in lines (E0000 entry 0, degree 12).
    CMagneticDeclination();
    virtual ~CMagneticDeclination();

    // entry 1 computes the field at the point; any other entry sets the model
    // up from the built-in lines with *maxDegree (only entry 0 reads it).
    // declination: degrees east of true north; inclination: degrees, downward
    // positive; totalIntensity: nT; gridVariation: degrees, or -999 where
    // |latitude| < 55. Outputs are written by entry 1 only.
    static void E0000(int entry, int* maxDegree, double altitude, double latitude,
                      double longitude, double time, double* declination,
                      double* inclination, double* totalIntensity, double* gridVariation);

    // Set-up from coefficient lines in WMM.COF form. A record whose order is
    // negative or above its degree, or that does not hold six numbers, is
    // logged ("Corrupt record in model file WMM.COF."), asks the program to
    // quit and is skipped; reading goes on. Numbers are read with '.' whatever
    // the locale.
    static void SetUp(int maxDegree, const char* const* lines, std::size_t count);

    // The current local calendar year, at most 2025 (no lower bound).
    static double GetCurrentYear();

    // The model name of the built-in header: "WMM-2020".
    static wxString GetModelName();
};
