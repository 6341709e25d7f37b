#include "Common/OrbitModels.h"
#include "Common/StateVector.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/DeepTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace DeepTest;

namespace
{

constexpr double kMu = 3.9860044e14; // m^3/s^2, the integrator's earth
const ThirdBodyTerms kTwoBody{false, false};

// A circular orbit of the given radius (m) and inclination, as a type 'H' element set.
TLEElements Circular(double radius, double inclDeg)
{
    const double v = std::sqrt(kMu / radius);
    TLEElements el{};
    el.epoch = 2459945.5;
    el.ephemerisType = 'H';
    el.inclination = radius; // x
    el.node = 0.0;           // y
    el.eccentricity = 0.0;   // z
    el.argPerigee = 0.0;     // vx
    el.meanAnomaly = v * std::cos(inclDeg * kDeg);
    el.meanMotion = v * std::sin(inclDeg * kDeg);
    return el;
}

// The exact two-body position (m) of a circular orbit at t minutes.
void CircularExact(const TLEElements& el, double t, double p[3])
{
    const double r0[3] = {el.inclination, el.node, el.eccentricity};
    const double v0[3] = {el.argPerigee, el.meanAnomaly, el.meanMotion};
    const double r = Norm(r0);
    const double n = std::sqrt(kMu / (r * r * r));
    const double c = std::cos(n * t * 60.0), s = std::sin(n * t * 60.0);
    for (int k = 0; k < 3; ++k)
        p[k] = r0[k] * c + v0[k] / n * s;
}

struct Invariants
{
    double energy, momentum;
};

// Specific energy and angular momentum from km and km/min.
Invariants Of(const double p[3], const double v[3])
{
    const double r[3] = {p[0] * 1000.0, p[1] * 1000.0, p[2] * 1000.0};
    const double w[3] = {v[0] / 0.06, v[1] / 0.06, v[2] / 0.06};
    const double h[3] = {r[1] * w[2] - r[2] * w[1], r[2] * w[0] - r[0] * w[2],
                         r[0] * w[1] - r[1] * w[0]};
    return {0.5 * (w[0] * w[0] + w[1] * w[1] + w[2] * w[2]) - kMu / Norm(r), Norm(h)};
}

// Base-36 state field of a type 'H' line: sign and eight digits.
std::string Field(double value)
{
    long long n = std::llround(std::fabs(value));
    std::string digits(8, '0');
    for (int i = 7; i >= 0; --i, n /= 36)
        digits[i] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n % 36];
    return (value < 0 ? "-" : "+") + digits;
}

// Type 'H' lines for a position (m) and velocity (m/s).
void StateLines(const double r[3], const double v[3], std::string& line1, std::string& line2)
{
    line1 = "1 99999U 23001A   23001.00000000 " + Field(r[0]) + " " + Field(r[1]) + " " +
            Field(r[2]) + "H   17";
    line2 = "2 99999 " + std::string(25, ' ') + Field(v[0] * 1e4) + " " + Field(v[1] * 1e4) +
            " " + Field(v[2] * 1e4) + "     1";
    line1 += static_cast<char>('0' + TLEChecksum(wxString(line1)));
    line2 += static_cast<char>('0' + TLEChecksum(wxString(line2)));
}

} // namespace

TEST(StateVector, TwoBodyOrbitsMatchTheExactSolutionForADay)
{
    struct Case
    {
        const char* name;
        double radius, incl;
    } cases[] = {{"400 km circular", 6778135.0, 51.6}, {"geostationary", 42164170.0, 0.1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TLEElements el = Circular(c.radius, c.incl);
        StateVectorState state;
        ASSERT_EQ(StateVectorInit(el, state), 0);
        double worst = 0.0;
        for (int i = 0; i <= 14400; ++i)
        {
            const double t = i * 0.1;
            double p[3], v[3], exact[3];
            ASSERT_EQ(IntegrateStateWith(t, el, state, p, v, kTwoBody), 0);
            CircularExact(el, t, exact);
            const double d[3] = {p[0] * 1000.0 - exact[0], p[1] * 1000.0 - exact[1],
                                 p[2] * 1000.0 - exact[2]};
            worst = std::max(worst, Norm(d));
        }
        EXPECT_LT(worst, 1.0) << "metres";
    }
}

TEST(StateVector, TwoBodyEnergyAndMomentumAreConserved)
{
    struct Case
    {
        double sample, tolerance;
    } cases[] = {{0.1, 1e-9}, {1.0, 1e-8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sample << "-minute samples");
        // An eccentric orbit: 400 km perigee, 1.2 times circular speed.
        TLEElements el = Circular(6778135.0, 51.6);
        el.meanAnomaly *= 1.2;
        el.meanMotion *= 1.2;
        StateVectorState state;
        ASSERT_EQ(StateVectorInit(el, state), 0);
        double p[3], v[3];
        ASSERT_EQ(IntegrateStateWith(0.0, el, state, p, v, kTwoBody), 0);
        const Invariants first = Of(p, v);
        double energy = 0.0, momentum = 0.0;
        const int count = static_cast<int>(std::lround(1440.0 / c.sample));
        for (int i = 1; i <= count; ++i)
        {
            ASSERT_EQ(IntegrateStateWith(i * c.sample, el, state, p, v, kTwoBody), 0);
            const Invariants now = Of(p, v);
            energy = std::max(energy, std::fabs(now.energy / first.energy - 1.0));
            momentum = std::max(momentum, std::fabs(now.momentum / first.momentum - 1.0));
        }
        EXPECT_LT(energy, c.tolerance);
        EXPECT_LT(momentum, c.tolerance);
    }
}

TEST(StateVector, EpochGivesTheElementSetsOwnStateAndBackwardsWorks)
{
    const TLEElements el = Circular(6778135.0, 51.6);
    StateVectorState state;
    ASSERT_EQ(StateVectorInit(el, state), 0);
    double p[3], v[3];
    ASSERT_EQ(IntegrateState(0.0, el, state, p, v), 0);
    EXPECT_NEAR(p[0], 6778.135, 1e-9);
    EXPECT_NEAR(p[1], 0.0, 1e-9);
    EXPECT_NEAR(p[2], 0.0, 1e-9);
    EXPECT_NEAR(v[1], el.meanAnomaly * 0.06, 1e-12);
    EXPECT_NEAR(v[2], el.meanMotion * 0.06, 1e-12);

    double exact[3];
    ASSERT_EQ(IntegrateStateWith(-60.0, el, state, p, v, kTwoBody), 0);
    CircularExact(el, -60.0, exact);
    const double d[3] = {p[0] * 1000.0 - exact[0], p[1] * 1000.0 - exact[1], p[2] * 1000.0 - exact[2]};
    EXPECT_LT(Norm(d), 1.0);
}

TEST(StateVector, IntegrationRestartsFromTheEpochWhenThatIsNearer)
{
    const TLEElements el = Circular(6778135.0, 51.6);
    StateVectorState run, fresh;
    ASSERT_EQ(StateVectorInit(el, run), 0);
    ASSERT_EQ(StateVectorInit(el, fresh), 0);
    double p[3], v[3], q[3], w[3];
    ASSERT_EQ(IntegrateStateWith(1440.0, el, run, p, v, kTwoBody), 0);
    ASSERT_EQ(IntegrateStateWith(100.0, el, run, p, v, kTwoBody), 0);
    ASSERT_EQ(IntegrateStateWith(100.0, el, fresh, q, w, kTwoBody), 0);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(p[k], q[k]);
        EXPECT_EQ(v[k], w[k]);
    }
}

TEST(StateVector, SunAndMoonPullAGeostationaryOrbitByKilometres)
{
    const TLEElements el = Circular(42164170.0, 0.1);
    StateVectorState a, b;
    ASSERT_EQ(StateVectorInit(el, a), 0);
    ASSERT_EQ(StateVectorInit(el, b), 0);
    double p[3], v[3], q[3];
    ASSERT_EQ(IntegrateState(1440.0, el, a, p, v), 0);
    ASSERT_EQ(IntegrateStateWith(1440.0, el, b, q, v, kTwoBody), 0);
    const double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    EXPECT_GT(Norm(d), 0.1);   // km
    EXPECT_LT(Norm(d), 100.0); // km
}

TEST(StateVector, SunAndMoonSeriesAreEvaluatedOncePerDate)
{
    const double r[3] = {7.0e6, 0.0, 0.0};
    double a[3];
    const double jd = 2451545.0;
    StateAccelerations(jd, r, a);
    const SunMoonCache& cache = SunMoonPositionsCache();
    const long before = cache.evaluations;
    EXPECT_EQ(cache.jd, jd);
    StateAccelerations(jd, r, a);
    EXPECT_EQ(cache.evaluations, before);
    StateAccelerations(jd + 0.5, r, a);
    EXPECT_EQ(cache.evaluations, before + 1);

    // J2000: the sun's longitude 280.46646 + 1.914602 sin(357.529109) degrees, 0.983 au away.
    SunMoonPositions(jd);
    const double lambda = std::atan2(cache.sun[1], cache.sun[0]) / kDeg + 360.0;
    EXPECT_NEAR(lambda, 280.3839, 0.001);
    EXPECT_NEAR(cache.sunDistance / 149597870700.0, 0.98333, 0.0001);
    EXPECT_GT(cache.moonDistance, 356000e3);
    EXPECT_LT(cache.moonDistance, 407000e3);

    // One RK4 step evaluates the series at its start, middle and end; the next step
    // starts where the last ended and needs only two more.
    const TLEElements el = Circular(6778135.0, 51.6);
    StateVectorState state;
    ASSERT_EQ(StateVectorInit(el, state), 0);
    double p[3], v[3];
    StateAccelerations(el.epoch - 1.0, r, a); // a date no step will use
    const long start = cache.evaluations;
    ASSERT_EQ(IntegrateState(0.1, el, state, p, v), 0);
    EXPECT_EQ(cache.evaluations, start + 3);
    ASSERT_EQ(IntegrateState(0.2, el, state, p, v), 0);
    EXPECT_EQ(cache.evaluations, start + 5);
}

TEST(StateVector, BadStatesAreRefusedBySetUpAndByTheEarth)
{
    struct Case
    {
        const char* name;
        double r[3], v[3];
        int code;
    } cases[] = {
        {"zero state", {0, 0, 0}, {0, 0, 0}, OrbitCode::NegativeMajorAxis},
        {"no velocity", {7e6, 0, 0}, {0, 0, 0}, OrbitCode::NegativeMajorAxis},
        {"inside the earth", {6.0e6, 0, 0}, {0, 7500, 0}, OrbitCode::PerigeeInEarth},
        // Falls straight down: reaches the surface within the run, never loops for ever.
        {"falling", {6.5e6, 0, 0}, {-100, 10, 0}, OrbitCode::PerigeeInEarth},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string line1, line2;
        StateLines(c.r, c.v, line1, line2);
        NoradSat sat;
        ASSERT_TRUE(sat.SetTLELines("STATE", line1, line2)) << line1 << "\n" << line2;
        ASSERT_EQ(sat.elements.ephemerisType, 'H');
        TestSupport::LogCapture log;
        EXPECT_FALSE(sat.CalcOrbit(0.0, 60.0, 0.1));
        EXPECT_FALSE(sat.orbitComputed);
        EXPECT_TRUE(sat.x.empty());
        EXPECT_TRUE(sat.modelName.empty());
        EXPECT_TRUE(log.Contains(NoradSat::OrbitErrorText(c.code))) << log.Dump();
    }

    TLEElements el = Circular(6778135.0, 51.6);
    el.node = std::nan("");
    StateVectorState state;
    EXPECT_EQ(StateVectorInit(el, state), OrbitCode::NegativeMajorAxis);
}

TEST(StateVector, TypeHRunsThroughTheSatelliteUnderSdp4)
{
    const TLEElements circular = Circular(6778135.0, 51.6);
    const double r[3] = {6778135.0, 0.0, 0.0};
    const double v[3] = {0.0, std::round(circular.meanAnomaly * 1e4) * 1e-4,
                         std::round(circular.meanMotion * 1e4) * 1e-4};
    std::string line1, line2;
    StateLines(r, v, line1, line2);
    line1[68] = line1[68] == '0' ? '1' : '0'; // a wrong checksum does not matter for type 'H'
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLELines("STATE", line1, line2));
    ASSERT_TRUE(sat.CalcOrbit(0.0, 1440.0, 1.0));
    EXPECT_EQ(sat.modelName, "SDP4");
    ASSERT_EQ(sat.t.size(), 1441u);
    EXPECT_NEAR(sat.x[0], 6778.135, 1e-6);
    EXPECT_NEAR(sat.vy[0], v[1] / 1000.0, 1e-9);
    for (size_t i = 0; i < sat.t.size(); ++i)
    {
        const double p[3] = {sat.x[i], sat.y[i], sat.z[i]};
        ASSERT_NEAR(Norm(p), 6778.135, 1.0) << "at " << sat.t[i] << " min";
    }
}
