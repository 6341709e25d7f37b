// SGP8 and SDP8 orbit models of Spacetrack Report No. 3 (Hoots and Roehrich, 1980,
// sections 8 and 11), WGS-72 constants. Time in minutes since epoch, angles in radians,
// earth radii inside; output km and km/min in the models' true-equator mean-equinox frame.
#pragma once

#include "Common/DeepSpace.h"
#include "Common/OrbitModels.h"
#include "Common/TLEElements.h"

struct Sgp8State
{
    MeanMotionRecord mm;
    double sinio;  // sin i0
    double sinio2; // sin(i0 / 2)
    double cosio2; // cos(i0 / 2)
    double tthmun; // 3 cos^2 i0 - 1
    double unm5th; // 1 - 5 cos^2 i0
    double unmth2; // 1 - cos^2 i0
    double sing;   // sin w0
    double cosg;   // cos w0
    // Secular rates (rad/min) and the coefficients by which z7 moves M, w and the node.
    double xlldot, omgdt, xnodot;
    double xmdt1, xgdt1, xhdt1;
    // Drag: dn/dt (rad/min^2), (dn/dt) / n0'', de/dt (per minute).
    double xndt, xndtn, edot;
    bool isimp;    // simple drag: linear in n and e, quadratic in M
    // Fitted exponential drag model (isimp false).
    double gamma, pp, qq, xnd, ed, ovgpp;
    DeepSpaceState deep; // SDP8 only
};

// J2/J4 secular rates, sin w0 and cos w0, and the z7 coefficients, from the recovered
// mean motion record.
void SecularRates(const TLEElements& elements, const MeanMotionRecord& mm, Sgp8State& state);

// The set-up's choice of drag model: simple drag when |dn/dt / n0''| in a day is at
// most 0.00216, else the fitted exponential model.
bool Sgp8SimpleDrag(double relativeRatePerDay);

// The first derivatives that SGP8's drag fit starts from, for the elements with the
// mean motion record given in place of the recovered one: dn/dt (rad/min^2), de/dt of
// the fitted model (per minute) and the first-order rate of the argument of perigee
// (rad/min) with which the fit moves w.
struct Sgp8DragRates
{
    double ndot, edot, omegaDot;
};
Sgp8DragRates Sgp8FirstDerivatives(const TLEElements& elements, const MeanMotionRecord& mm);

void Sgp8Init(Sgp8State& state, const TLEElements& elements);
void Sdp8Init(Sgp8State& state, const TLEElements& elements);

// One step at time t. position: 3 doubles (km); velocity: 3 doubles (km/min) or null.
// Returns 0; -4 when the perigee (1 - e) a of the step lies inside the earth (computed);
// -2 (mean motion zero or below), -6 (a result not finite) or -7 (inclination too near
// 180 degrees for the orientation) with zero outputs.
int Sgp8Propagate(double t, const TLEElements& elements, const Sgp8State& state,
                  double* position, double* velocity);
// SDP8 carries the resonance integrator in the state from one step to the next.
int Sdp8Propagate(double t, const TLEElements& elements, Sgp8State& state, double* position,
                  double* velocity);
