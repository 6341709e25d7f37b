// Near-earth orbit models SGP and SGP4 of Spacetrack Report No. 3 (Hoots and
// Roehrich, 1980), WGS-72 constants, and the set-up and final steps that SDP4
// shares. Time in minutes since epoch, angles in radians; internally earth
// radii and minutes; output position in km, velocity in km per minute, in the
// models' true-equator mean-equinox frame.
//
// Every function works on plain records, allocates nothing, never logs and
// returns one of the OrbitCode values.
#pragma once

#include "Common/TLEElements.h"

// WGS-72 constants of the report, shared by every model.
namespace Wgs72
{
constexpr double XKE = 0.07436691613317341;   // sqrt(GM), earth radii^1.5 per minute
constexpr double XKMPER = 6378.135;           // km per earth radius
constexpr double AE = 1.0;                    // distance unit, earth radii
constexpr double CK2 = 5.41308e-4;            // J2 / 2
constexpr double J2 = 1.082616e-3;            // 2 CK2
constexpr double CK4 = 6.2098875e-7;          // -3/8 J4
constexpr double A3OVK2 = 0.004690139440023056; // -J3 / CK2
constexpr double S = 1.0122292801892716;      // density parameter, 1 + 78 km, earth radii
constexpr double QOMS2T = 1.8802791590152705e-9; // ((120 - 78) km / XKMPER)^4
} // namespace Wgs72

// Result codes of every orbit model.
namespace OrbitCode
{
constexpr int Ok = 0;
constexpr int NearlyParabolic = -1;    // axN^2 + ayN^2 > 0.999999
constexpr int NegativeMajorAxis = -2;  // also SGP's negative mean-motion rate
constexpr int WithinEarth = -3;        // has a text, never raised
constexpr int PerigeeInEarth = -4;     // warning: the result is computed
constexpr int NegativeMeanMotion = -5; // deep-space mean motion below zero
constexpr int KeplerFailed = -6;       // Kepler's equation not solved
constexpr int NearlyRetrograde = -7;   // SGP8/SDP8: inclination too near 180 degrees
} // namespace OrbitCode

// Filled by RecoverMeanMotion; every model's set-up starts from it.
struct MeanMotionRecord
{
    double cosio;  // cos i0
    double theta2; // cos^2 i0
    double eosq;   // e0^2
    double betao2; // 1 - e0^2
    double betao;  // sqrt(1 - e0^2)
    double aodp;   // Brouwer semi-major axis a0'', earth radii
    double xnodp;  // Brouwer mean motion n0'', rad/min
};

// SGP state, filled by SgpInit.
struct SgpState
{
    double sinio;  // sin i0
    double cosio;  // cos i0
    double ao;     // semi-major axis a0 (SGP's own recovery), earth radii
    double qo;     // perigee distance a0 (1 - e0), earth radii
    double xlo;    // mean longitude at epoch M0 + w0 + node0, rad
    double d1o;    // CK2/2 sin^2 i0
    double d2o;    // CK2/4 (7 cos^2 i0 - 1)
    double d3o;    // 1.5 CK2 cos i0
    double d4o;    // 1.5 CK2 cos i0 sin i0
    double omgdt;  // secular rate of the argument of perigee, rad/min
    double xnodot; // secular rate of the node, rad/min
    double c5;     // A3OVK2/8 sin i0 (3 + 5 cos i0) / (1 + cos i0)
    double c6;     // A3OVK2/4 sin i0
};

// SGP4 state. Sgp4CommonInit fills the part that SDP4 shares (mm to t2cof);
// Sgp4Init adds the rest. SDP4 extends it by composition: its own record
// holds an Sgp4State and the deep-space terms.
struct Sgp4State
{
    MeanMotionRecord mm;
    double sinio;  // sin i0
    double x3thm1; // 3 cos^2 i0 - 1
    double x1mth2; // 1 - cos^2 i0
    double x7thm1; // 7 cos^2 i0 - 1
    double s4;     // density parameter s, earth radii (lowered for low perigees)
    double qoms24; // (q0 - s)^4
    double tsi;    // xi = 1 / (a0'' - s)
    double eta;    // a0'' e0 xi
    double c1;     // BSTAR C2
    double c2;     // intermediate
    double c4;     // without BSTAR, which enters at each step
    double xmdot;  // secular rate of the mean anomaly, rad/min
    double omgdot; // secular rate of the argument of perigee, rad/min
    double xnodot; // secular rate of the node, rad/min
    double xnodcf; // node drag coefficient, 3.5 beta0^2 node-rate C1
    double t2cof;  // t^2 coefficient, 1.5 C1
    // Sgp4Init only:
    bool isimp;    // simple drag: perigee below 220 km
    double c3;
    double c5;
    double d2, d3, d4;
    double t3cof, t4cof, t5cof;
    double omgcof; // argument-of-perigee drag coefficient
    double xmcof;  // mean-anomaly drag coefficient
    double delmo;  // (1 + eta cos M0)^3
    double sinmo;  // sin M0
};

// An angle in radians reduced to [0, 2 pi) (the report's FMOD2P); every
// model reduces with it.
double Fmod2p(double x);

// Brouwer mean motion and semi-major axis from the element set's Kozai mean
// motion. Fills mm; returns n0'' (rad/min).
double RecoverMeanMotion(const TLEElements& elements, MeanMotionRecord& mm);

// The set-up shared by SGP4 and SDP4.
void Sgp4CommonInit(const TLEElements& elements, Sgp4State& state);

// Sgp4CommonInit followed by the SGP4-only coefficients.
void Sgp4Init(const TLEElements& elements, Sgp4State& state);

// Last step of SGP4 and SDP4: long-period terms, Kepler's equation,
// short-period terms, position (km) and velocity (km/min). node, a (earth
// radii), e, the inclination with its cosine and sine (SDP4 passes its
// perturbed values), argument of perigee and mean longitude L = M + w + node.
// position: 3 doubles; velocity: 3 doubles or null. Returns Ok,
// PerigeeInEarth, or NearlyParabolic / NegativeMajorAxis / KeplerFailed with
// zero outputs.
int Sgp4Final(double node, double a, double e, double cosi, double sini, double incl,
              double argPerigee, double meanLongitude, double* position, double* velocity);

// One SGP4 step at time t (minutes since epoch).
int Sgp4Propagate(double t, const TLEElements& elements, const Sgp4State& state,
                  double* position, double* velocity);

// The SGP set-up.
void SgpInit(const TLEElements& elements, SgpState& state);

// One SGP step at time t (minutes since epoch).
int SgpPropagate(double t, const TLEElements& elements, const SgpState& state,
                 double* position, double* velocity);
