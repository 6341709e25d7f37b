// Deep-space terms of Spacetrack Report No. 3 (Hoots and Roehrich, 1980, the DEEP
// routine): lunar-solar secular and periodic terms and the integrated resonance of
// 12-hour and synchronous orbits, and the SDP4 model built on them. Time in minutes
// since epoch, angles in radians, distances in earth radii; output km and km/min in the
// models' true-equator mean-equinox frame.
#pragma once

#include "Common/OrbitModels.h"
#include "Common/TLEElements.h"

enum class Resonance
{
    None,
    HalfDay,    // 12-hour orbits of eccentricity 0.5 or more
    Synchronous // 24-hour orbits
};

// What the deep-space set-up takes from the model's own set-up (SDP4's or SDP8's).
struct DeepSpaceInputs
{
    double eosq;   // e0^2
    double sinio;  // sin i0
    double cosio;  // cos i0
    double betao;  // sqrt(1 - e0^2)
    double aodp;   // Brouwer semi-major axis, earth radii
    double theta2; // cos^2 i0
    double sinomo; // sin w0
    double cosomo; // cos w0
    double betao2; // 1 - e0^2
    double xmdot;  // secular rate of the mean anomaly, rad/min
    double omgdot; // secular rate of the argument of perigee, rad/min
    double xnodot; // secular rate of the node, rad/min
    double xnodp;  // Brouwer mean motion, rad/min
};

struct DeepSpaceState
{
    DeepSpaceInputs in;

    double thgr;    // Greenwich sidereal angle at epoch, rad
    double omegaq;  // argument of perigee at epoch, rad
    double zmos;    // sun's mean anomaly at epoch, rad
    double zmol;    // moon's mean anomaly at epoch, rad
    // Lunar-solar secular rates (rad/min, and per minute for e).
    double sse, ssi, ssl, ssg, ssh;
    // Solar periodic coefficients.
    double se2, se3, si2, si3, sl2, sl3, sl4, sgh2, sgh3, sgh4, sh2, sh3;
    // Lunar periodic coefficients.
    double ee2, e3, xi2, xi3, xl2, xl3, xl4, xgh2, xgh3, xgh4, xh2, xh3;
    bool lyddane;   // low (or near-180-degree) inclination: node periodics in atan2 form

    Resonance resonance;
    double del1, del2, del3;               // synchronous coefficients
    double d2201, d2211, d3210, d3222, d4410, d4422, d5220, d5232, d5421, d5433;
    double xlamo;   // mean longitude of the resonance at epoch, rad
    double xfact;   // rate offset of the mean longitude, rad/min
    double atime;   // integrator time, minutes
    double xni;     // integrated mean motion at atime, rad/min
    double xli;     // integrated mean longitude at atime, rad

    double savtsn;  // time of the last periodic evaluation (1e20 at set-up)
    double pe, pinc, pl, pgh, ph; // periodic values computed then
    long periodicEvaluations;     // how often they were computed (for tests)

    // Working elements of one step: time, then mean anomaly, argument of perigee, node,
    // eccentricity, inclination and mean motion, updated in place.
    double t;
    double xll, omgasm, xnodes, em, xinc, xn;
};

// Set-up; `state.in` must be filled first.
void DeepSpaceInit(const TLEElements& elements, DeepSpaceState& state);

// Adds the deep-space secular terms to the working elements at `state.t` (which the
// caller has set with the secularly updated M, w, node, e, i and n) and, for a resonant
// orbit, integrates the resonance to t.
void DeepSpaceSecular(const TLEElements& elements, DeepSpaceState& state);

// Adds the lunar-solar periodics to e, i, w, node and M.
void DeepSpacePeriodics(const TLEElements& elements, DeepSpaceState& state);

// A negative perturbed inclination i becomes -i with the node turned by 180 degrees
// and the argument of perigee by -180 degrees (the same orbit); called after the
// periodics, as the 2006 revision of SDP4 does.
void DeepSpaceTurnNegativeInclination(DeepSpaceState& state);

// The resonance derivatives of the mean motion at the integrator's current state:
// dn/dt and d2n/dt2 divided by the rate of the mean longitude.
void DeepSpaceResonance(const DeepSpaceState& state, double& ndot, double& nddot);

struct Sdp4State
{
    Sgp4State sgp4;
    DeepSpaceState deep;
};

// SDP4 set-up: the SGP4 common set-up, then the deep-space set-up.
void Sdp4Init(const TLEElements& elements, Sdp4State& state);

// One SDP4 step at time t. The integrator position carries over from one call to the
// next, so the steps of a run must be made in order on the same state.
// position: 3 doubles (km); velocity: 3 doubles (km/min) or null.
// Returns 0; -4 (perigee inside the earth, computed); -1, -2, -5 (mean motion zero or
// below), -6 (Kepler's equation not solved or a result not finite) with zero outputs.
int Sdp4Propagate(double t, const TLEElements& elements, Sdp4State& state, double* position,
                  double* velocity);
