#include "Common/Sgp8Models.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/DeepTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DeepTest;

namespace
{

// Spacetrack Report No. 3, section 13, SGP8 results for set 88888.
const ReportRow kSgp8Rows[] = {
    {0.0, 2328.87265015, -5995.21289063, 1720.04884338, 2.91210661, -0.98353850, -7.09081554},
    {360.0, 2456.04577637, -6071.90490722, 1222.84086609, 2.67936245, -0.44820847, -7.22888553},
    {720.0, 2567.68383789, -6112.40881348, 713.29282379, 2.43992555, 0.09893919, -7.32018769},
    {1080.0, 2663.49508667, -6115.18182373, 194.62816810, 2.19525236, 0.65453661, -7.36308974},
    {1440.0, 2743.29238892, -6078.90783691, -329.73434067, 1.94680957, 1.21500109, -7.35625595},
};

// The same for SDP8 and set 11801.
const ReportRow kSdp8Rows[] = {
    {0.0, 7469.47631836, 415.99390792, 5829.64318848, 5.11402285, 6.44403201, -0.18296110},
    {360.0, -3337.38992310, 32351.39086914, -24658.63037109, -1.30200730, -1.15603013, -0.28164955},
    {720.0, 14226.54333496, 24236.08740234, -4856.19744873, -0.33951668, 2.65315416, -2.08114153},
    {1080.0, -10151.59838867, 22223.69848633, -23392.39770508, -1.00112480, -2.33532837, 0.76987664},
    {1440.0, 9420.08203125, 33847.21875000, -15391.06469727, -1.11986055, 0.85410149, -1.49506933},
};

TLEElements Parse(const std::string& line1, const std::string& line2)
{
    TLEElements el{};
    EXPECT_EQ(ParseTLE(line1.c_str(), line2.c_str(), el), 0);
    return el;
}

} // namespace

TEST(Sgp8, MatchesTheReportForSet88888)
{
    ExpectReportRows(WithType(k88888Line1, '4'), k88888Line2, "SGP8", kSgp8Rows);
}

TEST(Sdp8, MatchesTheReportForSet11801)
{
    ExpectReportRows(WithType(k11801Line1, '5'), k11801Line2, "SDP8", kSdp8Rows);
}

TEST(Sgp8, EphemerisTypeFourAndFiveChooseTheModelWhateverThePeriod)
{
    struct Case
    {
        const char* line1;
        const char* line2;
        char type;
        const char* model;
    } cases[] = {
        {k11801Line1, k11801Line2, '4', "SGP8"}, // deep orbit, type '4'
        {k88888Line1, k88888Line2, '5', "SDP8"}, // near-earth orbit, type '5'
        {k88888Line1, k88888Line2, '0', "SGP4"},
        {k11801Line1, k11801Line2, '0', "SDP4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.model);
        NoradSat sat;
        ASSERT_TRUE(sat.SetTLELines("TEST", WithType(c.line1, c.type), c.line2));
        EXPECT_TRUE(sat.CalcOrbit(0.0, 60.0, 1.0));
        EXPECT_EQ(sat.modelName, c.model);
    }
}

TEST(Sgp8, BothModelsGiveThePositionWithoutTheVelocity)
{
    const TLEElements near = Parse(WithType(k88888Line1, '4'), k88888Line2);
    const TLEElements deep = Parse(WithType(k11801Line1, '5'), k11801Line2);
    Sgp8State s8, d8a, d8b;
    Sgp8Init(s8, near);
    Sdp8Init(d8a, deep);
    Sdp8Init(d8b, deep);
    for (double t : {0.0, 100.0, 1000.0})
    {
        SCOPED_TRACE(testing::Message() << "t " << t);
        double p1[3], p2[3], v[3];
        ASSERT_EQ(Sgp8Propagate(t, near, s8, p1, v), 0);
        ASSERT_EQ(Sgp8Propagate(t, near, s8, p2, nullptr), 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(p1[k], p2[k]);
        ASSERT_EQ(Sdp8Propagate(t, deep, d8a, p1, v), 0);
        ASSERT_EQ(Sdp8Propagate(t, deep, d8b, p2, nullptr), 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(p1[k], p2[k]);
    }
}

TEST(Sgp8, DragModelSwitchesAtTheThreshold)
{
    // dn/dt is proportional to BSTAR: scale it to either side of |dn/dt / n0 x 1440| = 0.00216.
    TLEElements el = Parse(WithType(k88888Line1, '4'), k88888Line2);
    Sgp8State s;
    Sgp8Init(s, el);
    const double ratio = std::fabs(s.xndtn * 1440.0);
    const double bstar = el.bstar;
    struct Case
    {
        double factor;
        bool simple;
    } cases[] = {{0.999, true}, {1.001, false}, {1.5, false}, {0.0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.factor << " times the threshold");
        el.bstar = bstar * c.factor * 2.16e-3 / ratio;
        Sgp8Init(s, el);
        EXPECT_EQ(s.isimp, c.simple);
        double p[3], v[3];
        ASSERT_EQ(Sgp8Propagate(1440.0, el, s, p, v), 0);
        EXPECT_NEAR(Norm(p), 6700.0, 300.0);
    }
}

TEST(Sgp8, FailuresGiveCodesInsteadOfNotANumber)
{
    // Before the fix neither model raised a code and such sets gave not-a-number samples.
    const TLEElements el = Parse(WithType(k88888Line1, '4'), k88888Line2);
    double p[3], v[3];
    {
        SCOPED_TRACE("mean motion driven below zero");
        Sgp8State s;
        Sgp8Init(s, el);
        s.isimp = true;
        s.xndt = -s.mm.xnodp / 100.0;
        EXPECT_EQ(Sgp8Propagate(200.0, el, s, p, v), OrbitCode::NegativeMajorAxis);
        EXPECT_EQ(Norm(p), 0.0);
        EXPECT_EQ(Norm(v), 0.0);
    }
    {
        SCOPED_TRACE("perigee inside the earth");
        const TLEElements low = MakeElements(72.8, 115.9, 0.05, 52.7, 110.5, 16.6, 0.0, '4');
        Sgp8State s;
        Sgp8Init(s, low);
        EXPECT_EQ(Sgp8Propagate(0.0, low, s, p, v), OrbitCode::PerigeeInEarth);
        EXPECT_GT(Norm(p), 5000.0);
    }
    {
        SCOPED_TRACE("exactly retrograde: the half-angle terms divide by zero");
        const TLEElements retro = MakeElements(180.0, 115.9, 0.01, 52.7, 110.5, 15.0, 0.0, '4');
        Sgp8State s;
        Sgp8Init(s, retro);
        EXPECT_EQ(Sgp8Propagate(10.0, retro, s, p, v), OrbitCode::KeplerFailed);
        EXPECT_EQ(Norm(p), 0.0);
    }
}

TEST(Sgp8, DecayReachesThePerigeeWarningWithComputedSamples)
{
    // Set 88888 with drag just under the simple-drag threshold decays for weeks: the mean
    // motion grows until the perigee lies inside the earth, which warns but still computes.
    TLEElements el = Parse(WithType(k88888Line1, '4'), k88888Line2);
    Sgp8State s;
    Sgp8Init(s, el);
    el.bstar *= 0.99 * 2.16e-3 / std::fabs(s.xndtn * 1440.0);
    Sgp8Init(s, el);
    ASSERT_TRUE(s.isimp);
    int code = 0;
    double t = 0.0, p[3], v[3];
    for (; t < 100000.0 && code == 0; t += 60.0)
        code = Sgp8Propagate(t, el, s, p, v);
    EXPECT_EQ(code, OrbitCode::PerigeeInEarth);
    EXPECT_GT(t, 1440.0);
    EXPECT_GT(Norm(p), 6000.0);
    EXPECT_GT(Norm(v), 400.0); // km/min
}
