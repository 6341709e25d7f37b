#include "Common/DeepSpace.h"
#include "Common/Sgp8Models.h"
#include "tests/unit/DeepTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace DeepTest;

namespace
{

// Spacetrack Report No. 3, section 13, SDP4 results for set 11801.
const ReportRow kSdp4Rows[] = {
    {0.0, 7473.37066650, 428.95261765, 5828.74786377, 5.10715413, 6.44468284, -0.18613096},
    {360.0, -3305.22537232, 32410.86328125, -24697.17675781, -1.30113538, -1.15131518, -0.28333528},
    {720.0, 14271.28759766, 24110.46411133, -4725.76837158, -0.32050445, 2.67984074, -2.08405289},
    {1080.0, -9990.05883789, 22717.35522461, -23616.89062501, -1.01667246, -2.29026759, 0.72892364},
    {1440.0, 9787.86975097, 33753.34667969, -15030.81176758, -1.09425066, 0.92358845, -1.52230928},
};

using Step = std::function<int(double t, double* position, double* velocity)>;

// Runs a model at one-minute samples for 48 hours and checks that every sample is finite,
// its radius lies in [rMin, rMax] km, and consecutive samples join up: the positions agree
// with the trapezoid of the velocities to 5 km (a jump in an angle would break this).
void ExpectContinuous(const Step& step, double rMin, double rMax)
{
    double previous[3] = {}, previousV[3] = {};
    for (int i = 0; i <= 2880; ++i)
    {
        const double t = i;
        double p[3], v[3];
        const int code = step(t, p, v);
        ASSERT_EQ(code, 0) << "at " << t << " min";
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(std::isfinite(p[k]) && std::isfinite(v[k])) << "at " << t << " min";
        const double r = Norm(p);
        ASSERT_GE(r, rMin) << "at " << t << " min";
        ASSERT_LE(r, rMax) << "at " << t << " min";
        if (i > 0)
        {
            double gap[3];
            for (int k = 0; k < 3; ++k)
                gap[k] = p[k] - previous[k] - 0.5 * (v[k] + previousV[k]); // km/min over 1 min
            ASSERT_LT(Norm(gap), 5.0) << "jump before " << t << " min";
        }
        for (int k = 0; k < 3; ++k)
        {
            previous[k] = p[k];
            previousV[k] = v[k];
        }
    }
}

Step Sdp4Step(const TLEElements& el, Sdp4State& state)
{
    Sdp4Init(el, state);
    return [&el, &state](double t, double* p, double* v) {
        return Sdp4Propagate(t, el, state, p, v);
    };
}

Step Sdp8Step(const TLEElements& el, Sgp8State& state)
{
    Sdp8Init(state, el);
    return [&el, &state](double t, double* p, double* v) {
        return Sdp8Propagate(t, el, state, p, v);
    };
}

double SemiMajorAxisKm(double revPerDay)
{
    const double n = revPerDay * 2.0 * 3.14159265358979 / 86400.0; // rad/s
    return std::cbrt(398600.8 / (n * n));
}

} // namespace

TEST(DeepSpace, Sdp4MatchesTheReportForSet11801)
{
    // Type '3' selects SDP4; the printed set has a blank there, which selects it by period.
    ExpectReportRows(WithType(k11801Line1, '3'), k11801Line2, "SDP4", kSdp4Rows);
    ExpectReportRows(k11801Line1, k11801Line2, "SDP4", kSdp4Rows);
}

TEST(DeepSpace, HalfDayResonanceStartsAtTheEpochMeanAnomaly)
{
    // Before the fix the resonance started from M0 + 2 node - theta, which put this
    // Molniya-type set thousands of km away from its SGP4 position at the epoch.
    const TLEElements el = MakeElements(63.4, 100.0, 0.72, 270.0, 10.0, 2.00563, 0.0, '0');
    Sdp4State deep;
    Sdp4Init(el, deep);
    ASSERT_EQ(deep.deep.resonance, Resonance::HalfDay);
    Sgp4State near;
    Sgp4Init(el, near);
    double pd[3], pn[3];
    ASSERT_EQ(Sdp4Propagate(0.0, el, deep, pd, nullptr), 0);
    ASSERT_EQ(Sgp4Propagate(0.0, el, near, pn, nullptr), 0);
    const double d[3] = {pd[0] - pn[0], pd[1] - pn[1], pd[2] - pn[2]};
    EXPECT_LT(Norm(d), 50.0);
}

TEST(DeepSpace, ResonanceKindFollowsMeanMotionAndEccentricity)
{
    struct Case
    {
        double ecc, revPerDay;
        Resonance expected;
    } cases[] = {
        {0.49, 2.00563, Resonance::None},
        {0.50, 2.00563, Resonance::HalfDay},
        {0.0002, 1.00273, Resonance::Synchronous},
        {0.7318036, 2.28537848, Resonance::None}, // set 11801
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "e " << c.ecc << ", n " << c.revPerDay);
        Sdp4State s;
        Sdp4Init(MakeElements(63.4, 100.0, c.ecc, 270.0, 10.0, c.revPerDay, 0.0, '0'), s);
        EXPECT_EQ(s.deep.resonance, c.expected);
    }
}

TEST(DeepSpace, NodeTermsVanishWithinThreeDegreesOfTheEquator)
{
    // Before the fix 180 degrees divided the node term by a sin i of about 1e-16.
    struct Case
    {
        double incl;
        bool nodeTerm, lyddane;
    } cases[] = {{2.9, false, true},   {3.1, true, true},   {12.0, true, false},
                 {168.0, true, false}, {176.9, true, true}, {177.1, false, true},
                 {180.0, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.incl << " degrees");
        Sdp4State s;
        Sdp4Init(MakeElements(c.incl, 100.0, 0.0002, 270.0, 10.0, 1.00273, 0.0, '0'), s);
        EXPECT_TRUE(std::isfinite(s.deep.ssh) && std::isfinite(s.deep.ssg));
        EXPECT_EQ(s.deep.ssh != 0.0, c.nodeTerm);
        EXPECT_EQ(s.deep.lyddane, c.lyddane);
    }
}

TEST(DeepSpace, ResonanceIntegratorRestartsOnlyWhenTheEpochIsNearer)
{
    const TLEElements el = MakeElements(63.4, 100.0, 0.72, 270.0, 10.0, 2.00563, 0.0, '0');
    Sdp4State run, fresh;
    Sdp4Init(el, run);
    double p[3], pFresh[3];
    ASSERT_EQ(Sdp4Propagate(1440.0, el, run, p, nullptr), 0);
    EXPECT_EQ(run.deep.atime, 1440.0);
    // 100 lies nearer to the epoch than to 1440: a fresh integration from the epoch.
    ASSERT_EQ(Sdp4Propagate(100.0, el, run, p, nullptr), 0);
    EXPECT_EQ(run.deep.atime, 100.0);
    Sdp4Init(el, fresh);
    ASSERT_EQ(Sdp4Propagate(100.0, el, fresh, pFresh, nullptr), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(p[k], pFresh[k]);
    // 1000 continues from 100; both roads agree to well under a metre.
    ASSERT_EQ(Sdp4Propagate(1000.0, el, run, p, nullptr), 0);
    EXPECT_EQ(run.deep.atime, 1000.0);
    Sdp4Init(el, fresh);
    ASSERT_EQ(Sdp4Propagate(1000.0, el, fresh, pFresh, nullptr), 0);
    const double d[3] = {p[0] - pFresh[0], p[1] - pFresh[1], p[2] - pFresh[2]};
    EXPECT_LT(Norm(d), 1e-3);
}

TEST(DeepSpace, LunarSolarPeriodicsAreEvaluatedOncePerThirtyMinutes)
{
    const TLEElements el = MakeElements(46.79, 230.4, 0.73, 47.5, 10.4, 2.28537848, 0.0, '0');
    Sdp4State s;
    Sdp4Init(el, s);
    double p[3];
    for (int i = 0; i < 300; ++i) // 0 to 29.9 minutes
        ASSERT_EQ(Sdp4Propagate(i * 0.1, el, s, p, nullptr), 0);
    EXPECT_EQ(s.deep.periodicEvaluations, 1);
    ASSERT_EQ(Sdp4Propagate(30.0, el, s, p, nullptr), 0);
    EXPECT_EQ(s.deep.periodicEvaluations, 2);
}

TEST(DeepSpace, ResonantAndRetrogradeOrbitsStayContinuousForTwoDays)
{
    struct Case
    {
        const char* name;
        double incl, ecc, revPerDay;
    } cases[] = {
        {"Molniya", 63.4, 0.72, 2.00563},
        {"geostationary", 0.05, 0.0002, 1.00273},
        // Before the fix sin i of about 1e-16 was divided into the node terms.
        {"retrograde 180", 180.0, 0.0002, 1.00273},
        {"retrograde 178.5", 178.5, 0.0002, 1.00273},
        {"retrograde 12-hour", 180.0, 0.02, 2.00563},
    };
    for (const Case& c : cases)
    {
        const TLEElements el = MakeElements(c.incl, 100.0, c.ecc, 270.0, 10.0, c.revPerDay, 0.0, '0');
        const double a = SemiMajorAxisKm(c.revPerDay);
        const double rMin = a * (1.0 - c.ecc) - 300.0, rMax = a * (1.0 + c.ecc) + 300.0;
        {
            SCOPED_TRACE(testing::Message() << c.name << ", SDP4");
            Sdp4State s;
            ExpectContinuous(Sdp4Step(el, s), rMin, rMax);
        }
        {
            SCOPED_TRACE(testing::Message() << c.name << ", SDP8");
            Sgp8State s;
            if (c.incl < 179.0) // SDP8's short-period terms divide by cos(i/2)
                ExpectContinuous(Sdp8Step(el, s), rMin, rMax);
        }
    }
}

TEST(DeepSpace, ZeroMeanMotionIsRefused)
{
    // Before the fix a mean motion of exactly zero went on to an infinite axis.
    const TLEElements el = MakeElements(46.79, 230.4, 0.73, 47.5, 10.4, 2.28537848, 0.0, '0');
    Sdp4State s;
    Sdp4Init(el, s);
    s.sgp4.mm.xnodp = 0.0;
    double p[3] = {1, 1, 1}, v[3] = {1, 1, 1};
    EXPECT_EQ(Sdp4Propagate(10.0, el, s, p, v), OrbitCode::NegativeMeanMotion);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(p[k], 0.0);
        EXPECT_EQ(v[k], 0.0);
    }
}

TEST(DeepSpace, TimeThatIsNotANumberEndsTheResonanceStep)
{
    // The resonance integrator steps until it reaches t, which a NaN never equals.
    const TLEElements el = MakeElements(63.4, 100.0, 0.72, 270.0, 10.0, 2.00563, 0.0, '0');
    Sdp4State s;
    Sdp4Init(el, s);
    double p[3];
    EXPECT_EQ(Sdp4Propagate(std::nan(""), el, s, p, nullptr), OrbitCode::NegativeMeanMotion);
    Sgp8State s8;
    Sdp8Init(s8, el);
    EXPECT_EQ(Sdp8Propagate(std::nan(""), el, s8, p, nullptr), OrbitCode::KeplerFailed);
}

TEST(DeepSpace, DeepRunThroughTheSatelliteKeepsEverySample)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLELines("11801", k11801Line1, k11801Line2));
    ASSERT_TRUE(sat.CalcOrbit(0.0, 1440.0, 0.1));
    EXPECT_EQ(sat.t.size(), 14401u);
    EXPECT_EQ(sat.modelError, 0);
    EXPECT_DOUBLE_EQ(sat.t.back(), 1440.0);
    ExpectNear(sat.x.back(), kSdp4Rows[4].x, 2000.0, "x at 1440 min in 0.1-minute steps");
}

namespace
{

// Set 28626 of the 2006 verification of SGP4 (Vallado, Crawford, Hujsak and Kelso,
// AIAA 2006-6753): geostationary, inclination 0.0019 degrees, which the lunar-solar
// terms drive through zero.
const char* const k28626Line1 = "1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190";
const char* const k28626Line2 = "2 28626   0.0019 286.9433 0000335  13.7918  55.6504  1.00270176  4891";
// MERIDIAN 7 (catalogue 40296), a 12-hour Molniya-type orbit, as published in November 2022.
const char* const kMeridian7Line1 = "1 40296U 14069A   22307.24056370  .00000125  00000+0  00000+0 0  9998";
const char* const kMeridian7Line2 = "2 40296  63.5814  11.8960 7155296 273.7953  16.4905  2.00627620 58706";
// INTELSAT 10-02 (catalogue 28358), geostationary, as published in May 2026.
const char* const kIntelsat1002Line1 = "1 28358U 04022A   26150.36035843  .00000001  00000+0  00000+0 0  9999";
const char* const kIntelsat1002Line2 = "2 28358   0.0217  27.5061 0000308  55.8827 293.2181  1.00270266 80373";

TLEElements ParseLines(const char* line1, const char* line2)
{
    TLEElements el{};
    EXPECT_EQ(ParseTLE(line1, line2, el), 0);
    return el;
}

} // namespace

TEST(DeepSpace, Sdp4MatchesThe2006VectorsForSet28626)
{
    // Before the fix the inclination was turned round before the periodics: z at
    // 1440 minutes came out with the wrong sign.
    const TLEElements el = ParseLines(k28626Line1, k28626Line2);
    Sdp4State s;
    Sdp4Init(el, s);
    const ReportRow rows[] = {
        {0.0, 42080.71852213, -2646.86387436, 0.81851294, 0.193105177, 3.068688251, 0.000438449},
        {1440.0, 42119.96263499, -1925.77567263, -0.19827433, 0.140521206, 3.071541613,
         0.000179561},
    };
    for (const ReportRow& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.t << " min");
        double p[3], v[3];
        ASSERT_EQ(Sdp4Propagate(r.t, el, s, p, v), 0);
        const double d[3] = {p[0] - r.x, p[1] - r.y, p[2] - r.z};
        EXPECT_LT(Norm(d), 0.010) << p[0] << ", " << p[1] << ", " << p[2];
        EXPECT_EQ(p[2] < 0.0, r.z < 0.0);
        const double dv[3] = {v[0] / 60.0 - r.vx, v[1] / 60.0 - r.vy, v[2] / 60.0 - r.vz};
        EXPECT_LT(Norm(dv), 1e-5);
    }
}

// One set under one deep-space model for the second-difference test.
struct ContinuityCase
{
    const char* name;
    const char* line1;
    const char* line2;
    bool sdp8;
};

class DeepSpaceContinuity : public testing::TestWithParam<ContinuityCase>
{
};

TEST_P(DeepSpaceContinuity, SecondDifferenceFollowsTheTwoBodyTermForTwoDays)
{
    // Before the fix 28626 jumped 6.45 km in one minute near 1126 minutes, where its
    // perturbed inclination crosses zero. Over one-minute steps the second difference
    // r(t+1) - 2 r(t) + r(t-1) equals the two-body acceleration times (60 s)^2 up to the
    // earth's flattening, the lunar-solar terms and their 30-minute updates.
    const ContinuityCase& c = GetParam();
    const TLEElements el = ParseLines(c.line1, c.line2);
    Sdp4State s4;
    Sgp8State s8;
    const Step step = c.sdp8 ? Sdp8Step(el, s8) : Sdp4Step(el, s4);
    constexpr double kMu = 398600.8; // km^3/s^2, WGS-72
    double r[3][3];
    double worst = 0.0, worstAt = 0.0;
    for (int i = 0; i <= 2880; ++i)
    {
        double v[3];
        for (int k = 0; k < 3; ++k)
        {
            r[0][k] = r[1][k];
            r[1][k] = r[2][k];
        }
        ASSERT_EQ(step(i, r[2], v), 0) << "at " << i << " min";
        if (i < 2)
            continue;
        const double distance = Norm(r[1]);
        const double gm = -kMu / (distance * distance * distance) * 3600.0;
        double d[3];
        for (int k = 0; k < 3; ++k)
            d[k] = r[2][k] - 2.0 * r[1][k] + r[0][k] - gm * r[1][k];
        if (Norm(d) > worst)
        {
            worst = Norm(d);
            worstAt = i - 1;
        }
    }
    EXPECT_LT(worst, 1.0) << "km, at " << worstAt << " min";
}

INSTANTIATE_TEST_SUITE_P(
    Sets, DeepSpaceContinuity,
    testing::Values(ContinuityCase{"Sdp4_28626", k28626Line1, k28626Line2, false},
                    ContinuityCase{"Sdp8_28626", k28626Line1, k28626Line2, true},
                    ContinuityCase{"Sdp4_Meridian7", kMeridian7Line1, kMeridian7Line2, false},
                    ContinuityCase{"Sdp8_Meridian7", kMeridian7Line1, kMeridian7Line2, true},
                    ContinuityCase{"Sdp4_Intelsat1002", kIntelsat1002Line1, kIntelsat1002Line2,
                                   false},
                    ContinuityCase{"Sdp8_Intelsat1002", kIntelsat1002Line1, kIntelsat1002Line2,
                                   true}),
    [](const testing::TestParamInfo<ContinuityCase>& p) { return p.param.name; });
