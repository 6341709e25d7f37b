// Numerical propagation of Cartesian state-vector element sets (ephemeris type 'H'):
// fourth-order Runge-Kutta on the earth's central gravity plus the point-mass pull of the
// sun and the moon (short analytic series). Units: metres, m/s inside; km and km/min out.
// Frame: integration in the ecliptic of date, input and output in the equatorial frame.
#pragma once

#include "Common/TLEElements.h"

// Position of the earth's centre relative to the sun and moon, in the ecliptic frame.
// One cache for the whole program (GUI thread only, no lock).
struct SunMoonCache
{
    double jd = 0.0;        // Julian date of the last evaluation (0: none yet)
    double moon[3] = {};    // moon's position, metres
    double moonDistance = 0;
    double sun[3] = {};     // sun's position, metres
    double sunDistance = 0;
    long evaluations = 0;   // how often the series were evaluated (for tests)
};

// Which third bodies pull on the satellite; the program always uses both, tests switch
// them off to compare against the two-body solution.
struct ThirdBodyTerms
{
    bool sun = true;
    bool moon = true;
};

// Set-up and carried position of one integration run. The integrator moves forward
// from its last time, so a run of many samples costs one short integration per sample.
struct StateVectorState
{
    double epochState[6] = {}; // x, y, z (m), vx, vy, vz (m/s) at the epoch, ecliptic frame
    double state[6] = {};      // the same at `time`
    double time = 0.0;         // minutes since epoch of `state`
};

// Earth radius of the orbit models in metres; a state below it is refused.
constexpr double kStateVectorEarthRadius = 6378135.0;

// Fills the cache with the moon's and the sun's positions for a Julian date.
void SunMoonPositions(double jd);

// The cache as it stands.
const SunMoonCache& SunMoonPositionsCache();

// Acceleration (m/s^2, ecliptic) at a position (m, ecliptic) and Julian date: central
// gravity plus sun and moon. Returns 0.
int StateAccelerations(double jd, const double position[3], double acceleration[3]);

// The same with a choice of third-body terms.
int StateAccelerationsWith(double jd, const double position[3], double acceleration[3],
                           const ThirdBodyTerms& bodies);

// Rotates the element set's state into the ecliptic frame. Returns 0, or -2 when the
// state is zero or not finite (the set cannot be propagated).
int StateVectorInit(const TLEElements& elements, StateVectorState& state);

// Position (km) and velocity (km/min), equatorial frame, at t minutes since the epoch.
// Returns 0; -4 when the position comes below one earth radius (outputs zero);
// -6 when t or the integrated state is not finite (outputs zero).
int IntegrateState(double t, const TLEElements& elements, StateVectorState& state,
                   double position[3], double velocity[3]);

// The same with a choice of third-body terms.
int IntegrateStateWith(double t, const TLEElements& elements, StateVectorState& state,
                       double position[3], double velocity[3], const ThirdBodyTerms& bodies);
