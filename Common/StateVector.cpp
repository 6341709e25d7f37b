// State-vector propagation: classical RK4 with an acceleration-dependent step; sun and
// moon from low-precision series (mean elements of J2000, ecliptic of date).
// Units: metres, seconds, days for the step; output km and km/min, equatorial frame.
#include "Common/StateVector.h"

#include <cmath>

namespace
{

// The cosine and sine belong to one angle and must change together: otherwise the rotation in
// StateVectorInit and the one back in IntegrateStateWith would also stretch the vectors.
constexpr double kCosEps = 0.9174820620691818; // obliquity 23.439291 degrees
constexpr double kSinEps = 0.3977771559319137;
constexpr double kMuEarth = 3.9860044e14; // m^3/s^2
constexpr double kMuSun = 1.3271243994e20;
constexpr double kMuMoon = 4.902798e12;

SunMoonCache g_cache;

// Adds to a rather than setting it, so the central term must be in a already. sDistance must be
// the length of s; it comes from the cache, which saves a root.
void AddBody(const double r[3], const double s[3], double sDistance, double mu, double a[3])
{
    const double d[3] = {s[0] - r[0], s[1] - r[1], s[2] - r[2]};
    const double dd = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double d3 = dd * dd * dd;
    const double s3 = sDistance * sDistance * sDistance;
    // The body pulls on the earth too, and the frame moves with the earth's centre, so only the
    // difference between the pull on the satellite and the pull on the earth counts.
    for (int k = 0; k < 3; ++k)
        a[k] += mu * (d[k] / d3 - s[k] / s3);
}

bool Finite6(const double s[6])
{
    for (int k = 0; k < 6; ++k)
        if (!std::isfinite(s[k]))
            return false;
    return true;
}

double Radius(const double s[6])
{
    return std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
}

void Zero(double position[3], double velocity[3])
{
    for (int k = 0; k < 3; ++k)
    {
        position[k] = 0.0;
        if (velocity)
            velocity[k] = 0.0;
    }
}

} // namespace

void SunMoonPositions(double jd)
{
    // Julian centuries since J2000: jd 2455197.5 is 3652.5 days later and gives T = 0.1. The
    // angles below are radians and are not reduced to one turn, since only sines and cosines use
    // them.
    const double T = (jd - 2451545.0) / 36525.0;

    const double M = 6.240060127262349 + 628.3019551672274 * T;
    const double lambdaSun = 4.8950631684129755 + 628.3319667861392 * T + 0.03341610876526847 * std::sin(M);
    // The distance swings by about 1.7 percent either way: M = 0 gives about 147.1 million km, in
    // metres here.
    const double rSun = (1.0 - 0.016708634 * std::cos(M)) * 149597870700.0;

    // The factor 2 is already in D2, so D2 - l below needs no further doubling.
    const double D2 = 2.0 * (5.198466529842603 + 7771.377144833719 * T);
    const double l = 2.355555636854262 + 8328.691424759154 * T;
    const double F = 1.6279051579829402 + 8433.46615806092 * T;
    const double lambdaMoon = 3.8103408236230014 + 8399.709111633994 * T +
                              0.10975981221381388 * std::sin(l) +
                              0.022235965909305797 * std::sin(D2 - l) +
                              0.011489746811973948 * std::sin(D2) +
                              0.003728337441525247 * std::sin(2.0 * l) -
                              0.0032317563627478198 * std::sin(M) -
                              0.001995469840390157 * std::sin(2.0 * F);
    const double betaMoon = 0.08950261334395666 * std::sin(F) +
                            0.004897428787681129 * std::sin(F + l) +
                            0.004846657159740614 * std::sin(l - F) +
                            0.003023556036277417 * std::sin(D2 - F);
    // Metres. With l and D2 both 0 every cosine is 1 and the distance is 356870201 m, the least
    // this series can give.
    const double rMoon = 385000560.0 - 20905355.0 * std::cos(l) - 3699111.0 * std::cos(D2 - l) -
                         2955968.0 * std::cos(D2) - 569925.0 * std::cos(2.0 * l);

    g_cache.moon[0] = rMoon * std::cos(betaMoon) * std::cos(lambdaMoon);
    g_cache.moon[1] = rMoon * std::cos(betaMoon) * std::sin(lambdaMoon);
    g_cache.moon[2] = rMoon * std::sin(betaMoon);
    g_cache.moonDistance = rMoon;
    g_cache.sun[0] = rSun * std::cos(lambdaSun);
    g_cache.sun[1] = rSun * std::sin(lambdaSun);
    g_cache.sun[2] = 0.0;
    g_cache.sunDistance = rSun;
    ++g_cache.evaluations;
}

const SunMoonCache& SunMoonPositionsCache()
{
    return g_cache;
}

int StateAccelerations(double jd, const double position[3], double acceleration[3])
{
    return StateAccelerationsWith(jd, position, acceleration, ThirdBodyTerms());
}

int StateAccelerationsWith(double jd, const double position[3], double acceleration[3],
                           const ThirdBodyTerms& bodies)
{
    const double r2 = position[0] * position[0] + position[1] * position[1] + position[2] * position[2];
    const double r = std::sqrt(r2);
    // The cube of r turns the position vector into a pull of mu / r^2 towards the centre, about
    // 9.8 m/s^2 at one earth radius. A zero position is not caught here.
    const double f = -kMuEarth / (r2 * r);
    for (int k = 0; k < 3; ++k)
        acceleration[k] = f * position[k];

    if (!bodies.sun && !bodies.moon)
        return 0;
    // An exact comparison is enough: the two middle Runge-Kutta stages use the same date, and a
    // step's last stage has the date on which the next step begins. The series therefore run about
    // twice per step instead of four times.
    if (jd != g_cache.jd)
    {
        SunMoonPositions(jd);
        g_cache.jd = jd;
    }
    if (bodies.sun)
        AddBody(position, g_cache.sun, g_cache.sunDistance, kMuSun, acceleration);
    if (bodies.moon)
        AddBody(position, g_cache.moon, g_cache.moonDistance, kMuMoon, acceleration);
    return 0;
}

int StateVectorInit(const TLEElements& elements, StateVectorState& state)
{
    const double x = elements.inclination, y = elements.node, z = elements.eccentricity;
    const double vx = elements.argPerigee, vy = elements.meanAnomaly, vz = elements.meanMotion;
    // For type 'H' sets ParseTLE stores the position in metres and the velocity in m/s in these
    // orbital-element fields. The rotation about the x axis leaves x and vx unchanged.
    const double s[6] = {x, y * kCosEps + z * kSinEps, -y * kSinEps + z * kCosEps,
                         vx, vy * kCosEps + vz * kSinEps, -vy * kSinEps + vz * kCosEps};
    // departure: a state that is not finite, or has no position or no velocity, cannot
    // be integrated; it is refused here rather than producing not-a-number samples.
    if (!Finite6(s) || Radius(s) == 0.0 || (s[3] == 0.0 && s[4] == 0.0 && s[5] == 0.0))
        return -2;
    for (int k = 0; k < 6; ++k)
    {
        state.epochState[k] = s[k];
        state.state[k] = s[k];
    }
    state.time = 0.0;
    return 0;
}

int IntegrateState(double t, const TLEElements& elements, StateVectorState& state,
                   double position[3], double velocity[3])
{
    return IntegrateStateWith(t, elements, state, position, velocity, ThirdBodyTerms());
}

int IntegrateStateWith(double t, const TLEElements& elements, StateVectorState& state,
                       double position[3], double velocity[3], const ThirdBodyTerms& bodies)
{
    // Cleared before the first return, so every failure code comes with zero outputs.
    Zero(position, velocity);
    if (!std::isfinite(t))
        return -6;

    // departure: the integration continues from the last sample instead of starting again
    // from the epoch for every sample (which made a run's cost grow with its square);
    // it restarts from the epoch only when t lies nearer to the epoch.
    if (!(std::fabs(t - state.time) <= std::fabs(t)))
    {
        // With the carried state at 100 minutes, t = 60 integrates 40 minutes backwards, while t =
        // 40 starts again from the epoch, which is nearer.
        for (int k = 0; k < 6; ++k)
            state.state[k] = state.epochState[k];
        state.time = 0.0;
    }

    double* s = state.state;
    double left = (t - state.time) / 1440.0; // days
    double date = elements.epoch + state.time / 1440.0;
    // The exact test against zero ends the loop because the last step is left itself, so the
    // subtraction gives exactly 0. A t equal to the carried time skips the loop.
    while (left != 0.0)
    {
        // A failed integration leaves the carried state at the epoch.
        const int code = !Finite6(s) ? -6 : Radius(s) < kStateVectorEarthRadius ? -4 : 0;
        if (code != 0)
        {
            for (int k = 0; k < 6; ++k)
                state.state[k] = state.epochState[k];
            state.time = 0.0;
            return code;
        }

        double a1[3];
        // a1 serves twice: it sets the step length and is the first Runge-Kutta stage.
        StateAccelerationsWith(date, s, a1, bodies);
        // Step length in days, at most one. The largest acceleration component decides: 8 m/s^2
        // gives 0.001 / 8 = 0.000125 days, or 10.8 seconds.
        double h = 1.0;
        for (int k = 0; k < 3; ++k)
        {
            const double ak = std::fabs(a1[k]);
            if (ak > 0.0 && 0.001 / ak < h)
                h = 0.001 / ak;
        }
        // The floor of 0.864 seconds applies once a component exceeds 100 m/s^2 and keeps the
        // number of steps bounded.
        if (h < 1e-5)
            h = 1e-5;
        double step;
        if (left > h)
            step = h;
        else if (left < -h)
            step = -h;
        else
            step = left;

        const double dt = step * 86400.0;
        const double r1[3] = {s[0], s[1], s[2]};
        const double v1[3] = {s[3], s[4], s[5]};
        double r2[3], v2[3], a2[3], r3[3], v3[3], a3[3], r4[3], v4[3], a4[3];
        for (int k = 0; k < 3; ++k)
        {
            r2[k] = r1[k] + 0.5 * dt * v1[k];
            v2[k] = v1[k] + 0.5 * dt * a1[k];
        }
        StateAccelerationsWith(date + 0.5 * step, r2, a2, bodies);
        for (int k = 0; k < 3; ++k)
        {
            r3[k] = r1[k] + 0.5 * dt * v2[k];
            v3[k] = v1[k] + 0.5 * dt * a2[k];
        }
        StateAccelerationsWith(date + 0.5 * step, r3, a3, bodies);
        for (int k = 0; k < 3; ++k)
        {
            r4[k] = r1[k] + dt * v3[k];
            v4[k] = v1[k] + dt * a3[k];
        }
        StateAccelerationsWith(date + step, r4, a4, bodies);
        for (int k = 0; k < 3; ++k)
        {
            // Weighted mean of the four stages, 1-2-2-1 over 6. s is the carried state itself, so
            // the next call continues from here.
            s[k] = r1[k] + dt / 6.0 * (v1[k] + 2.0 * v2[k] + 2.0 * v3[k] + v4[k]);
            s[k + 3] = v1[k] + dt / 6.0 * (a1[k] + 2.0 * a2[k] + 2.0 * a3[k] + a4[k]);
        }

        left -= step;
        date += step;
    }
    // Takes t itself, not a sum of steps, so rounding does not build up over many samples.
    state.time = t;

    if (!Finite6(s))
        return -6;
    if (Radius(s) < kStateVectorEarthRadius)
        return -4;

    position[0] = s[0] / 1000.0;
    // Inverse of the rotation in StateVectorInit: the sine terms change sign.
    position[1] = (s[1] * kCosEps - s[2] * kSinEps) / 1000.0;
    position[2] = (s[1] * kSinEps + s[2] * kCosEps) / 1000.0;
    if (velocity)
    {
        // From m/s to km/min, 60 / 1000: 7500 m/s becomes 450 km/min.
        velocity[0] = s[3] * 0.06;
        velocity[1] = (s[4] * kCosEps - s[5] * kSinEps) * 0.06;
        velocity[2] = (s[4] * kSinEps + s[5] * kCosEps) * 0.06;
    }
    return 0;
}
