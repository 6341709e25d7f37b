// Geodesy routines: degrees-minutes-seconds text, Vincenty's direct solution on
// WGS-84 (T. Vincenty, Survey Review 23, 1975), Redfearn's formulae for the
// Australian Map Grid and the abridged Molodensky shift from AGD66/AGD84 to GDA94.
#pragma once

#include <wx/string.h>

// Datum codes of the grid conversions.
enum AustralianDatum
{
    DatumAGD66 = 0,
    DatumAGD84 = 1,
    DatumGDA94 = 2
};

// Angles are degrees at every interface: latitude north positive, longitude
// east positive, bearings clockwise from true north. No routine keeps state
// or reports an error; out-of-range input gives out-of-range results, which
// the callers test.
class CWorld
{
public:
    // "33° 52' 7.68\" S": whole degrees, whole minutes, seconds rounded half
    // up to 3 decimals (carried into minutes and degrees at 60) with '.' as
    // the decimal point, and N/S (isLatitude) or E/W from the sign (-0 counts
    // as positive).
    static wxString FormatDMS(double degrees, bool isLatitude);
    // The same text for the screen: the seconds take the user's decimal
    // separator ("33° 52' 7,68\" S" under a decimal-comma locale).
    static wxString FormatDMSScreen(double degrees, bool isLatitude);

    // Splits |degrees| into whole degrees, whole minutes and seconds rounded
    // half up to `decimals` decimals, with the carry at 60; positive is
    // degrees >= 0.
    static void DegreesToDMS(double degrees, int& wholeDegrees, int& wholeMinutes,
                             double& seconds, bool& positive, int decimals);

    // Signed decimal degrees from the three fields (made absolute in place) and
    // the hemisphere flag. A fractional degree field ignores minutes and
    // seconds, a fractional minute field ignores seconds; in those two cases
    // the fields are rewritten from the result (seconds to 6 decimals).
    static double DMSToDegrees(double* degrees, double* minutes, double* seconds, bool positive);
    static double DMSToDegrees(double& degrees, double& minutes, double& seconds, bool positive)
    {
        return DMSToDegrees(&degrees, &minutes, &seconds, positive);
    }

    // The point at `distanceKm` along `bearing` from (latitude, longitude) on
    // WGS-84. Longitude wrapped once into -180..180 (exactly 180 gives -180,
    // -180 gives 180); back bearing 0 to 360 inclusive.
    static void VincentyDirect(double latitude, double longitude, double bearing,
                               double distanceKm, double* latitudeOut, double* longitudeOut,
                               double* backBearing);

    // Australian Map Grid zone, easting and northing (metres) to latitude and
    // longitude on the datum's own ellipsoid (GRS80 for GDA94, ANS for any
    // other code). Returns the zone's central meridian (6 zone - 183 degrees).
    static double AMGToLatLon(int zone, double easting, double northing, double* latitude,
                              double* longitude, int datum);

    // AGD66 (any code other than 1 and 2) or AGD84 (1) latitude/longitude to
    // GDA94, heights taken as 0; datum 2 copies. The outputs may be the input
    // variables. The result has no meaning.
    static double ShiftToGDA94(double latitude, double longitude, double* latitudeOut,
                               double* longitudeOut, int datum);
};
