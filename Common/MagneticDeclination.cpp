// World Magnetic Model 2020 point routine E0000 (NOAA NCEI and BGS, geomag.c of the
// WMM release): Gauss coefficients unnormalised at set-up, Legendre recursion and
// time adjustment only when the inputs change. km, geodetic degrees, nT, decimal years.
#include "Common/MagneticDeclination.h"

#include "Common/Log.h"
#include "Common/MathHelpers.h"
#include "Common/Platform.h"

#include <wx/datetime.h>
#include <wx/intl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

constexpr int MaxOrder = 12;
constexpr int Size = MaxOrder + 1;

// WGS-84 axes and the reference radius, rounded to single precision as the
// published routine holds them.
constexpr double A = 6378.13720703125;
constexpr double B = 6356.75244140625;
constexpr double RE = 6371.2001953125;
constexpr double A2 = A * A;
constexpr double B2 = B * B;
constexpr double C2 = A2 - B2;
constexpr double A4 = A2 * A2;
constexpr double B4 = B2 * B2;
constexpr double C4 = A4 - B4;
constexpr double Dtr = kPi12Digits / 180.0;
constexpr double NoGridVariation = -999.0;
// No real latitude equals this, so the first computation after a set-up finds its position changed
// and builds the position terms afresh.
constexpr double NoCache = -1000.0;
constexpr std::size_t ModelNameLength = 19;

// The routine's static working data: one set for the whole process.
struct ModelState
{
    int maxOrder = MaxOrder;
    double epoch = 0.0;
    char model[ModelNameLength + 1] = {};
    // The two sets share one square without touching, because h uses column m-1, which is below n:
    // g(2,1) sits at c[1][2] and h(2,1) at c[2][0].
    double c[Size][Size] = {};  // g(n,m) at [m][n], h(n,m) at [n][m-1]
    double cd[Size][Size] = {}; // their secular variation, same layout
    double tc[Size][Size] = {}; // time-adjusted coefficients
    double dp[Size][Size] = {}; // derivatives of the Legendre functions
    double snorm[Size * Size] = {}; // normalisation factors, then P(n,m), index n + 13m
    double sp[Size] = {};
    double cp[Size] = {};
    double fn[Size] = {};
    double fm[Size] = {};
    // P(n,1) with its factor st divided out, filled only when st is 0, where the division itself
    // cannot be done.
    double pp[Size] = {};
    double k[Size][Size] = {};
    double ct = 0.0, st = 0.0, r = 0.0, ca = 0.0, sa = 0.0;
    double otime = NoCache, oalt = NoCache, olat = NoCache, olon = NoCache;
};

ModelState g_model;

// Skips blanks, then reads a decimal integer as %d does. False when there is
// no digit or the value does not fit an int.
bool ScanInt(const char*& text, int& value)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // On failure neither text nor value is changed, so the caller still stands at the field that
    // did not read.
    if (end == text || v < -2147483647L || v > 2147483647L)
        return false;
    value = static_cast<int>(v);
    text = end;
    return true;
}

// Reads a number as %lf does, but always with '.' as the decimal point.
bool ScanDouble(const char*& text, double& value)
{
    std::size_t used = 0;
    double v = Platform::StrToDoubleC(text, &used);
    if (used == 0)
        return false;
    value = v;
    text += used;
    return true;
}

// The header "epoch model date": scanned as "%lf%s".
bool ScanHeader(const char* line, double& epoch, std::string& model)
{
    const char* p = line;
    if (!ScanDouble(p, epoch))
        return false;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    const char* start = p;
    while (*p && !(*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;
    // The epoch has already been written when the name turns out to be missing, so callers must
    // ignore it on false.
    if (p == start)
        return false;
    model.assign(start, p);
    return true;
}

void ReportCorruptRecord()
{
    PZ_LOG_ERROR("Common/MagneticDeclination", "CMagneticDeclination::E0000")(
        _("Corrupt record in model file WMM.COF."));
    Platform::RequestQuit(0);
}

} // namespace

// Each construction repeats the set-up of the shared state. Entry 1 does not check that a set-up
// has run, so one must come before the first field computation.
CMagneticDeclination::CMagneticDeclination()
{
    int maxDegree = MaxOrder;
    E0000(0, &maxDegree, 0.0, 0.0, 0.0, 0.0, nullptr, nullptr, nullptr, nullptr);
}

CMagneticDeclination::~CMagneticDeclination() = default;

void CMagneticDeclination::SetUp(int maxDegree, const char* const* lines, std::size_t count)
{
    ModelState& s = g_model;
    // departure: the degree is kept within the arrays (the published routine trusts it).
    s.maxOrder = (maxDegree >= 1 && maxDegree <= MaxOrder) ? maxDegree : MaxOrder;
    s.sp[0] = 0.0;
    s.cp[0] = s.snorm[0] = s.pp[0] = 1.0;
    s.dp[0][0] = 0.0;
    s.c[0][0] = 0.0;
    s.cd[0][0] = 0.0;

    if (count > 0 && lines[0])
    {
        // The header is read into locals first, so one that does not scan leaves the epoch and
        // model name as they were.
        std::string model;
        double epoch = 0.0;
        if (ScanHeader(lines[0], epoch, model))
        {
            s.epoch = epoch;
            std::strncpy(s.model, model.c_str(), ModelNameLength);
            s.model[ModelNameLength] = '\0';
        }
    }

    for (std::size_t i = 1; i < count; ++i)
    {
        const char* line = lines[i] ? lines[i] : "";
        // Stopping at the marker also keeps the empty lines after it from being scanned, which
        // would report each of them as corrupt.
        if (std::strncmp(line, "9999", 4) == 0)
            break;

        const char* p = line;
        int n = 0, m = 0;
        if (!ScanInt(p, n) || !ScanInt(p, m))
        {
            // departure: a line without its degree and order is corrupt (the
            // published routine would reuse the previous record's values).
            ReportCorruptRecord();
            continue;
        }
        // Relies on the records being in order of degree: with a maximum of 6, the first record of
        // degree 7 ends the reading.
        if (n > s.maxOrder)
            break;
        double gnm = 0.0, hnm = 0.0, dgnm = 0.0, dhnm = 0.0;
        // The order test comes before any indexing. With n at most maxOrder it keeps both indexes
        // inside the arrays, and it refuses a negative n too, since m would then be negative or
        // above n.
        if (m > n || m < 0 || !ScanDouble(p, gnm) || !ScanDouble(p, hnm) || !ScanDouble(p, dgnm)
            || !ScanDouble(p, dhnm))
        {
            ReportCorruptRecord();
            continue;
        }
        s.c[m][n] = gnm;
        s.cd[m][n] = dgnm;
        // For order 0 the h value is read but not stored: its sine factor is zero, and its column
        // would be -1.
        if (m != 0)
        {
            s.c[n][m - 1] = hnm;
            s.cd[n][m - 1] = dhnm;
        }
    }

    // Schmidt semi-normalised to unnormalised coefficients.
    s.snorm[0] = 1.0;
    s.fm[0] = 0.0;
    for (int n = 1; n <= s.maxOrder; ++n)
    {
        // The order 0 factor grows from the previous degree's, and the loop below derives the
        // higher orders from it. For n = 2 it is 1 * 3 / 2 = 1.5; order 1 gives 1.5 * sqrt(4/3) =
        // 1.732, and order 2 gives 1.732 * sqrt(1/4) = 0.866.
        s.snorm[n] = s.snorm[n - 1] * static_cast<double>(2 * n - 1) / static_cast<double>(n);
        // The factor 2 enters at m = 1 only; it carries on to the higher orders through the
        // product, so j drops to 1 after its first use.
        int j = 2;
        for (int m = 0; m <= n; ++m)
        {
            s.k[m][n] = static_cast<double>((n - 1) * (n - 1) - m * m)
                        / static_cast<double>((2 * n - 1) * (2 * n - 3));
            if (m > 0)
            {
                double flnmj = static_cast<double>((n - m + 1) * j) / static_cast<double>(n + m);
                s.snorm[n + m * Size] = s.snorm[n + (m - 1) * Size] * std::sqrt(flnmj);
                j = 1;
                // The coefficients are scaled in place, which is right only for values just read
                // from the records. A repeated set-up works because each record overwrites its
                // scaled values first.
                s.c[n][m - 1] *= s.snorm[n + m * Size];
                s.cd[n][m - 1] *= s.snorm[n + m * Size];
            }
            s.c[m][n] *= s.snorm[n + m * Size];
            s.cd[m][n] *= s.snorm[n + m * Size];
        }
        s.fn[n] = static_cast<double>(n + 1);
        s.fm[n] = static_cast<double>(n);
    }
    s.k[1][1] = 0.0;

    // Clearing the cache is essential: snorm now holds normalisation factors where entry 1 expects
    // Legendre values, and the adjusted coefficients belong to the old set. The next call must
    // rebuild both.
    s.otime = s.oalt = s.olat = s.olon = NoCache;
}

void CMagneticDeclination::E0000(int entry, int* maxDegree, double alt, double glat, double glon,
                                 double time, double* dec, double* dip, double* ti, double* gv)
{
    if (entry != 1)
    {
        SetUp(maxDegree ? *maxDegree : MaxOrder, WMMCoefficientLines, WMMCoefficientLineCount);
        return;
    }

    ModelState& s = g_model;
    // The Legendre values take over the array of normalisation factors, which are no longer needed
    // once the coefficients are scaled. P(0,0) stays at the 1 stored by the set-up and starts the
    // recursion.
    double* p = s.snorm;
    const int maxOrder = s.maxOrder;

    const double dt = time - s.epoch;
    const double rlon = glon * Dtr;
    const double rlat = glat * Dtr;
    const double srlon = std::sin(rlon);
    const double srlat = std::sin(rlat);
    const double crlon = std::cos(rlon);
    const double crlat = std::cos(rlat);
    const double srlat2 = srlat * srlat;
    const double crlat2 = crlat * crlat;
    s.sp[1] = srlon;
    s.cp[1] = crlon;

    // Geodetic to spherical coordinates.
    const bool positionChanged = (alt != s.oalt || glat != s.olat);
    if (positionChanged)
    {
        // ct and st are the cosine and sine of the geocentric colatitude, r the distance from the
        // earth's centre. On the equator at altitude 0, q equals A, ct is 0, st is 1 and r is A.
        const double q = std::sqrt(A2 - C2 * srlat2);
        const double q1 = alt * q;
        const double q2 = ((q1 + A2) / (q1 + B2)) * ((q1 + A2) / (q1 + B2));
        s.ct = srlat / std::sqrt(q2 * crlat2 + srlat2);
        s.st = std::sqrt(1.0 - (s.ct * s.ct));
        const double r2 = (alt * alt) + 2.0 * q1 + (A4 - C4 * srlat2) / (q * q);
        s.r = std::sqrt(r2);
        const double d = std::sqrt(A2 * crlat2 + B2 * srlat2);
        // Cosine and sine of the angle between the geodetic and geocentric verticals, used at the
        // end to turn the field components. The angle is zero on the equator.
        s.ca = (alt + d) / s.r;
        s.sa = C2 * crlat * srlat / (s.r * d);
    }
    if (glon != s.olon)
    {
        for (int m = 2; m <= maxOrder; ++m)
        {
            // Sines and cosines of m times the longitude by the angle addition formulas, each
            // order from the one before, so only order 1 needs the library functions.
            s.sp[m] = s.sp[1] * s.cp[m - 1] + s.cp[1] * s.sp[m - 1];
            s.cp[m] = s.cp[1] * s.cp[m - 1] - s.sp[1] * s.sp[m - 1];
        }
    }

    const double ct = s.ct;
    const double st = s.st;
    const double aor = RE / s.r;
    double ar = aor * aor;
    double br = 0.0, bt = 0.0, bp = 0.0, bpp = 0.0;
    for (int n = 1; n <= maxOrder; ++n)
    {
        // The factor is (RE / r) to the power n + 2; starting from the square, it is the cube for
        // n = 1.
        ar = ar * aor;
        for (int m = 0; m <= n; ++m)
        {
            // Unnormalised associated Legendre functions and derivatives.
            if (positionChanged)
            {
                if (n == m)
                {
                    // Each degree builds on the one or two before it, so n must run upward. The
                    // first steps give P(1,0) = ct, P(1,1) = st and P(2,0) = ct * ct - 1/3.
                    p[n + m * Size] = st * p[n - 1 + (m - 1) * Size];
                    s.dp[m][n] = st * s.dp[m - 1][n - 1] + ct * p[n - 1 + (m - 1) * Size];
                }
                else if (n == 1 && m == 0)
                {
                    p[n + m * Size] = ct * p[n - 1 + m * Size];
                    s.dp[m][n] = ct * s.dp[m][n - 1] - st * p[n - 1 + m * Size];
                }
                else if (n > 1 && n != m)
                {
                    if (m > n - 2)
                    {
                        // For m = n - 1 the recursion asks for a function of degree n - 2, below
                        // its order, which does not exist and must count as zero.
                        p[n - 2 + m * Size] = 0.0;
                        s.dp[m][n - 2] = 0.0;
                    }
                    p[n + m * Size] = ct * p[n - 1 + m * Size] - s.k[m][n] * p[n - 2 + m * Size];
                    s.dp[m][n] = ct * s.dp[m][n - 1] - st * p[n - 1 + m * Size]
                                 - s.k[m][n] * s.dp[m][n - 2];
                }
            }

            // Time-adjusted Gauss coefficients.
            if (time != s.otime)
            {
                // The coefficients move linearly from the epoch: with an epoch of 2020 and a time
                // of 2022.5, 2.5 years of change are added. They do not depend on the position, so
                // a call at another place for the same time reuses them.
                s.tc[m][n] = s.c[m][n] + dt * s.cd[m][n];
                if (m != 0)
                    s.tc[n][m - 1] = s.c[n][m - 1] + dt * s.cd[n][m - 1];
            }

            // Terms of the spherical-harmonic expansions.
            const double par = ar * p[n + m * Size];
            double temp1, temp2;
            // Order 0 has no h term, and the general form would index column -1.
            if (m == 0)
            {
                temp1 = s.tc[m][n] * s.cp[m];
                temp2 = s.tc[m][n] * s.sp[m];
            }
            else
            {
                temp1 = s.tc[m][n] * s.cp[m] + s.tc[n][m - 1] * s.sp[m];
                temp2 = s.tc[m][n] * s.sp[m] - s.tc[n][m - 1] * s.cp[m];
            }
            bt = bt - ar * temp1 * s.dp[m][n];
            bp += (s.fm[m] * temp2 * par);
            br += (s.fn[n] * temp1 * par);

            // Geographic poles: the eastward sum without the division by st.
            if (st == 0.0 && m == 1)
            {
                // Only order 1 counts here: its functions hold a single factor st, which cancels
                // the division, while higher orders hold more and vanish. The recursion starts at
                // pp[0] = 1 and gives pp[1] = 1 and pp[2] = ct.
                if (n == 1)
                    s.pp[n] = s.pp[n - 1];
                else
                    s.pp[n] = ct * s.pp[n - 1] - s.k[m][n] * s.pp[n - 2];
                const double parp = ar * s.pp[n];
                bpp += (s.fm[m] * temp2 * parp);
            }
        }
    }
    if (st == 0.0)
        bp = bpp;
    else
        bp /= st;

    // Spherical to geodetic components, then the angles.
    const double bx = -bt * s.ca - br * s.sa;
    // bx points north, by east and bz down, which makes the declination positive to the east and
    // the dip positive downward.
    const double by = bp;
    const double bz = bt * s.sa - br * s.ca;
    const double bh = std::sqrt((bx * bx) + (by * by));
    const double declination = std::atan2(by, bx) / Dtr;
    if (ti)
        *ti = std::sqrt((bh * bh) + (bz * bz));
    if (dec)
        *dec = declination;
    if (dip)
        *dip = std::atan2(bz, bh) / Dtr;

    // Grid variation, defined in the Arctic and Antarctic only.
    double grid = NoGridVariation;
    if (std::fabs(glat) >= 55.0)
    {
        if (glat > 0.0 && glon >= 0.0)
            grid = declination - glon;
        if (glat > 0.0 && glon < 0.0)
            grid = declination + std::fabs(glon);
        if (glat < 0.0 && glon >= 0.0)
            grid = declination + glon;
        if (glat < 0.0 && glon < 0.0)
            grid = declination - std::fabs(glon);
        // One turn is enough for longitudes within 180 degrees, as the declination is within 180
        // too. At latitude 80, longitude -175 and declination 10 the sum is 185, which becomes
        // -175. The wrap stays inside this branch so that -999 passes through unchanged.
        if (grid > +180.0)
            grid -= 360.0;
        if (grid < -180.0)
            grid += 360.0;
    }
    if (gv)
        *gv = grid;

    // Stored last, because the loops above compare the time and longitude with the previous
    // call's; setting them earlier would skip the updates.
    s.otime = time;
    s.oalt = alt;
    s.olat = glat;
    s.olon = glon;
}

double CMagneticDeclination::GetCurrentYear()
{
    const int year = wxDateTime::Now().GetYear(wxDateTime::Local);
    // A whole year without a fraction, so the field changes only at the turn of the year: any day
    // of 2023 gives 2023.0, and 2027 gives 2025.0.
    return static_cast<double>(year > 2025 ? 2025 : year);
}

wxString CMagneticDeclination::GetModelName()
{
    double epoch = 0.0;
    std::string model;
    // Reads the built-in header directly, so the result does not depend on a set-up from other
    // lines; a header that does not scan gives an empty name.
    if (!ScanHeader(WMMCoefficientLines[0], epoch, model))
        return wxString();
    return wxString::FromUTF8(model.c_str());
}
