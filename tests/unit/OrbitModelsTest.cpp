/*
 * Checks the SGP and SGP4 orbit propagators against printed reference vectors and drives them into
 * their special branches: low perigees, nearly circular orbits, decay and an inclination of 180
 * degrees. Element sets start as two-line text, often with columns replaced, and go through
 * ParseTLE. An init call then derives a state record, which the propagate call takes together with
 * the same elements and a time in minutes. Init has to run before propagation and before a state's
 * fields are read. Results come back in km and km per minute, with an OrbitCode.
 */
#include "Common/OrbitModels.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace TleTest;

namespace
{

// One printed line of a reference table; t is in minutes since the epoch of the element set.
struct ReferenceRow
{
    double t;
    double r[3]; // km
    double v[3]; // km/s
};

// Spacetrack Report No. 3, section 13, printed results for set 88888.
const ReferenceRow kSgpRows[] = {
    {0.0, {2328.96594238, -5995.21600342, 1719.97894287}, {2.91110113, -0.98164053, -7.09049922}},
    {360.0, {2456.00610352, -6071.94232177, 1222.95977784}, {2.67852119, -0.44705850, -7.22800565}},
    {720.0, {2567.39477539, -6112.49725342, 713.97710419}, {2.43952477, 0.09884824, -7.31889641}},
    {1080.0, {2663.03179932, -6115.37414551, 195.73919105}, {2.19531813, 0.65333930, -7.36169147}},
    {1440.0, {2742.85470581, -6079.13580322, -328.86091614}, {1.94707947, 1.21346101, -7.35499924}},
};
const ReferenceRow kSgp4Rows[] = {
    {0.0, {2328.97048951, -5995.22076416, 1719.97067261}, {2.91207230, -0.98341546, -7.09081703}},
    {360.0, {2456.10705566, -6071.93853760, 1222.89727783}, {2.67938992, -0.44829041, -7.22879231}},
    {720.0, {2567.56195068, -6112.50384522, 713.96397400}, {2.44024599, 0.09810869, -7.31995916}},
    {1080.0, {2663.09078980, -6115.48229980, 196.39640427}, {2.19611958, 0.65241995, -7.36282432}},
    {1440.0, {2742.55133057, -6079.67144775, -326.38095856}, {1.94850229, 1.21106251, -7.35619372}},
};

// The report printed single-precision values: relative 1e-5 of
// max(|value|, 2000 km) for positions and of max(|value|, 0.5 km/s) for
// velocities.
void ExpectMatchesReport(const ReferenceRow& row, const double* r, const double* vKmPerMin)
{
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        // The floor keeps a component near zero from needing more digits than were printed: z =
        // 195.739 km is allowed 1e-5 * 2000 = 0.02 km, while y = -6115.37 km is allowed 0.061 km.
        EXPECT_NEAR(r[k], row.r[k], 1e-5 * std::max(std::fabs(row.r[k]), 2000.0));
        // Dividing by 60 turns km/min into km/s.
        EXPECT_NEAR(vKmPerMin[k] / 60.0, row.v[k], 1e-5 * std::max(std::fabs(row.v[k]), 0.5));
    }
}

// A parse failure is recorded with EXPECT, since a fatal assertion cannot stand in a function that
// returns a value. The caller then goes on with elements that were zeroed before parsing.
TLEElements Parse(const std::string& l1, const std::string& l2)
{
    TLEElements el{};
    EXPECT_EQ(ParseTLE(l1.c_str(), l2.c_str(), el), 0);
    return el;
}

// 88888 with its perigee moved: the mean motion (rev/day) and eccentricity
// fields replaced.
TLEElements Variant(const char* meanMotion, const char* eccentricity, const char* bstar = nullptr)
{
    // The mean motion fills columns 53 to 63 and the eccentricity columns 27 to 33, without its
    // decimal point: "0086731" is 0.0086731. Replacements must have the full width of their field.
    std::string l2 = WithColumns(kLine2_88888, 53, meanMotion);
    l2 = WithColumns(l2, 27, eccentricity);
    std::string l1 = kLine1_88888;
    if (bstar)
        l1 = WithColumns(l1, 54, bstar);
    return Parse(l1, l2);
}

double PerigeeKm(const Sgp4State& st, double e0)
{
    // aodp is in earth radii from the earth's centre, hence the - 1.0. For 88888: 1.0412 * (1 -
    // 0.0086731) - 1 = 0.0322 radii, about 205 km. The state must have been through Sgp4Init.
    return (st.mm.aodp * (1.0 - e0) - 1.0) * Wgs72::XKMPER;
}

} // namespace

TEST(OrbitModels, Sgp4ReproducesTheReportsTable)
{
    TLEElements el = Parse(kLine1_88888, kLine2_88888);
    Sgp4State st;
    Sgp4Init(el, st);
    for (const ReferenceRow& row : kSgp4Rows)
    {
        SCOPED_TRACE(row.t);
        double r[3], v[3];
        ASSERT_EQ(Sgp4Propagate(row.t, el, st, r, v), OrbitCode::Ok);
        ExpectMatchesReport(row, r, v);
    }
}

TEST(OrbitModels, Sgp4FullDragMatchesThe2006VectorsForSet00005)
{
    // Set 00005 of the 2006 verification of SGP4 (AIAA 2006-6753): perigee above
    // 220 km, so the full drag terms that 88888 never reaches are taken.
    const TLEElements el =
        Parse("1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753",
              "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667");
    Sgp4State st;
    Sgp4Init(el, st);
    // Without this check a set that took the simplified branch could still be compared, and the
    // full drag terms would go uncovered.
    ASSERT_FALSE(st.isimp);
    const ReferenceRow rows[] = {
        {0.0, {7022.46529266, -1400.08296755, 0.03995155}, {1.893841015, 6.405893759, 4.534807250}},
        {360.0,
         {-7154.03120202, -3783.17682504, -3536.19412294},
         {4.741887409, -4.151817765, -2.093935425}},
        {4320.0,
         {-9060.47373569, 4658.70952502, 813.68673153},
         {-2.232832783, -4.110453490, -3.157345433}},
    };
    for (const ReferenceRow& row : rows)
    {
        SCOPED_TRACE(row.t);
        double r[3], v[3];
        ASSERT_EQ(Sgp4Propagate(row.t, el, st, r, v), OrbitCode::Ok);
        // The limits apply to the length of the difference vector: 1 m in position and, below, 1
        // mm/s in velocity.
        EXPECT_LT(std::hypot(r[0] - row.r[0], r[1] - row.r[1], r[2] - row.r[2]), 1e-3);
        EXPECT_LT(std::hypot(v[0] / 60.0 - row.v[0], v[1] / 60.0 - row.v[1],
                             v[2] / 60.0 - row.v[2]),
                  1e-6);
    }
}

// The two models need separate tables: after 1440 minutes their z values differ by about 2.5 km,
// far beyond the 0.02 km allowed there.
TEST(OrbitModels, SgpReproducesTheReportsTable)
{
    TLEElements el = Parse(kLine1_88888, kLine2_88888);
    SgpState st;
    SgpInit(el, st);
    for (const ReferenceRow& row : kSgpRows)
    {
        SCOPED_TRACE(row.t);
        double r[3], v[3];
        ASSERT_EQ(SgpPropagate(row.t, el, st, r, v), OrbitCode::Ok);
        ExpectMatchesReport(row, r, v);
    }
}

TEST(OrbitModels, AbsentVelocityGivesTheSamePositionAndCode)
{
    TLEElements el = Parse(kLine1_88888, kLine2_88888);
    Sgp4State st4;
    Sgp4Init(el, st4);
    SgpState st1;
    SgpInit(el, st1);
    double r[3], v[3], rOnly[3];
    // The two calls may be evaluated in either order, so they write to separate position arrays.
    // The positions are compared exactly because leaving out the velocity must not change the
    // arithmetic.
    EXPECT_EQ(Sgp4Propagate(500.0, el, st4, r, v), Sgp4Propagate(500.0, el, st4, rOnly, nullptr));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(r[k], rOnly[k]);
    EXPECT_EQ(SgpPropagate(500.0, el, st1, r, v), SgpPropagate(500.0, el, st1, rOnly, nullptr));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(r[k], rOnly[k]);
}

TEST(OrbitModels, RecoverMeanMotionGivesTheBrouwerValues)
{
    TLEElements el = Parse(kLine1_88888, kLine2_88888);
    MeanMotionRecord mm;
    double n = RecoverMeanMotion(el, mm);
    // The value is handed back twice, as the result and in the record, in radians per minute.
    EXPECT_EQ(n, mm.xnodp);
    // Period of 88888: 89.7 minutes; the Brouwer mean motion is slightly
    // below the Kozai one for this inclination (3 cos^2 i - 1 < 0 raises it).
    EXPECT_NEAR(6.283185307179586 / n, 89.7, 0.1);
    EXPECT_NEAR(mm.aodp * Wgs72::XKMPER, 6641.0, 10.0);
    EXPECT_DOUBLE_EQ(mm.betao2, 1.0 - 0.0086731 * 0.0086731);
}

TEST(OrbitModels, DensityParameterFollowsThePerigeeHeight)
{
    // Mean motion (rev/day) and eccentricity chosen for perigees around the
    // 98, 156 and 220 km thresholds.
    struct Case
    {
        const char* meanMotion;
        const char* ecc;
        double lowKm, highKm; // the perigee height lies between
        bool lowered;         // s* applies
        bool twentyKm;        // s* = 20 km
        bool simpleDrag;
    };
    // The rows cover the default s*, the s* that follows the perigee, its lower limit of 20 km,
    // and a perigee high enough for the full drag terms.
    const Case cases[] = {
        {"16.05824518", "0086731", 156.0, 220.0, false, false, true},
        {"16.43000000", "0001000", 98.0, 156.0, true, false, true},
        {"16.67000000", "0001000", 90.0, 98.0, true, true, true},
        {"15.50000000", "0001000", 300.0, 500.0, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.meanMotion);
        TLEElements el = Variant(c.meanMotion, c.ecc);
        Sgp4State st;
        Sgp4Init(el, st);
        double perigee = PerigeeKm(st, el.eccentricity);
        // Confirms that the edited elements really fall into the intended height band before the
        // branch is judged.
        ASSERT_GT(perigee, c.lowKm);
        ASSERT_LT(perigee, c.highKm);
        EXPECT_EQ(st.isimp, c.simpleDrag);
        // The two formulas meet at the 98 km threshold, where 98 - 78 = 20. A perigee of 120 km
        // would give s* = 42 km.
        double sStar = c.twentyKm ? 20.0 : perigee - 78.0;
        if (c.lowered)
        {
            EXPECT_NEAR(st.s4, sStar / Wgs72::XKMPER + 1.0, 1e-14);
            EXPECT_NEAR(st.qoms24, std::pow((120.0 - sStar) / Wgs72::XKMPER, 4), 1e-20);
        }
        else
        {
            // Compared exactly: above 156 km the constants are taken over unchanged.
            EXPECT_EQ(st.s4, Wgs72::S);
            EXPECT_EQ(st.qoms24, Wgs72::QOMS2T);
        }
        if (c.simpleDrag)
        {
            EXPECT_EQ(st.d2, 0.0);
            EXPECT_EQ(st.t5cof, 0.0);
        }
        else
        {
            EXPECT_NE(st.d2, 0.0);
        }
    }
}

TEST(OrbitModels, NearlyCircularOrbitHasNoC3OrMeanAnomalyDrag)
{
    // An eccentricity of 0.0000999 here and 0.0001001 below put the limit for these terms between
    // them.
    TLEElements el = Variant("15.50000000", "0000999");
    Sgp4State st;
    Sgp4Init(el, st);
    EXPECT_EQ(st.c3, 0.0);
    EXPECT_EQ(st.xmcof, 0.0);
    EXPECT_EQ(st.omgcof, 0.0);
    double r[3], v[3];
    EXPECT_EQ(Sgp4Propagate(1440.0, el, st, r, v), OrbitCode::Ok);
    EXPECT_TRUE(std::isfinite(r[0]) && std::isfinite(v[2]));

    TLEElements el2 = Variant("15.50000000", "0001001");
    // The same state is initialised again, so Sgp4Init must set these terms afresh and not keep
    // the zeros.
    Sgp4Init(el2, st);
    EXPECT_NE(st.c3, 0.0);
    EXPECT_NE(st.xmcof, 0.0);
}

TEST(OrbitModels, DecayedDragFactorGivesNegativeMajorAxis)
{
    // Heavy drag: T = 1 - C1 t turns negative after some days.
    TLEElements el = Variant("16.05824518", "0086731", " 99999+1");
    Sgp4State st;
    Sgp4Init(el, st);
    ASSERT_GT(st.c1, 0.0);
    // Puts T at 1 - C1 * 2 / C1 = -1. The perigee near 205 km keeps the drag simplified, so no
    // higher powers of t disturb this.
    double tNegative = 2.0 / st.c1;
    // Starting from 1 shows that the zeros found later were written by the call.
    double r[3] = {1, 1, 1}, v[3] = {1, 1, 1};
    EXPECT_EQ(Sgp4Propagate(tNegative, el, st, r, v), OrbitCode::NegativeMajorAxis);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(r[k], 0.0);
        EXPECT_EQ(v[k], 0.0);
    }
}

TEST(OrbitModels, SgpNegativeMeanMotionRateGivesZeroOutputs)
{
    // A strongly negative ndot makes n0 + 2 ndot t negative.
    std::string l1 = WithColumns(kLine1_88888, 34, "-.90000000");
    TLEElements el = Parse(l1, kLine2_88888);
    SgpState st;
    SgpInit(el, st);
    // The mean motion reaches zero at -n0 / (2 ndot2); half as long again leaves it near -0.5 n0.
    // With 16.06 rev/day and -0.9 that is about 13.4 days.
    double tNegative = -el.meanMotion / (2.0 * el.ndot2) * 1.5;
    ASSERT_GT(tNegative, 0.0);
    double r[3] = {1, 1, 1}, v[3] = {1, 1, 1};
    EXPECT_EQ(SgpPropagate(tNegative, el, st, r, v), OrbitCode::NegativeMajorAxis);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(r[k] + v[k], 0.0);
}

TEST(OrbitModels, SgpDecayBelowOneEarthRadiusWarns)
{
    // A positive ndot shrinks a = a0 (n0 / n)^(2/3) below one earth radius.
    std::string l1 = WithColumns(kLine1_88888, 34, " .90000000");
    TLEElements el = Parse(l1, kLine2_88888);
    SgpState st;
    SgpInit(el, st);
    double r[3], v[3];
    EXPECT_EQ(SgpPropagate(0.0, el, st, r, v), OrbitCode::Ok);
    // After one day n is about 16.06 + 1.8 = 17.86 rev/day, so a shrinks from 1.041 to about 0.97
    // earth radii.
    EXPECT_EQ(SgpPropagate(1440.0, el, st, r, v), OrbitCode::PerigeeInEarth);
    EXPECT_TRUE(std::isfinite(r[0]));
}

TEST(OrbitModels, PerigeeInsideTheEarthIsAWarningWithAResult)
{
    TLEElements el = Variant("17.20000000", "0001000");
    Sgp4State st;
    Sgp4Init(el, st);
    ASSERT_LT(PerigeeKm(st, el.eccentricity), 0.0);
    double r[3], v[3];
    EXPECT_EQ(Sgp4Propagate(0.0, el, st, r, v), OrbitCode::PerigeeInEarth);
    // The warning must come with a computed position, not with the zeros that the refusing codes
    // give.
    EXPECT_GT(std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), 6000.0);
}

TEST(OrbitModels, Sgp4FinalRefusesNearlyParabolicAndNegativeAxis)
{
    double r[3] = {1, 1, 1}, v[3] = {1, 1, 1};
    // Calls the last stage directly with an axis of 1.2 and an eccentricity just below 1. The
    // values 0.5, 0.8660254 and 1.0471976 are the cosine, sine and radians of 60 degrees and have
    // to agree.
    EXPECT_EQ(Sgp4Final(0.1, 1.2, 0.9999999, 0.5, 0.8660254, 1.0471976, 0.3, 1.0, r, v),
              OrbitCode::NearlyParabolic);
    EXPECT_EQ(r[0] + r[1] + r[2] + v[0] + v[1] + v[2], 0.0);
    // The first call cleared the arrays, so one element is set again to show that the second call
    // clears it too.
    r[0] = 1;
    EXPECT_EQ(Sgp4Final(0.1, -1.2, 0.01, 0.5, 0.8660254, 1.0471976, 0.3, 1.0, r, v),
              OrbitCode::NegativeMajorAxis);
    EXPECT_EQ(r[0], 0.0);
}

TEST(OrbitModels, RetrogradeInclinationOf180DegreesStaysFinite)
{
    // Before: 1 / (1 + cos i) divided by zero in the long-period terms.
    std::string l2 = WithColumns(kLine2_88888, 9, "180.0000");
    TLEElements el = Parse(kLine1_88888, l2);
    // The test means something only if the sum is exactly zero, as it is when the cosine rounds to
    // -1.
    ASSERT_EQ(1.0 + std::cos(el.inclination), 0.0);
    Sgp4State st4;
    Sgp4Init(el, st4);
    SgpState st1;
    SgpInit(el, st1);
    EXPECT_TRUE(std::isfinite(st1.c5));
    for (double t : {0.0, 720.0, 1440.0})
    {
        SCOPED_TRACE(t);
        double r[3], v[3];
        EXPECT_EQ(Sgp4Propagate(t, el, st4, r, v), OrbitCode::Ok);
        double radius = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        EXPECT_TRUE(std::isfinite(radius) && std::isfinite(v[0] + v[1] + v[2]));
        // The eccentricity moves the radius by about 0.0087 * 6641 = 58 km either way, which the
        // 100 km margin covers.
        EXPECT_NEAR(radius, 6640.0, 100.0);
        EXPECT_EQ(SgpPropagate(t, el, st1, r, v), OrbitCode::Ok);
        radius = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        EXPECT_TRUE(std::isfinite(radius) && std::isfinite(v[0] + v[1] + v[2]));
    }
}
