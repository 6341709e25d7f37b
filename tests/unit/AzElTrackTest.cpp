#include "Common/AzElTrack.h"
#include "Common/MathHelpers.h"
#include "Common/NoradSat.h"
#include "Common/OrbitRunCache.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace TestSupport;
using namespace TleTest;

namespace
{

constexpr double kDeg = 3.141592653589793 / 180.0;
constexpr double kA = 6378.137;
constexpr double kE2 = 0.0066943799901413165;

double RadiusOfCurvature(double latDeg)
{
    double s = std::sin(latDeg * kDeg);
    return kA / std::sqrt(1.0 - kE2 * s * s);
}

// Geometric look angles by the textbook route: both points in earth-fixed
// Cartesian coordinates, the difference turned into east, north, up.
void ReferenceAzEl(double satLat, double satLon, double r, double lat, double lon, double h,
                   double& az, double& el)
{
    double n = RadiusOfCurvature(lat);
    double ox = (n + h) * std::cos(lat * kDeg) * std::cos(lon * kDeg);
    double oy = (n + h) * std::cos(lat * kDeg) * std::sin(lon * kDeg);
    double oz = (n * (1.0 - kE2) + h) * std::sin(lat * kDeg);
    double dx = r * std::cos(satLat * kDeg) * std::cos(satLon * kDeg) - ox;
    double dy = r * std::cos(satLat * kDeg) * std::sin(satLon * kDeg) - oy;
    double dz = r * std::sin(satLat * kDeg) - oz;
    double sl = std::sin(lat * kDeg), cl = std::cos(lat * kDeg);
    double so = std::sin(lon * kDeg), co = std::cos(lon * kDeg);
    double east = -so * dx + co * dy;
    double north = -sl * co * dx - sl * so * dy + cl * dz;
    double up = cl * co * dx + cl * so * dy + sl * dz;
    az = std::atan2(east, north) / kDeg;
    if (az < 0.0)
        az += 360.0;
    el = std::atan2(up, std::hypot(east, north)) / kDeg;
}

// Distance at which a satellite on the observer's parallel of latitude 0,
// dLon degrees east, stands exactly on the geometric horizon.
double HorizonDistance(double h, double dLon) { return (kA + h) / std::cos(dLon * kDeg); }

TLEData Tle88888()
{
    TLEData d;
    d.name = "TEST SAT";
    d.line1 = kLine1_88888;
    d.line2 = kLine2_88888;
    return d;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// CalcAzEl as it was written before its station terms were worked out once
// per run: the results must not move by a bit.
void FormerCalcAzEl(double satLatitude, double satLongitude, double satDistance, double obsLatitude,
                    double obsLongitude, double obsHeight, double& azimuth, double& elevation)
{
    constexpr double kDegToRad = 0.017453292519943278;
    constexpr double kRadToDeg = 57.29577951308238;
    double phiS = std::fmod(satLatitude, 360.0) * kDegToRad;
    double phiO = std::fmod(obsLatitude, 360.0) * kDegToRad;
    double dLambda = std::fmod(satLongitude - obsLongitude, 360.0) * kDegToRad;
    double sinPhiO = std::sin(phiO);
    double cosPhiO = std::cos(phiO);
    double n = 6378.137 / std::sqrt(1.0 - 0.0066943799901413165 * sinPhiO * sinPhiO);
    double h = obsHeight;
    double rCosPhiS = satDistance * std::cos(phiS);
    double a = std::cos(dLambda) * rCosPhiS - (n + h) * cosPhiO;
    double east = std::sin(dLambda) * rCosPhiS;
    double d = satDistance * std::sin(phiS) - (n * 0.9933056200098587 + h) * sinPhiO;
    double north = d * cosPhiO - a * sinPhiO;
    double up = d * sinPhiO + a * cosPhiO;
    azimuth = ArcTan2(east, north) * kRadToDeg;
    double el = ArcTan2(up, std::sqrt(north * north + east * east)) * kRadToDeg;
    if (el > 90.0)
        el -= 360.0;
    double hr = h < 0.0 ? 0.0 : h;
    if (hr <= 3.0)
    {
        double thetaM = -0.875 * std::sqrt(hr);
        double limit =
            thetaM - 1.0 / (1.314 + 0.6437 * thetaM + 0.02869 * thetaM * thetaM +
                            hr * (0.2305 + 0.09428 * thetaM + 0.01096 * thetaM * thetaM) +
                            0.008583 * hr * hr);
        if (el >= limit)
            el += 1.0 / (1.728 + 0.5411 * el + 0.03723 * el * el +
                         hr * (0.1815 + 0.06272 * el + 0.0138 * el * el) +
                         hr * hr * (0.01727 + 0.008288 * el));
    }
    elevation = el;
}

struct Station
{
    const char* name;
    double latitude, longitude, height;
};
// Heights either side of the refraction's 3 km and below sea level; a
// latitude past a whole turn takes CalcAzEl's fmod.
const Station kStations[] = {
    {"Canberra", -35.3, 149.1, 0.6},
    {"London", 51.4779, -0.0015, 0.046},
    {"equator", 0.0, 10.0, 0.0},
    {"south pole", -90.0, 0.0, 2.835},
    {"3 km", 40.0, -75.0, 3.0},
    {"3.5 km", 40.0, -75.0, 3.5},
    {"below sea level", 31.5, 35.5, -0.4},
    {"past a turn", 400.0, -200.0, 0.1},
};

} // namespace

TEST(CalcAzEl, GeometricAnglesMatchTheCartesianRoute)
{
    // Above 3 km there is no refraction, so the geometry shows on its own.
    struct Case
    {
        double satLat, satLon, r, lat, lon;
    };
    const Case cases[] = {
        {10.0, 20.0, 7000.0, -35.0, 149.0},  {-60.0, 300.0, 7200.0, -33.9, 151.2},
        {45.0, -75.0, 26000.0, 40.0, -74.0}, {0.0, 180.0, 42164.0, 0.0, 175.0},
        {89.0, 10.0, 6900.0, 80.0, -170.0},  {-20.0, 350.0, 6800.0, -25.0, 5.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.satLon);
        double az = 0.0, el = 0.0, refAz = 0.0, refEl = 0.0;
        CalcAzEl(c.satLat, c.satLon, c.r, c.lat, c.lon, 3.5, az, el);
        ReferenceAzEl(c.satLat, c.satLon, c.r, c.lat, c.lon, 3.5, refAz, refEl);
        EXPECT_GE(az, 0.0);
        EXPECT_LT(az, 360.0);
        EXPECT_NEAR(std::remainder(az - refAz, 360.0), 0.0, 1e-9);
        EXPECT_NEAR(el, refEl, 1e-9);
    }
}

TEST(EarthFixedPosition, PolesRangesAndTheEarthTurning)
{
    // Both poles stay where they are, the longitude falls in [0, 360) as
    // the earth turns under an inertial point, and the distance is the
    // point's own.
    constexpr double kSiderealDay = 1436.0681833333333; // minutes
    const struct
    {
        const char* what;
        double x, y, z, t, gmst;
        double latitude, longitude, distance;
    } cases[] = {
        {"north pole", 0.0, 0.0, 7000.0, 0.0, 10.0, 90.0, 350.0, 7000.0},
        {"south pole", 0.0, 0.0, -7000.0, 0.0, 10.0, -90.0, 350.0, 7000.0},
        {"earth's centre", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
        {"on the x axis", 7000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 7000.0},
        {"west of the x axis", 7000.0, -7000.0, 0.0, 0.0, 0.0, 0.0, 315.0, 9899.4949366117},
        {"south and east", 0.0, 6000.0, -6000.0, 0.0, 30.0, -45.0, 60.0, 8485.2813742386},
        {"a quarter day on", 7000.0, 0.0, 0.0, kSiderealDay / 4, 0.0, 0.0, 270.0, 7000.0},
        {"ten days on", 7000.0, 0.0, 0.0, 10 * kSiderealDay, 0.0, 0.0, 0.0, 7000.0},
        {"gmst past the point", 7000.0, 100.0, 0.0, 0.0, 359.9, 0.0, 0.9184554617, 7000.7142492749},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const GeocentricPosition p = EarthFixedPosition(c.x, c.y, c.z, c.t, c.gmst);
        EXPECT_NEAR(p.latitude, c.latitude, 1e-6);
        EXPECT_GE(p.latitude, -90.0);
        EXPECT_LE(p.latitude, 90.0);
        EXPECT_GE(p.longitude, 0.0);
        EXPECT_LT(p.longitude, 360.0);
        EXPECT_NEAR(std::remainder(p.longitude - c.longitude, 360.0), 0.0, 1e-6);
        EXPECT_NEAR(p.distance, c.distance, 1e-6);
    }
}

TEST(CalcAzEl, RefractionFollowsP834OverTheHeightRange)
{
    struct Case
    {
        const char* what;
        double h;           // km, also used for the geometry
        double geometric;   // degrees
        double apparent;    // degrees
    };
    const Case cases[] = {
        {"sea level, horizon", 0.0, 0.0, 1.0 / 1.728},
        {"negative height as sea level", -0.1, 0.0, 1.0 / 1.728},
        {"3 km, horizon", 3.0, 0.0, 1.0 / (1.728 + 3.0 * 0.1815 + 9.0 * 0.01727)},
        {"3.5 km, none", 3.5, 0.0, 0.0},
        {"sea level, below the limit", 0.0, -1.0, -1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A satellite on the equator seen from the equator: the elevation is
        // set by the distance alone.
        double dLon = 20.0;
        double r = HorizonDistance(c.h, dLon);
        if (c.geometric != 0.0)
        {
            // Solve for the distance that gives the wanted geometric elevation.
            double lo = 6000.0, hi = 8000.0;
            for (int i = 0; i < 100; ++i)
            {
                double mid = 0.5 * (lo + hi), az = 0.0, el = 0.0;
                ReferenceAzEl(0.0, dLon, mid, 0.0, 0.0, c.h, az, el);
                (el < c.geometric ? lo : hi) = mid;
            }
            r = 0.5 * (lo + hi);
        }
        double az = 0.0, el = 0.0;
        CalcAzEl(0.0, dLon, r, 0.0, 0.0, c.h, az, el);
        EXPECT_NEAR(az, 90.0, 1e-6);
        EXPECT_NEAR(el, c.apparent, 1e-9);
    }
    {
        // The sea-level horizon is lifted by 0.5787 degrees.
        double horizonAz = 0.0, horizonEl = 0.0;
        CalcAzEl(0.0, 20.0, HorizonDistance(0.0, 20.0), 0.0, 0.0, 0.0, horizonAz, horizonEl);
        EXPECT_NEAR(horizonEl, 0.5787, 1e-4);
    }

    double az = 0.0, el = 0.0;
    CalcAzEl(0.0, 0.0, 7000.0, 0.0, 0.0, 0.0, az, el); // straight overhead
    EXPECT_NEAR(el - 90.0, 1.0 / (1.728 + 0.5411 * 90 + 0.03723 * 8100), 1e-9);
    EXPECT_LT(el - 90.0, 0.003);
}

TEST(AzElTrack, DayLongPassIsFoldedAndBrokenAtEverySetting)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(Tle88888()));
    AzElTrack track;
    const double lat = 40.0, lon = -75.0, h = 0.1;
    ASSERT_TRUE(track.Calc(sat, lat, lon, h, 0.0, 1440.0, 0.1));
    ASSERT_EQ(sat.t.size(), 14401u);
    EXPECT_EQ(track.name, "TEST SAT");

    // Walk the samples again: each visible stretch followed by one marker.
    size_t visible = 0, settings = 0;
    bool above = false;
    double highest = -1000.0;
    for (size_t i = 0; i < sat.t.size(); ++i)
    {
        double x = sat.x[i], y = sat.y[i], z = sat.z[i];
        double satLat = std::atan2(z, std::hypot(x, y)) / kDeg;
        double satLon = std::atan2(y, x) / kDeg - sat.gmstAtEpoch -
                        sat.t[i] / 1436.0681833333333 * 360.0;
        double az = 0.0, el = 0.0;
        CalcAzEl(satLat, std::fmod(satLon + 720.0, 360.0), std::sqrt(x * x + y * y + z * z),
                 lat, lon, h, az, el);
        highest = std::max(highest, el);
        if (el >= 0.0)
        {
            ++visible;
            above = true;
        }
        else if (above)
        {
            ++settings;
            above = false;
        }
    }
    ASSERT_GT(settings, 1u) << "the fixture should rise and set more than once";
    EXPECT_EQ(track.points.size(), visible + settings);
    EXPECT_NEAR(track.maxElevation, highest, 1e-9);
    EXPECT_GT(track.maxElevation, 0.0);

    size_t markers = 0;
    bool previousWasMarker = true; // a pass never opens with a marker
    for (const AzElPoint& p : track.points)
    {
        bool marker = p.azimuth == 0.0 && p.elevation == -90.0;
        if (marker)
        {
            ++markers;
            EXPECT_FALSE(previousWasMarker);
        }
        else
        {
            EXPECT_GT(p.azimuth, -180.0);
            EXPECT_LE(p.azimuth, 180.0);
            EXPECT_GE(p.elevation, 0.0);
        }
        previousWasMarker = marker;
    }
    EXPECT_EQ(markers, settings);
    EXPECT_TRUE(std::any_of(track.points.begin(), track.points.end(),
                            [](const AzElPoint& p) { return p.azimuth < 0.0; }));
}

TEST(AzElTrack, EachRunStartsBelowTheHorizon)
{
    // Before: a run ending above the horizon made the next run, starting
    // below it, open with a gap marker.
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(Tle88888()));
    AzElTrack track;
    const double lat = 40.0, lon = -75.0;
    ASSERT_TRUE(track.Calc(sat, lat, lon, 0.0, 0.0, 1440.0, 0.1));
    // The first visible sample, and a stretch of at least five minutes below
    // the horizon before it or after the pass.
    NoradSat probe;
    ASSERT_TRUE(probe.SetTLE(Tle88888()));
    double firstVisible = -1.0;
    for (int i = 0; i <= 14400 && firstVisible < 0.0; ++i)
    {
        AzElTrack one;
        double t = i * 0.1;
        one.Calc(probe, lat, lon, 0.0, t, t, 1.0);
        if (!one.points.empty())
            firstVisible = t;
    }
    ASSERT_GT(firstVisible, 5.0);

    ASSERT_TRUE(track.Calc(sat, lat, lon, 0.0, firstVisible, firstVisible + 0.05, 0.1));
    ASSERT_EQ(track.points.size(), 1u);
    EXPECT_FALSE(track.belowHorizon);

    ASSERT_TRUE(track.Calc(sat, lat, lon, 0.0, 0.0, firstVisible - 1.0, 0.1));
    EXPECT_TRUE(track.points.empty());
    EXPECT_LT(track.maxElevation, 0.0);
    EXPECT_TRUE(track.belowHorizon);
}

TEST(AzElTrack, InvalidSatelliteOrFailedRunLeavesTheTrackEmpty)
{
    AzElTrack track;
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(Tle88888()));
    ASSERT_TRUE(track.Calc(sat, 40.0, -75.0, 0.0, 0.0, 1440.0, 1.0));
    ASSERT_FALSE(track.points.empty());

    // A satellite that is not valid keeps whatever orbit it holds.
    NoradSat invalid;
    invalid.t = {0.0, 1.0, 2.0};
    invalid.x = invalid.y = invalid.z = {7000.0, 7000.0, 7000.0};
    EXPECT_FALSE(track.Calc(invalid, 40.0, -75.0, 0.0, 0.0, 100.0, 1.0));
    EXPECT_TRUE(track.points.empty());
    EXPECT_TRUE(track.name.empty());
    EXPECT_EQ(track.maxElevation, 0.0);
    EXPECT_EQ(invalid.t.size(), 3u);
    EXPECT_EQ(invalid.x.size(), 3u);

    EXPECT_FALSE(track.Calc(sat, 40.0, -75.0, 0.0, -200.0, 100.0, 1.0));
    EXPECT_TRUE(track.points.empty());
}

TEST(AzElTrack, EarlyStoppedOrbitAddsAtMostOneMarker)
{
    // SGP with a strong positive ndot: the arrays end in zero entries
    // (a position at the earth's centre), which lie below every horizon.
    NoradSat sat;
    TLEData tle = Tle88888();
    tle.line1 = WithColumns(WithColumns(kLine1_88888, 34, " .90000000"), 63, "1");
    ASSERT_TRUE(sat.SetTLE(tle));
    LogCapture log;
    ASSERT_TRUE(sat.CalcOrbit(0.0, 1440.0, 0.1));
    ASSERT_EQ(sat.modelError, -4);
    ASSERT_EQ(sat.x.back(), 0.0);
    // Observe from under the first sample, so that the pass opens visible.
    double x = sat.x[0], y = sat.y[0], z = sat.z[0];
    double lat = std::atan2(z, std::hypot(x, y)) / kDeg;
    double lon = std::remainder(std::atan2(y, x) / kDeg - sat.gmstAtEpoch, 360.0);

    AzElTrack track;
    ASSERT_TRUE(track.Calc(sat, lat, lon, 0.0, 0.0, 1440.0, 0.1));
    ASSERT_FALSE(track.points.empty());
    EXPECT_GT(track.points.front().elevation, 80.0);
    const AzElPoint& last = track.points.back();
    EXPECT_TRUE(last.azimuth == 0.0 && last.elevation == -90.0);
    for (size_t i = 1; i < track.points.size(); ++i)
        EXPECT_FALSE(track.points[i].elevation == -90.0 && track.points[i - 1].elevation == -90.0);
}

TEST(CalcAzEl, StationTermsKeptForARunGiveTheFormerBits)
{
    // Every sample of a day of 88888 and of the deep-space 11801, from
    // stations of every kind: the station's terms worked out once give the
    // same azimuth and elevation to the last bit as the former formula.
    for (const auto& lines :
         {std::make_pair(kLine1_88888, kLine2_88888), std::make_pair(kLine1_11801, kLine2_11801)})
    {
        NoradSat sat;
        TLEData tle;
        tle.line1 = lines.first;
        tle.line2 = lines.second;
        ASSERT_TRUE(sat.SetTLE(tle));
        ASSERT_TRUE(sat.CalcOrbit(0.0, 1440.0, 1.0));
        for (const Station& s : kStations)
        {
            SCOPED_TRACE(s.name);
            const AzElStation station(s.latitude, s.longitude, s.height);
            int differing = 0;
            for (size_t i = 0; i < sat.t.size(); ++i)
            {
                const double x = sat.x[i], y = sat.y[i], z = sat.z[i];
                const double satLat = std::atan2(z, std::hypot(x, y)) / kDeg;
                const double satLon = std::atan2(y, x) / kDeg + i;
                const double r = std::sqrt(x * x + y * y + z * z);
                double az = 0, el = 0, kept = 0, keptEl = 0, former = 0, formerEl = 0;
                CalcAzEl(satLat, satLon, r, s.latitude, s.longitude, s.height, az, el);
                station.Look(AzElSatellite(satLat, satLon, r), kept, keptEl);
                FormerCalcAzEl(satLat, satLon, r, s.latitude, s.longitude, s.height, former,
                               formerEl);
                // Below the horizon the azimuth is left as it was.
                double above = -1.0, aboveEl = 0.0;
                station.LookAbove(AzElSatellite(satLat, satLon, r), above, aboveEl);
                if (!SameBits(az, former) || !SameBits(el, formerEl) || !SameBits(kept, former) ||
                    !SameBits(keptEl, formerEl) || !SameBits(aboveEl, formerEl) ||
                    !SameBits(above, formerEl >= 0.0 ? former : -1.0))
                    ++differing;
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(AzElTrack, KeptOrbitsGiveTheTrackOfAFreshRun)
{
    // One track and one cache through site changes, a step change and other
    // elements, as the main window runs them: each run must equal a fresh
    // track at that site bit for bit; terms kept from one satellite must
    // never serve another over the same samples. A station change alone is
    // served from the kept run: no propagation, no satellite terms.
    const struct
    {
        const char* what;
        bool deep;
        double step;
        Station station;
        bool served;
    } runs[] = {
        {"first", false, 0.1, kStations[0], false},
        {"site change", false, 0.1, kStations[1], true},
        {"height change", false, 0.1, {"London 3.5 km", 51.4779, -0.0015, 3.5}, true},
        {"step change", false, 1.0, kStations[1], false},
        {"other elements", true, 1.0, kStations[1], false},
        {"site change, deep", true, 1.0, kStations[4], true},
        {"back", false, 0.1, kStations[6], false},
        {"the north pole", false, 0.1, {"north pole", 90.0, 0.0, 0.0}, true},
        {"up again", false, 0.1, kStations[0], true},
    };
    OrbitRunCache orbits;
    AzElTrack track;
    NoradSat sat;
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.what);
        TLEData tle;
        tle.line1 = run.deep ? kLine1_11801 : kLine1_88888;
        tle.line2 = run.deep ? kLine2_11801 : kLine2_88888;
        tle.name = run.deep ? "11801" : "88888";
        ASSERT_TRUE(sat.SetTLE(tle));
        const Station& s = run.station;
        const std::size_t servedBefore = orbits.RunsServed();
        const std::size_t termsBefore = orbits.TermsWorkedOut();
        ASSERT_TRUE(
            track.Calc(sat, s.latitude, s.longitude, s.height, 0.25, 1440.25, run.step, &orbits));
        EXPECT_EQ(orbits.RunsServed() - servedBefore, run.served ? 1u : 0u);
        EXPECT_EQ(orbits.TermsWorkedOut() - termsBefore, run.served ? 0u : 1u);

        NoradSat freshSat;
        ASSERT_TRUE(freshSat.SetTLE(tle));
        AzElTrack fresh;
        ASSERT_TRUE(
            fresh.Calc(freshSat, s.latitude, s.longitude, s.height, 0.25, 1440.25, run.step));
        EXPECT_EQ(track.name, fresh.name);
        EXPECT_TRUE(SameBits(track.maxElevation, fresh.maxElevation));
        EXPECT_EQ(track.belowHorizon, fresh.belowHorizon);
        ASSERT_EQ(track.points.size(), fresh.points.size());
        int differing = 0;
        for (size_t i = 0; i < track.points.size(); ++i)
            if (!SameBits(track.points[i].azimuth, fresh.points[i].azimuth) ||
                !SameBits(track.points[i].elevation, fresh.points[i].elevation))
                ++differing;
        EXPECT_EQ(differing, 0);
        ASSERT_EQ(sat.x.size(), freshSat.x.size());
        EXPECT_TRUE(SameBits(sat.x.back(), freshSat.x.back()));
        EXPECT_TRUE(SameBits(sat.t.back(), freshSat.t.back()));
    }
}
