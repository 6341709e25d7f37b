#include "Common/Sgp8Models.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/DeepTestSupport.h"
#include "tests/unit/TleTestLines.h"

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
        EXPECT_EQ(Sgp8Propagate(10.0, retro, s, p, v), OrbitCode::NearlyRetrograde);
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

TEST(Sgp8, ExactlyTheThresholdRatioUsesSimpleDrag)
{
    // The ratio is set here directly: scaling BSTAR cannot land on 0.00216 exactly.
    EXPECT_TRUE(Sgp8SimpleDrag(0.00216));
    EXPECT_TRUE(Sgp8SimpleDrag(-0.00216));
    EXPECT_TRUE(Sgp8SimpleDrag(0.0));
    EXPECT_FALSE(Sgp8SimpleDrag(std::nextafter(0.00216, 1.0)));
    EXPECT_FALSE(Sgp8SimpleDrag(std::nextafter(-0.00216, -1.0)));
}

TEST(Sgp8, FittedDragAgreesWithTheDerivativesOfItsOwnRates)
{
    // The fit n(t) = n0 + xnd (1 - (1 - gamma t)^p), e(t) = e0 + ed (1 - (1 - gamma t)^q)
    // is built from analytic second and third derivatives of the drag rates. Here they
    // are taken numerically instead: the first derivatives dn/dt, de/dt and dw/dt of the
    // set-up, evaluated along the path of the elements, differenced over +-h.
    TLEElements el = Parse(WithType(k88888Line1, '4'), k88888Line2);
    Sgp8State s;
    Sgp8Init(s, el);
    el.bstar *= 3.0 * 2.16e-3 / std::fabs(s.xndtn * 1440.0); // well inside the fitted branch
    Sgp8Init(s, el);
    ASSERT_FALSE(s.isimp);

    const MeanMotionRecord mm0 = s.mm;
    // The rates for the elements moved to mean motion n, eccentricity e and perigee w;
    // the semi-major axis follows n^(-2/3), as the derivatives assume.
    auto rates = [&](double n, double e, double w) {
        MeanMotionRecord mm = mm0;
        mm.xnodp = n;
        mm.aodp = mm0.aodp * std::pow(mm0.xnodp / n, 2.0 / 3.0);
        mm.eosq = e * e;
        mm.betao2 = 1.0 - mm.eosq;
        mm.betao = std::sqrt(mm.betao2);
        TLEElements moved = el;
        moved.eccentricity = e;
        moved.argPerigee = w;
        return Sgp8FirstDerivatives(moved, mm);
    };
    const Sgp8DragRates r0 = rates(mm0.xnodp, el.eccentricity, el.argPerigee);
    EXPECT_NEAR(r0.ndot, s.xndt, 1e-12 * std::fabs(s.xndt));
    EXPECT_NEAR(r0.edot, s.edot, 1e-12 * std::fabs(s.edot));

    const double h = 10.0; // minutes: truncation (h / T)^2 about 1e-5, rounding far below
    // First pass on the straight path: the second derivatives.
    auto along = [&](double t, double n2, double e2, double w2) {
        return rates(mm0.xnodp + r0.ndot * t + 0.5 * n2 * t * t,
                     el.eccentricity + r0.edot * t + 0.5 * e2 * t * t,
                     el.argPerigee + r0.omegaDot * t + 0.5 * w2 * t * t);
    };
    Sgp8DragRates plus = along(h, 0, 0, 0), minus = along(-h, 0, 0, 0);
    const double n2 = (plus.ndot - minus.ndot) / (2.0 * h);
    const double e2 = (plus.edot - minus.edot) / (2.0 * h);
    const double w2 = (plus.omegaDot - minus.omegaDot) / (2.0 * h);
    // Second pass on the curved path: the third derivative of n.
    plus = along(h, n2, e2, w2);
    minus = along(-h, n2, e2, w2);
    const double n3 = (plus.ndot - 2.0 * r0.ndot + minus.ndot) / (h * h);

    const double g = s.gamma, p = s.pp, q = s.qq;
    const double fitN1 = s.xnd * p * g;
    const double fitN2 = -s.xnd * p * (p - 1.0) * g * g;
    const double fitN3 = s.xnd * p * (p - 1.0) * (p - 2.0) * g * g * g;
    const double fitE1 = s.ed * q * g;
    const double fitE2 = -s.ed * q * (q - 1.0) * g * g;
    EXPECT_NEAR(fitN1, s.xndt, 1e-9 * std::fabs(s.xndt));
    EXPECT_NEAR(fitE1, s.edot, 1e-9 * std::fabs(s.edot));
    EXPECT_NEAR(fitN2, n2, 1e-4 * std::fabs(n2));
    EXPECT_NEAR(fitE2, e2, 1e-4 * std::fabs(e2));
    EXPECT_NEAR(fitN3, n3, 1e-4 * std::fabs(n3));
}

TEST(Sgp8, InclinationsNearRetrogradeAreRefusedWithTheirCause)
{
    // Before the fix 88888 failed from 179.9 degrees under SGP8 and 179.99 under SDP8
    // with "Error - orbit convergence failed.": the orientation's square root got a
    // negative argument. A set is now either computed within the orbit's radius or
    // refused with a message that names the inclination.
    const char* inclinations[] = {"179.0000", "179.9000", "179.9900", "180.0000"};
    for (const char model : {'4', '5'})
    {
        for (const char* inclination : inclinations)
        {
            SCOPED_TRACE(testing::Message() << "type " << model << ", " << inclination);
            NoradSat sat;
            ASSERT_TRUE(sat.SetTLELines("RETRO", WithType(k88888Line1, model),
                                        TleTest::WithColumns(k88888Line2, 9, inclination)));
            TestSupport::LogCapture log;
            if (sat.CalcOrbit(0.0, 1440.0, 1.0))
            {
                EXPECT_EQ(sat.modelError, 0);
                for (size_t i = 0; i < sat.t.size(); ++i)
                {
                    const double r = std::sqrt(sat.x[i] * sat.x[i] + sat.y[i] * sat.y[i] +
                                               sat.z[i] * sat.z[i]);
                    ASSERT_GT(r, 6500.0) << "at " << sat.t[i];
                    ASSERT_LT(r, 7000.0) << "at " << sat.t[i];
                }
            }
            else
            {
                EXPECT_TRUE(log.Contains(
                    wxLOG_Error,
                    "Error - inclination too near 180 degrees for the SGP8 and SDP8 models."))
                    << log.Dump();
            }
            EXPECT_FALSE(log.Contains(wxLOG_Error, "convergence failed")) << log.Dump();
        }
    }
}
