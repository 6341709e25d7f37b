// Vincenty's direct solution (Survey Review 23, 1975) on WGS-84, Redfearn's grid to
// geographic formulae (GDA Technical Manual) for the AMG, and the abridged Molodensky
// datum shift. Degrees at the interface, metres on the ellipsoid, km for distances.
#include "Common/World.h"

#include "Common/DegreeSign.h"
#include "Common/MathHelpers.h"

#include <cmath>

namespace
{

// An angle in degrees for a sine, cosine or tangent: reduced by fmod 360,
// keeping its sign, then in radians.
double Rad(double degrees)
{
    return std::fmod(degrees, 360.0) * kDegToRad15Digits;
}

// WGS-84 for Vincenty.
constexpr double VincentyB = 6356752.314245179;
// The next three values follow from this flattening f: f/16, 1 - f and f(2 - f)/(1 - f)^2.
// VincentyB belongs to the same ellipsoid, so they change together or not at all.
constexpr double VincentyF = 0.0033528106647474805;
constexpr double VincentyFOver16 = 0.00020955066654671753;
constexpr double VincentyOneMinusF = 0.9966471893352525;
constexpr double VincentySecondEcc2 = 0.006739496742276434;
constexpr int VincentyMaxIterations = 50;
// Radians of arc: 1e-8 is about 6 cm on the ground.
constexpr double VincentyTolerance = 1e-8;

// Australian Map Grid.
constexpr double FalseEasting = 500000.0;
constexpr double FalseNorthing = 10000000.0;
constexpr double K0 = 0.9996;

// The ANS ellipsoid of AGD66/AGD84 as the datum shift uses it.
constexpr double AnsA = 6378160.0;
constexpr double AnsE2 = 0.006694541854587637;
// The product AnsA * (1 - AnsE2), in metres; it must follow any change to either.
constexpr double AnsAOneMinusE2 = 6335461.140924743;
constexpr double AnsSin2PhiTerm = 0.594959323392456;

// The move from the older datum to GDA94 along the three earth-centred axes. ShiftToGDA94 relies
// on the signs being for this direction.
struct ShiftParameters
{
    double dx, dy, dz; // metres
};
constexpr ShiftParameters Agd66ToGda94 = {-127.8, -52.3, 152.9};
constexpr ShiftParameters Agd84ToGda94 = {-128.5, -53.0, 153.4};

} // namespace

void CWorld::DegreesToDMS(double x, int& d, int& m, double& s, bool& positive, int decimals)
{
    positive = x >= 0;
    const double ax = std::fabs(x);
    // Written as a negation so that NaN lands here too. The bound keeps the casts to int below
    // defined and leaves room for the carry into d.
    if (!(ax < 2147483647.0))
    {
        // Not a place on earth (NaN, infinite, huge): no whole fields to give.
        d = 0;
        m = 0;
        s = std::nan("");
        return;
    }
    const double wholeDegrees = std::floor(ax);
    const double minutesWithFraction = (ax - wholeDegrees) * 60.0;
    const double wholeMinutes = std::floor(minutesWithFraction);
    const double secondsRaw = (minutesWithFraction - wholeMinutes) * 60.0;

    const double p = IntPower(10.0, decimals > 0 ? decimals : 0);
    const double scaled = p * secondsRaw;
    // Rounds half up to the wanted decimals while n is still a whole number of the smallest unit.
    double n = std::floor(scaled);
    if (scaled - n >= 0.5)
        n += 1.0;
    s = n / p;

    d = static_cast<int>(wholeDegrees);
    m = static_cast<int>(wholeMinutes);
    // Rounding can fill up a minute, and that minute an hour's worth of them. 12.99999999 with 3
    // decimals has 59.999964 seconds, which round to 60, so the result is 13, 0, 0 rather than 12,
    // 59, 60.
    if (s >= 60.0)
    {
        s = 0.0;
        ++m;
        if (m == 60)
        {
            m = 0;
            ++d;
        }
    }
}

namespace
{
wxString DMSText(double x, bool isLatitude, bool forScreen)
{
    int d = 0, m = 0;
    double s = 0.0;
    bool positive = true;
    CWorld::DegreesToDMS(x, d, m, s, positive, 3);
    const char* letter = isLatitude ? (positive ? "N" : "S") : (positive ? "E" : "W");
    const wxString seconds = forScreen ? FormatNumber(s, 3) : FormatNumberC(s, 3);
    return wxString::Format("%1i%s %1i' %s\" %s", d, DegreeSign, m, seconds, letter);
}
} // namespace

// The seconds go into pointing-list files: '.' whatever the locale.
wxString CWorld::FormatDMS(double x, bool isLatitude)
{
    return DMSText(x, isLatitude, false);
}

wxString CWorld::FormatDMSScreen(double x, bool isLatitude)
{
    return DMSText(x, isLatitude, true);
}

double CWorld::DMSToDegrees(double* deg, double* min, double* sec, bool positive)
{
    *deg = std::fabs(*deg);
    *min = std::fabs(*min);
    *sec = std::fabs(*sec);

    // A fraction in one field makes the smaller fields ignored: 12, 30.5, 20 counts as 12 degrees
    // 30.5 minutes. The sign comes from positive alone, as the fields have been made absolute.
    bool fractional = true;
    double result = *deg;
    if (!(*deg - std::floor(*deg) > 1e-8))
    {
        result += *min / 60.0;
        if (!(*min - std::floor(*min) > 1e-8))
        {
            result += *sec / 3600.0;
            fractional = false;
        }
    }
    if (!positive)
        result = -result;

    // Rewrites the caller's fields to match the value used: 12, 30.5, 20 comes back as 12, 30, 30.
    // Fields without such a fraction keep their absolute values, even minutes or seconds of 60 and
    // more.
    if (fractional)
    {
        int d = 0, m = 0;
        double s = 0.0;
        bool isPositive = true;
        DegreesToDMS(result, d, m, s, isPositive, 6);
        *deg = d;
        *min = m;
        *sec = s;
    }
    return result;
}

void CWorld::VincentyDirect(double lat1, double lon1, double bearing, double distanceKm,
                            double* lat2, double* lon2, double* backBearing)
{
    // U1 is the reduced latitude, which carries the problem from the ellipsoid to an auxiliary
    // sphere.
    const double tanU1 = VincentyOneMinusF * std::tan(Rad(lat1));
    const double u1Degrees = tanU1 == 0.0 ? 0.0 : std::atan(tanU1) * kRadToDeg15Digits;
    const double sinU1 = std::sin(Rad(u1Degrees));
    const double cosU1 = std::cos(Rad(u1Degrees));
    const double sinAlpha1 = std::sin(Rad(bearing));
    const double cosAlpha1 = std::cos(Rad(bearing));

    // Plain arctangent: sigma1 only enters as 2 sigma1 inside a cosine.
    const double sigma1 = std::atan(tanU1 / cosAlpha1);
    // Sine of the azimuth at which the geodesic crosses the equator; it is the same along the
    // whole line.
    const double sinAlpha = cosU1 * sinAlpha1;
    const double alpha = ArcSin(sinAlpha);
    const double cos2Alpha = std::cos(alpha) * std::cos(alpha);

    const double u2 = cos2Alpha * VincentySecondEcc2;
    const double a = 1.0 + u2 / 16384.0 * (4096.0 + u2 * (-768.0 + u2 * (320.0 - 175.0 * u2)));
    const double b = u2 / 1024.0 * (256.0 + u2 * (-128.0 + u2 * (74.0 - 47.0 * u2)));

    // First guess of the angular distance on the sphere, in radians. Eastward along the equator a
    // is 1 and b is 0, so 100 km gives 100000 / 6356752 = 0.01573 and the loop ends after one
    // pass.
    const double sigma0 = 1000.0 * distanceKm / (VincentyB * a);
    double sigma = sigma0;
    double cos2SigmaM = 0.0;
    double twoCos2SigmaMSqMinus1 = 0.0;
    for (int i = 0; i < VincentyMaxIterations; ++i)
    {
        // Both cosine terms are declared outside the loop because the longitude correction below
        // needs their last values.
        cos2SigmaM = std::cos(2.0 * sigma1 + sigma);
        twoCos2SigmaMSqMinus1 = 2.0 * cos2SigmaM * cos2SigmaM - 1.0;
        const double sinS = std::sin(sigma);
        const double cosS = std::cos(sigma);
        const double deltaSigma =
            b * sinS
            * (cos2SigmaM
               + b / 4.0
                     * (cosS * twoCos2SigmaMSqMinus1
                        - b / 6.0 * cos2SigmaM * (4.0 * sinS * sinS - 3.0)
                              * (4.0 * cos2SigmaM * cos2SigmaM - 3.0)));
        const double previous = sigma;
        sigma = sigma0 + deltaSigma;
        // NaN-safe: a NaN sigma stops at once instead of running 50 passes.
        if (!(std::fabs(sigma - previous) > VincentyTolerance))
            break;
    }

    const double sinSigma = std::sin(sigma);
    const double cosSigma = std::cos(sigma);
    const double t = sinU1 * sinSigma - cosU1 * cosSigma * cosAlpha1;
    const double quotient = (sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1)
                            / (VincentyOneMinusF * std::sqrt(sinAlpha * sinAlpha + t * t));
    *lat2 = quotient == 0.0 ? 0.0 : std::atan(quotient) * kRadToDeg15Digits;

    // Longitude difference on the sphere; atan2 keeps the right quadrant for lines longer than a
    // quarter turn. The lines below turn it into the difference l on the ellipsoid.
    const double lambda =
        std::atan2(sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
    const double c =
        VincentyFOver16 * cos2Alpha * (4.0 + VincentyF * (4.0 - 3.0 * cos2Alpha));
    const double l = lambda
                     - (1.0 - c) * VincentyF * sinAlpha
                           * (sigma
                              + c * sinSigma * (cos2SigmaM + c * cosSigma * twoCos2SigmaMSqMinus1));

    // One turn is enough for a lon1 within -180..180: 179.5 plus 1 gives 180.5, stored as -179.5.
    // A sum of exactly 180 becomes -180, and the other way round.
    double lon = lon1 + l * 180.0 / kPi15Digits;
    if (lon <= -180.0)
        lon += 360.0;
    else if (lon >= 180.0)
        lon -= 360.0;
    *lon2 = lon;

    // The azimuth at the far end, -180..180, turned about to point back to the start. A line due
    // north that stops short of the pole gives 0 + 180 = 180.
    double back = std::atan2(sinAlpha, cosU1 * cosSigma * cosAlpha1 - sinU1 * sinSigma) *
                      kRadToDeg15Digits +
                  180.0;
    if (back < 0.0)
        back += 360.0;
    *backBearing = back;
}

double CWorld::AMGToLatLon(int zone, double easting, double northing, double* latitude,
                           double* longitude, int datum)
{
    // Any datum other than GDA94 gets the ANS ellipsoid. The result stays on the grid's own datum;
    // ShiftToGDA94 does the change of datum.
    const double a = datum == DatumGDA94 ? 6378137.0 : 6378160.0;
    const double f = 1.0 / (datum == DatumGDA94 ? 298.257222101 : 298.25);
    const double n = f / (2.0 - f);
    const double e2 = 2.0 * f - f * f;
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double n4 = n2 * n2;

    // Mean length in metres of one radian of latitude along the meridian.
    const double g = a * (1.0 - n) * (1.0 - n2) * (1.0 + 9.0 * n2 / 4.0 + 225.0 * n4 / 64.0);
    // The equator has northing 10000000 and southern places less. Northing 6000000 is 4001601 m
    // south of it once the scale is taken out, so sigma is about -0.628 radians, near 36 degrees
    // south.
    const double sigma = ((northing - FalseNorthing) / K0) / g;
    // The foot-point latitude: where the central meridian has this northing. The series terms
    // below correct it for the distance east or west.
    const double phi = sigma + (3.0 * n / 2.0 - 27.0 * n3 / 32.0) * std::sin(2.0 * sigma)
                       + (21.0 * n2 / 16.0 - 55.0 * n4 / 32.0) * std::sin(4.0 * sigma)
                       + (151.0 * n3 / 96.0) * std::sin(6.0 * sigma)
                       + (1097.0 * n4 / 512.0) * std::sin(8.0 * sigma);

    const double sinPhi = std::sin(phi);
    const double w2 = 1.0 - e2 * sinPhi * sinPhi;
    // Radii of curvature, along the meridian (rho) and across it (nu); psi is their ratio.
    const double rho = a * (1.0 - e2) / std::pow(w2, 1.5);
    const double nu = a / std::sqrt(w2);
    const double psi = nu / rho;
    const double psi2 = psi * psi;
    const double psi3 = psi2 * psi;
    const double psi4 = psi2 * psi2;
    const double t = std::tan(phi);
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t6 = t4 * t2;
    // On the central meridian, easting 500000, eDash and x are 0, so lat is phi and lon is 0.
    const double eDash = easting - FalseEasting;
    const double x = eDash / (K0 * nu);
    const double x3 = x * x * x;
    const double x5 = x3 * x * x;
    const double x7 = x5 * x * x;

    const double tk = t / (K0 * rho);
    const double lat = phi - tk * (x * eDash / 2.0)
                       + tk * (x3 * eDash / 24.0) * (-4.0 * psi2 + 9.0 * psi * (1.0 - t2) + 12.0 * t2)
                       - tk * (x5 * eDash / 720.0)
                             * (8.0 * psi4 * (11.0 - 24.0 * t2) - 12.0 * psi3 * (21.0 - 71.0 * t2)
                                + 15.0 * psi2 * (15.0 - 98.0 * t2 + 15.0 * t4)
                                + 180.0 * psi * (5.0 * t2 - 3.0 * t4) + 360.0 * t4)
                       + tk * (x7 * eDash / 40320.0) * (1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6);

    // Zones are 6 degrees wide: zone 55 gives 330 - 183 = 147 degrees east.
    const double centralMeridian = 6.0 * zone - 183.0;
    const double lon = (1.0 / std::cos(phi))
                       * (x - (x3 / 6.0) * (psi + 2.0 * t2)
                          + (x5 / 120.0)
                                * (-4.0 * psi3 * (1.0 - 6.0 * t2) + psi2 * (9.0 - 68.0 * t2)
                                   + 72.0 * psi * t2 + 24.0 * t4)
                          - (x7 / 5040.0) * (61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6));

    *latitude = lat * 180.0 / kPi15Digits;
    *longitude = centralMeridian + lon * 180.0 / kPi15Digits;
    return centralMeridian;
}

double CWorld::ShiftToGDA94(double lat, double lon, double* latOut, double* lonOut, int datum)
{
    if (datum == DatumGDA94)
    {
        *latOut = lat;
        *lonOut = lon;
        return 0.0;
    }
    // Any datum that is neither GDA94 nor AGD84 is treated as AGD66.
    const ShiftParameters& p = datum == DatumAGD84 ? Agd84ToGda94 : Agd66ToGda94;

    const double sinPhi = std::sin(Rad(lat));
    const double cosPhi = std::cos(Rad(lat));
    const double sinLambda = std::sin(Rad(lon));
    const double cosLambda = std::cos(Rad(lon));
    const double v = 1.0 - AnsE2 * sinPhi * sinPhi;

    // The numerator is the northward move in metres, and the divisor, the meridian radius, makes
    // it radians. For AGD66 at 35 S 149 E it is about 173 m, or 5.6 seconds of latitude.
    const double dPhi = (-p.dx * sinPhi * cosLambda - p.dy * sinPhi * sinLambda + p.dz * cosPhi
                         - AnsSin2PhiTerm * std::sin(Rad(2.0 * lat)))
                        / (AnsAOneMinusE2 / std::pow(v, 1.5));
    // The eastward move, about 111 m at the same place, divided by the radius of the parallel.
    // That radius shrinks with cosPhi, so the same metres turn into more longitude towards the
    // poles.
    const double dLambda = (p.dy * cosLambda - p.dx * sinLambda) / ((AnsA / std::sqrt(v)) * cosPhi);

    // Both from the inputs before either is stored: the outputs may alias them.
    const double newLat = (lat * kDegToRad15Digits + dPhi) * kRadToDeg15Digits;
    const double newLon = (lon * kDegToRad15Digits + dLambda) * kRadToDeg15Digits;
    *latOut = newLat;
    *lonOut = newLon;
    return 0.0;
}
