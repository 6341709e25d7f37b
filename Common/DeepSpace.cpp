// Deep-space terms and SDP4 of Spacetrack Report No. 3 (sections 6 and 10, DEEP with
// its DPINIT, DPSEC and DPPER entries). Minutes, radians, earth radii; output km and
// km/min in the models' true-equator mean-equinox frame.
#include "Common/DeepSpace.h"

#include "Common/MathHelpers.h"

#include <cmath>

namespace
{

// Carries a satellite orbit from its epoch to a time t in minutes, adding lunar and solar pulls
// and resonance with the earth's rotation. Sdp4Init runs first: it copies the common SGP4
// quantities into DeepSpaceState::in, from which DeepSpaceInit derives rates, periodic
// coefficients and the resonance class. Sdp4Propagate then resets the working elements in the
// state, passes them through the secular, periodic and inclination steps in that order, and gives
// the result to Sgp4Final. The state also keeps the resonance integrator's position and the last
// periodic corrections between calls, so it belongs to one element set and is written by every
// propagation.
constexpr double ZNS = 1.19459e-5;
constexpr double C1SS = 2.9864797e-6;
constexpr double ZES = 0.01675;
constexpr double ZNL = 1.5835218e-4;
constexpr double C1L = 4.7968065e-7;
constexpr double ZEL = 0.0549;
constexpr double ZCOSIS = 0.91744867;
constexpr double ZSINIS = 0.39785416;
constexpr double ZSINGS = -0.98088458;
constexpr double ZCOSGS = 0.1945905;
constexpr double Q22 = 1.7891679e-6;
constexpr double Q31 = 2.1460748e-6;
constexpr double Q33 = 2.2123015e-7;
constexpr double ROOT22 = 1.7891679e-6;
constexpr double ROOT32 = 3.7393792e-7;
constexpr double ROOT44 = 7.3636953e-9;
constexpr double ROOT52 = 1.1428639e-7;
constexpr double ROOT54 = 2.1765803e-9;
constexpr double G22 = 5.7686396;
constexpr double G32 = 0.95240898;
constexpr double G44 = 1.8014998;
constexpr double G52 = 1.0508330;
constexpr double G54 = 4.4108898;
constexpr double FASX2 = 0.13130908;
constexpr double FASX4 = 2.8843198;
constexpr double FASX6 = 0.37448087;
constexpr double THDT = 0.0043752690880113; // earth rotation, rad/min
constexpr double kStep = 720.0;             // resonance integration step, minutes
constexpr double kThreeDegrees = 0.05235987755982988;

// One set of lunar or solar coefficients from the report's common block of DPINIT.
struct Coefficients
{
    // Secular rates: they carry the factor zn and are multiplied by the elapsed time in
    // DeepSpaceSecular.
    double se, si, sl, sgh, sh;
    // Periodic amplitudes: the suffix tells the factor that DeepSpacePeriodics applies, 2 for f2,
    // 3 for f3 and 4 for sin zf.
    double ee2, e3, xi2, xi3, xl2, xl3, xl4, xgh2, xgh3, xgh4, xh2, xh3;
};

// Runs once for the sun and once for the moon with the same orbit; only the orientation angles,
// cc, zn and ze differ. It divides by in.xnodp and in.betao, so the mean motion must not be zero
// and the eccentricity must be below 1.
Coefficients BodyTerms(const DeepSpaceInputs& in, double eq, double zcosg, double zsing,
                       double zcosi, double zsini, double zcosh, double zsinh, double cc,
                       double zn, double ze)
{
    const double cosiq = in.cosio, siniq = in.sinio, eqsq = in.eosq;
    const double a1 = zcosg * zcosh + zsing * zcosi * zsinh;
    const double a3 = -zsing * zcosh + zcosg * zcosi * zsinh;
    const double a7 = -zcosg * zsinh + zsing * zcosi * zcosh;
    const double a8 = zsing * zsini;
    const double a9 = zsing * zsinh + zcosg * zcosi * zcosh;
    const double a10 = zcosg * zsini;
    const double a2 = cosiq * a7 + siniq * a8;
    const double a4 = cosiq * a9 + siniq * a10;
    const double a5 = -siniq * a7 + cosiq * a8;
    const double a6 = -siniq * a9 + cosiq * a10;
    // x1 to x8 turn the a terms by the argument of perigee; the z terms below are quadratic in
    // these two sets.
    const double x1 = a1 * in.cosomo + a2 * in.sinomo;
    const double x2 = a3 * in.cosomo + a4 * in.sinomo;
    const double x3 = -a1 * in.sinomo + a2 * in.cosomo;
    const double x4 = -a3 * in.sinomo + a4 * in.cosomo;
    const double x5 = a5 * in.sinomo;
    const double x6 = a6 * in.sinomo;
    const double x7 = a5 * in.cosomo;
    const double x8 = a6 * in.cosomo;
    const double z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
    const double z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
    const double z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
    double z1 = 3.0 * (a1 * a1 + a2 * a2) + z31 * eqsq;
    double z2 = 6.0 * (a1 * a3 + a2 * a4) + z32 * eqsq;
    double z3 = 3.0 * (a3 * a3 + a4 * a4) + z33 * eqsq;
    const double z11 = -6.0 * a1 * a5 + eqsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
    const double z12 = -6.0 * (a1 * a6 + a3 * a5) +
                       eqsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
    const double z13 = -6.0 * a3 * a6 + eqsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
    const double z21 = 6.0 * a2 * a5 + eqsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
    const double z22 = 6.0 * (a4 * a5 + a2 * a6) +
                       eqsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
    const double z23 = 6.0 * a4 * a6 + eqsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
    // The doubling must come after the first z1 to z3 are complete, since it works on the sums
    // that already hold the eccentricity part. z31 to z33 are used twice, once with eqsq and once
    // with betao2.
    z1 = z1 + z1 + in.betao2 * z31;
    z2 = z2 + z2 + in.betao2 * z32;
    z3 = z3 + z3 + in.betao2 * z33;
    // s1 carries the eccentricity as a factor, so for a circular orbit se, ee2 and e3 vanish.
    const double s3 = cc / in.xnodp;
    const double s2 = -0.5 * s3 / in.betao;
    const double s4 = s3 * in.betao;
    const double s1 = -15.0 * eq * s4;
    const double s5 = x1 * x3 + x2 * x4;
    const double s6 = x2 * x3 + x1 * x4;
    const double s7 = x2 * x4 - x1 * x3;

    Coefficients c;
    c.se = s1 * zn * s5;
    c.si = s2 * zn * (z11 + z13);
    c.sl = -zn * s3 * (z1 + z3 - 14.0 - 6.0 * eqsq);
    c.sgh = s4 * zn * (z31 + z33 - 6.0);
    c.sh = -zn * s2 * (z21 + z23);
    c.ee2 = 2.0 * s1 * s6;
    c.e3 = 2.0 * s1 * s7;
    c.xi2 = 2.0 * s2 * z12;
    c.xi3 = 2.0 * s2 * (z13 - z11);
    c.xl2 = -2.0 * s3 * z2;
    c.xl3 = -2.0 * s3 * (z3 - z1);
    c.xl4 = -2.0 * s3 * (-21.0 - 9.0 * eqsq) * ze;
    c.xgh2 = 2.0 * s4 * z32;
    c.xgh3 = 2.0 * s4 * (z33 - z31);
    c.xgh4 = -18.0 * s4 * ze;
    c.xh2 = -2.0 * s2 * z22;
    c.xh3 = -2.0 * s2 * (z23 - z21);
    return c;
}

// Reads three components. A null pointer counts as finite because the velocity output is optional
// in Sdp4Propagate.
bool AllFinite(const double* v)
{
    return v == nullptr || (std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]));
}

} // namespace

// Needs s.in filled beforehand. It sets the derived values, the integrator and the periodic cache
// anew, so a state may be initialised again for another orbit without keeping anything of the
// former one.
void DeepSpaceInit(const TLEElements& elements, DeepSpaceState& s)
{
    const DeepSpaceInputs& in = s.in;
    const double jd = elements.epoch;
    const double eq = elements.eccentricity;
    const double xnq = in.xnodp;
    const double aqnv = 1.0 / in.aodp;

    // Sidereal angle at epoch.
    const double w = std::fmod(jd + 0.5, 1.0);
    // w is the fraction of the day since midnight and tc the centuries to that midnight, since
    // Julian days begin at noon. For jd = 2451545.0, w is 0.5 and tc is -0.5 / 36525; the
    // polynomial gives about 0.27769 turns, w adds 0.50137, and g = 0.77906 turns makes thgr about
    // 4.895 rad.
    const double tc = (jd - w - 2451545.0) / 36525.0;
    double g = std::fmod((24110.54841 + tc * (8640184.812866 + tc * (0.093104 - tc * 6.2e-6))) /
                                 86400.0 +
                             w * 1.00273790934,
                         1.0);
    // fmod keeps the sign of its argument, so epochs with a negative sum need one turn added to
    // bring g into 0..1.
    if (g < 0.0)
        g += 1.0;
    s.thgr = kTwoPiDouble * g;
    s.omegaq = elements.argPerigee;

    // Lunar node, inclination and argument, and the mean anomalies at epoch.
    const double day = jd - 2415020.0;
    const double xnodce = 4.5236020 - 9.2422029e-4 * day;
    const double stem = std::sin(xnodce);
    const double ctem = std::cos(xnodce);
    const double zcosil = 0.91375164 - 0.03568096 * ctem;
    // zcosil stays between about 0.878 and 0.949, so zsinil is at least about 0.314 and the
    // divisions by it are defined. That also holds zsinhl below about 0.286 in size, which keeps
    // the next root real.
    const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
    const double zsinhl = 0.089683511 * stem / zsinil;
    const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
    const double gam = 5.8351514 + 0.0019443680 * day;
    s.zmol = Fmod2p(0.228027132 * day - 1.1151842);
    double zx = 0.39785416 * stem / zsinil;
    const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
    zx = std::atan2(zx, zy);
    zx = gam + zx - xnodce;
    const double zcosgl = std::cos(zx);
    const double zsingl = std::sin(zx);
    s.zmos = Fmod2p(0.017201977 * day + 6.2565837);

    const double sinq = std::sin(elements.node);
    const double cosq = std::cos(elements.node);
    const Coefficients sun =
        BodyTerms(in, eq, ZCOSGS, ZSINGS, ZCOSIS, ZSINIS, cosq, sinq, C1SS, ZNS, ZES);
    // The moon's node is measured from the satellite's: the two sums are the cosine and sine of
    // the difference between elements.node and the lunar node angle, built without calling the
    // trigonometric functions again.
    const Coefficients moon =
        BodyTerms(in, eq, zcosgl, zsingl, zcosil, zsinil, zcoshl * cosq + zsinhl * sinq,
                  sinq * zcoshl - cosq * zsinhl, C1L, ZNL, ZEL);

    // departure: inclinations within 3 degrees of 180 lose the node term as those below
    // 3 degrees do; there sin i is tiny but not zero and the node rate would blow up.
    const double incl = elements.inclination;
    const bool noNodeTerm = incl < kThreeDegrees || incl > kPiDouble - kThreeDegrees;
    const double sunSh = noNodeTerm ? 0.0 : sun.sh;
    const double moonSh = noNodeTerm ? 0.0 : moon.sh;
    // At an inclination of exactly zero the numerator is already 0, and 0 / 0 would put NaN into
    // the node and perigee rates; the test gives 0 instead.
    const double sunShOverSin = in.sinio != 0.0 ? sunSh / in.sinio : 0.0;
    const double moonShOverSin = in.sinio != 0.0 ? moonSh / in.sinio : 0.0;

    s.sse = sun.se + moon.se;
    s.ssi = sun.si + moon.si;
    s.ssl = sun.sl + moon.sl;
    // The node's motion is taken out of the perigee rate, scaled by cos i, because perigee is
    // measured from the node. DeepSpacePeriodics does the same with ph.
    s.ssg = sun.sgh - in.cosio * sunShOverSin + moon.sgh - in.cosio * moonShOverSin;
    s.ssh = sunShOverSin + moonShOverSin;

    s.se2 = sun.ee2;
    s.se3 = sun.e3;
    s.si2 = sun.xi2;
    s.si3 = sun.xi3;
    s.sl2 = sun.xl2;
    s.sl3 = sun.xl3;
    s.sl4 = sun.xl4;
    s.sgh2 = sun.xgh2;
    s.sgh3 = sun.xgh3;
    s.sgh4 = sun.xgh4;
    s.sh2 = sun.xh2;
    s.sh3 = sun.xh3;
    s.ee2 = moon.ee2;
    s.e3 = moon.e3;
    s.xi2 = moon.xi2;
    s.xi3 = moon.xi3;
    s.xl2 = moon.xl2;
    s.xl3 = moon.xl3;
    s.xl4 = moon.xl4;
    s.xgh2 = moon.xgh2;
    s.xgh3 = moon.xgh3;
    s.xgh4 = moon.xgh4;
    s.xh2 = moon.xh2;
    s.xh3 = moon.xh3;

    // departure: the atan2 (Lyddane) form of the node periodics serves near 180 degrees
    // as well as near 0; the direct form divides by sin i.
    s.lyddane = !(std::fabs(in.sinio) >= std::sin(0.2));

    // So far from any ordinary t that the first DeepSpacePeriodics call computes the corrections
    // instead of using the zeros set below.
    s.savtsn = 1e20;
    s.pe = s.pinc = s.pl = s.pgh = s.ph = 0.0;
    s.periodicEvaluations = 0;

    s.resonance = Resonance::None;
    // Only the coefficients of the class chosen below are filled; the others stay 0, so nothing
    // from an earlier orbit in this state survives.
    s.del1 = s.del2 = s.del3 = 0.0;
    s.d2201 = s.d2211 = s.d3210 = s.d3222 = s.d4410 = s.d4422 = 0.0;
    s.d5220 = s.d5232 = s.d5421 = s.d5433 = 0.0;
    s.xlamo = s.xfact = 0.0;

    const double cosiq = in.cosio, siniq = in.sinio, cosq2 = in.theta2, eqsq = in.eosq;
    double bfact = 0.0;
    // In periods, 2 pi / xnq, this is between 1200 and 1800 minutes, the limits themselves
    // excluded. The second branch takes about 680 to 760.7 minutes, and only with an eccentricity
    // of at least 0.5; other orbits have no resonance.
    if (xnq > 0.003490658503988659 && xnq < 0.005235987755982988)
    {
        s.resonance = Resonance::Synchronous;
        const double g200 = 1.0 + eqsq * (-2.5 + 0.8125 * eqsq);
        const double g310 = 1.0 + 2.0 * eqsq;
        const double g300 = 1.0 + eqsq * (-6.0 + 6.60937 * eqsq);
        const double f220 = 0.75 * (1.0 + cosiq) * (1.0 + cosiq);
        const double f311 = 0.9375 * siniq * siniq * (1.0 + 3.0 * cosiq) - 0.75 * (1.0 + cosiq);
        double f330 = 1.0 + cosiq;
        f330 = 1.875 * f330 * f330 * f330;
        // d1 is the common factor of all three terms. del1 and del3 take one more power of aqnv
        // than del2, and the factors 2 and 3 match the multiples of the angle in
        // DeepSpaceResonance.
        const double d1 = 3.0 * xnq * xnq * aqnv * aqnv;
        s.del2 = 2.0 * d1 * f220 * g200 * Q22;
        s.del3 = 3.0 * d1 * f330 * g300 * Q33 * aqnv;
        s.del1 = d1 * f311 * g310 * Q31 * aqnv;
        s.xlamo = elements.meanAnomaly + elements.node + elements.argPerigee - s.thgr;
        bfact = in.xmdot + in.omgdot + in.xnodot - THDT + s.ssl + s.ssg + s.ssh;
    }
    else if (xnq >= 0.00826 && xnq <= 0.00924 && eq >= 0.5)
    {
        s.resonance = Resonance::HalfDay;
        const double eoc = eq * eqsq;
        const double g201 = -0.306 - (eq - 0.64) * 0.440;
        double g211, g310, g322, g410, g422, g520, g533, g521, g532;
        // The fits in eccentricity are piecewise, and their breaks differ: 0.65 for the first
        // group, 0.65 and 0.715 for g520, 0.7 for g533, g521 and g532. With eq = 0.68, g211 comes
        // from the second set, g520 from the quadratic and g533 from its first set.
        if (eq <= 0.65)
        {
            g211 = 3.616 - 13.247 * eq + 16.290 * eqsq;
            g310 = -19.302 + 117.390 * eq - 228.419 * eqsq + 156.591 * eoc;
            g322 = -18.9068 + 109.7927 * eq - 214.6334 * eqsq + 146.5816 * eoc;
            g410 = -41.122 + 242.694 * eq - 471.094 * eqsq + 313.953 * eoc;
            g422 = -146.407 + 841.880 * eq - 1629.014 * eqsq + 1083.435 * eoc;
            g520 = -532.114 + 3017.977 * eq - 5740.0 * eqsq + 3708.276 * eoc;
        }
        else
        {
            g211 = -72.099 + 331.819 * eq - 508.738 * eqsq + 266.724 * eoc;
            g310 = -346.844 + 1582.851 * eq - 2415.925 * eqsq + 1246.113 * eoc;
            g322 = -342.585 + 1554.908 * eq - 2366.899 * eqsq + 1215.972 * eoc;
            g410 = -1052.797 + 4758.686 * eq - 7193.992 * eqsq + 3651.957 * eoc;
            g422 = -3581.69 + 16178.11 * eq - 24462.77 * eqsq + 12422.52 * eoc;
            if (eq <= 0.715)
                g520 = 1464.74 - 4664.75 * eq + 3763.64 * eqsq;
            else
                g520 = -5149.66 + 29936.92 * eq - 54087.36 * eqsq + 31324.56 * eoc;
        }
        if (eq < 0.7)
        {
            g533 = -919.2277 + 4988.61 * eq - 9064.77 * eqsq + 5542.21 * eoc;
            g521 = -822.71072 + 4568.6173 * eq - 8491.4146 * eqsq + 5337.524 * eoc;
            g532 = -853.666 + 4690.25 * eq - 8624.77 * eqsq + 5341.4 * eoc;
        }
        else
        {
            g533 = -37995.78 + 161616.52 * eq - 229838.2 * eqsq + 109377.94 * eoc;
            g521 = -51752.104 + 218913.95 * eq - 309468.16 * eqsq + 146349.42 * eoc;
            g532 = -40023.88 + 170470.89 * eq - 242699.48 * eqsq + 115605.82 * eoc;
        }
        const double sini2 = siniq * siniq;
        const double f220 = 0.75 * (1.0 + 2.0 * cosiq + cosq2);
        const double f221 = 1.5 * sini2;
        const double f321 = 1.875 * siniq * (1.0 - 2.0 * cosiq - 3.0 * cosq2);
        const double f322 = -1.875 * siniq * (1.0 + 2.0 * cosiq - 3.0 * cosq2);
        const double f441 = 35.0 * sini2 * f220;
        const double f442 = 39.3750 * sini2 * sini2;
        const double f522 = 9.84375 * siniq *
                            (sini2 * (1.0 - 2.0 * cosiq - 5.0 * cosq2) +
                             0.33333333 * (-2.0 + 4.0 * cosiq + 6.0 * cosq2));
        const double f523 = siniq * (4.92187512 * sini2 * (-2.0 - 4.0 * cosiq + 10.0 * cosq2) +
                                     6.56250012 * (1.0 + 2.0 * cosiq - 3.0 * cosq2));
        const double f542 = 29.53125 * siniq *
                            (2.0 - 8.0 * cosiq + cosq2 * (-12.0 + 8.0 * cosiq + 10.0 * cosq2));
        const double f543 = 29.53125 * siniq *
                            (-2.0 - 8.0 * cosiq + cosq2 * (12.0 + 8.0 * cosiq - 10.0 * cosq2));
        const double xno2 = xnq * xnq;
        const double ainv2 = aqnv * aqnv;
        // temp1 gains one factor aqnv per group, so the order of these statements matters: the d22
        // terms carry aqnv squared, d32 the cube, d44 the fourth power, and d52 and d54 the fifth.
        // The factor 2 in the d44 and d54 groups belongs to the sines of twice the resonance
        // angle.
        double temp1 = 3.0 * xno2 * ainv2;
        double temp = temp1 * ROOT22;
        s.d2201 = temp * f220 * g201;
        s.d2211 = temp * f221 * g211;
        temp1 = temp1 * aqnv;
        temp = temp1 * ROOT32;
        s.d3210 = temp * f321 * g310;
        s.d3222 = temp * f322 * g322;
        temp1 = temp1 * aqnv;
        temp = 2.0 * temp1 * ROOT44;
        s.d4410 = temp * f441 * g410;
        s.d4422 = temp * f442 * g422;
        temp1 = temp1 * aqnv;
        temp = temp1 * ROOT52;
        s.d5220 = temp * f522 * g520;
        s.d5232 = temp * f523 * g532;
        temp = 2.0 * temp1 * ROOT54;
        s.d5421 = temp * f542 * g521;
        s.d5433 = temp * f543 * g533;
        // departure: twice the sidereal angle (as the report's code has it), so that the
        // mean anomaly M = lambda + 2 theta equals M0 at the epoch.
        s.xlamo = elements.meanAnomaly + 2.0 * elements.node - 2.0 * s.thgr;
        bfact = in.xmdot + 2.0 * in.xnodot - 2.0 * THDT + s.ssl + 2.0 * s.ssh;
    }
    // DeepSpaceSecular adds the current mean motion back to this. While xni still equals xnq, the
    // angle therefore advances at bfact, and later changes of xni enter directly.
    s.xfact = bfact - xnq;
    s.atime = 0.0;
    s.xni = xnq;
    s.xli = s.xlamo;
}

// Evaluates the mean motion's rate at the integrator's own point, s.xli and s.atime, not at the
// requested s.t. nddot comes back as the derivative with respect to the resonance angle; the
// caller has to multiply it by that angle's rate to get a derivative in time.
void DeepSpaceResonance(const DeepSpaceState& s, double& ndot, double& nddot)
{
    const double xli = s.xli;
    if (s.resonance == Resonance::Synchronous)
    {
        ndot = s.del1 * std::sin(xli - FASX2) + s.del2 * std::sin(2.0 * (xli - FASX4)) +
               s.del3 * std::sin(3.0 * (xli - FASX6));
        nddot = s.del1 * std::cos(xli - FASX2) + 2.0 * s.del2 * std::cos(2.0 * (xli - FASX4)) +
                3.0 * s.del3 * std::cos(3.0 * (xli - FASX6));
        return;
    }
    if (s.resonance == Resonance::None)
    {
        ndot = nddot = 0.0;
        return;
    }
    // The perigee is carried to atime with in.omgdot alone; the lunar and solar part of the
    // perigee rate is not included here.
    const double xomi = s.omegaq + s.in.omgdot * s.atime;
    const double x2omi = xomi + xomi;
    const double x2li = xli + xli;
    ndot = s.d2201 * std::sin(x2omi + xli - G22) + s.d2211 * std::sin(xli - G22) +
           s.d3210 * std::sin(xomi + xli - G32) + s.d3222 * std::sin(-xomi + xli - G32) +
           s.d4410 * std::sin(x2omi + x2li - G44) + s.d4422 * std::sin(x2li - G44) +
           s.d5220 * std::sin(xomi + xli - G52) + s.d5232 * std::sin(-xomi + xli - G52) +
           s.d5421 * std::sin(xomi + x2li - G54) + s.d5433 * std::sin(-xomi + x2li - G54);
    nddot = s.d2201 * std::cos(x2omi + xli - G22) + s.d2211 * std::cos(xli - G22) +
            s.d3210 * std::cos(xomi + xli - G32) + s.d3222 * std::cos(-xomi + xli - G32) +
            s.d5220 * std::cos(xomi + xli - G52) + s.d5232 * std::cos(-xomi + xli - G52) +
            2.0 * (s.d4410 * std::cos(x2omi + x2li - G44) + s.d4422 * std::cos(x2li - G44) +
                   s.d5421 * std::cos(xomi + x2li - G54) + s.d5433 * std::cos(-xomi + x2li - G54));
}

// Adds to the working elements that Sdp4Propagate has just set from the epoch, so a second call
// without that reset would apply the drift twice. For resonant orbits it also replaces xn and xll
// by the integrated values.
void DeepSpaceSecular(const TLEElements& elements, DeepSpaceState& s)
{
    const double t = s.t;
    s.xll += s.ssl * t;
    s.omgasm += s.ssg * t;
    s.xnodes += s.ssh * t;
    s.em += s.sse * t;
    s.xinc += s.ssi * t;
    // A negative inclination is turned round only after the periodics
    // (DeepSpaceTurnNegativeInclination): turned here, the node the Lyddane
    // form works on jumps by 180 degrees as i crosses zero.
    if (s.resonance == Resonance::None)
        return;
    // The loop below ends when atime equals t. NaN equals nothing, so it would step back by 720
    // minutes for ever.
    if (!std::isfinite(t))
    {
        s.xn = std::nan(""); // refused by the caller's mean-motion test
        return;
    }

    // Starts again from the epoch when that is nearer to t than the stored point. With atime =
    // 1600, a request for 1700 goes on with one step of 100, but for 200 the distance 1400 exceeds
    // 200 and the integration restarts. A t on the other side of the epoch restarts as well.
    if (!(std::fabs(t - s.atime) <= std::fabs(t)))
    {
        s.atime = 0.0;
        s.xni = s.in.xnodp;
        s.xli = s.xlamo;
    }
    // Steps of at most 720 minutes towards t; the last, shorter one is kept as well.
    while (s.atime != t)
    {
        double delt = t - s.atime;
        // From the epoch to t = 1500 the steps are 720, 720 and 60. A remainder of exactly 720
        // counts as the last step.
        const bool last = std::fabs(delt) <= kStep;
        if (!last)
            delt = delt > 0.0 ? kStep : -kStep;
        double ndot, nddot;
        DeepSpaceResonance(s, ndot, nddot);
        // Rates are taken at the start of the step, before xli and xni change; both updates then
        // use these same values in a second-order Taylor step.
        const double xldot = s.xni + s.xfact;
        nddot *= xldot;
        const double half = 0.5 * delt * delt;
        s.xli += xldot * delt + ndot * half;
        s.xni += ndot * delt + nddot * half;
        // The last step stores t itself rather than a sum, because rounding in the sum could leave
        // atime beside t and the loop's test would miss it.
        s.atime = last ? t : s.atime + delt;
    }
    s.xn = s.xni;
    // Inverts the definition of xlamo to get back the mean anomaly. At t = 0 in the synchronous
    // case, xlamo - argPerigee + thgr - node is the epoch's mean anomaly. The sum built in xll
    // before is dropped, but ssl is not lost: it entered the angle's rate through bfact. xnodes
    // and omgasm must already hold their secular drift here.
    const double theta = s.thgr + THDT * t - s.xnodes;
    if (s.resonance == Resonance::Synchronous)
        s.xll = s.xli - s.omgasm + theta;
    else
        s.xll = s.xli + 2.0 * theta;
    (void)elements;
}

void DeepSpacePeriodics(const TLEElements& elements, DeepSpaceState& s)
{
    (void)elements;
    const double t = s.t;
    // The corrections are kept while t stays within 30 minutes of their last evaluation: for t =
    // 0, 20 and 40 they are computed at 0, reused at 20 and computed again at 40. The corrections
    // for a given t can thus depend on the calls before it. The negation makes NaN recompute.
    if (!(std::fabs(t - s.savtsn) < 30.0))
    {
        s.savtsn = t;
        ++s.periodicEvaluations;
        double zm = s.zmos + ZNS * t;
        // First-order step from mean to true anomaly, 2 e sin M. f2 and f3 then equal -cos(2 zf) /
        // 4 and -sin(2 zf) / 4, so these terms run at twice the body's rate.
        double zf = zm + 2.0 * ZES * std::sin(zm);
        double sinzf = std::sin(zf);
        double f2 = 0.5 * sinzf * sinzf - 0.25;
        double f3 = -0.5 * sinzf * std::cos(zf);
        const double ses = s.se2 * f2 + s.se3 * f3;
        const double sis = s.si2 * f2 + s.si3 * f3;
        const double sls = s.sl2 * f2 + s.sl3 * f3 + s.sl4 * sinzf;
        const double sghs = s.sgh2 * f2 + s.sgh3 * f3 + s.sgh4 * sinzf;
        const double shs = s.sh2 * f2 + s.sh3 * f3;
        // The same sequence for the moon, reusing the variables; the solar sums have to be
        // finished before this.
        zm = s.zmol + ZNL * t;
        zf = zm + 2.0 * ZEL * std::sin(zm);
        sinzf = std::sin(zf);
        f2 = 0.5 * sinzf * sinzf - 0.25;
        f3 = -0.5 * sinzf * std::cos(zf);
        const double sel = s.ee2 * f2 + s.e3 * f3;
        const double sil = s.xi2 * f2 + s.xi3 * f3;
        const double sll = s.xl2 * f2 + s.xl3 * f3 + s.xl4 * sinzf;
        const double sghl = s.xgh2 * f2 + s.xgh3 * f3 + s.xgh4 * sinzf;
        const double shl = s.xh2 * f2 + s.xh3 * f3;
        s.pe = ses + sel;
        s.pinc = sis + sil;
        s.pl = sls + sll;
        s.pgh = sghs + sghl;
        s.ph = shs + shl;
    }

    // The corrections are added on every call, also when they come from the cache, since the
    // working elements start afresh each time.
    s.xinc += s.pinc;
    s.em += s.pe;
    s.xll += s.pl;
    if (!s.lyddane)
    {
        // The lyddane flag is off only when the epoch's sin i is at least about 0.199 in size, so
        // this quotient stays bounded.
        const double ph = s.ph / s.in.sinio;
        s.omgasm += s.pgh - s.in.cosio * ph;
        s.xnodes += ph;
        return;
    }
    const double sinis = std::sin(s.xinc);
    const double cosis = std::cos(s.xinc);
    const double sinok = std::sin(s.xnodes);
    const double cosok = std::cos(s.xnodes);
    const double alfdp = sinis * sinok + s.ph * cosok + s.pinc * cosis * sinok;
    const double betdp = sinis * cosok - s.ph * sinok + s.pinc * cosis * cosok;
    // atan2 gives an angle within half a turn of 0, while xnodes may have grown beyond that. The
    // remainder keeps only the small change: with xnodes = 7.0 and atan2 giving 0.72, the
    // difference -6.28 becomes about 0.003, so the node does not jump by a turn.
    double dnode = std::remainder(std::atan2(alfdp, betdp) - s.xnodes, kTwoPiDouble);
    if (!std::isfinite(dnode))
        dnode = 0.0;
    // Uses the node from before the correction, so it must stand ahead of the update of xnodes.
    s.omgasm += s.pgh - s.xnodes * sinis * s.pinc - cosis * dnode;
    s.xnodes += dnode;
}

void DeepSpaceTurnNegativeInclination(DeepSpaceState& s)
{
    // Describes the same orbit plane with a positive inclination: -0.01 becomes 0.01 with the node
    // half a turn further on. Perigee goes back by the same half turn, so the sum of node and
    // perigee, and with it xl in Sdp4Propagate, is unchanged.
    if (s.xinc < 0.0)
    {
        s.xinc = -s.xinc;
        s.xnodes += kPiDouble;
        s.omgasm -= kPiDouble;
    }
}

void Sdp4Init(const TLEElements& elements, Sdp4State& state)
{
    // Has to run first, since everything copied below is its result. The sine and cosine of the
    // perigee are computed here from the elements.
    Sgp4CommonInit(elements, state.sgp4);
    const Sgp4State& g = state.sgp4;
    DeepSpaceInputs& in = state.deep.in;
    in.eosq = g.mm.eosq;
    in.sinio = g.sinio;
    in.cosio = g.mm.cosio;
    in.betao = g.mm.betao;
    in.aodp = g.mm.aodp;
    in.theta2 = g.mm.theta2;
    in.sinomo = std::sin(elements.argPerigee);
    in.cosomo = std::cos(elements.argPerigee);
    in.betao2 = g.mm.betao2;
    in.xmdot = g.xmdot;
    in.omgdot = g.omgdot;
    in.xnodot = g.xnodot;
    in.xnodp = g.mm.xnodp;
    DeepSpaceInit(elements, state.deep);
}

// Needs Sdp4Init on this state with the same elements. position must have room for three values;
// velocity may be null. On a refused mean motion or a non-finite result the outputs are set to
// zero and an error code is returned.
int Sdp4Propagate(double t, const TLEElements& elements, Sdp4State& state, double* position,
                  double* velocity)
{
    const Sgp4State& g = state.sgp4;
    DeepSpaceState& d = state.deep;
    const double tsq = t * t;
    d.t = t;
    // Each call starts from the epoch values, so the working elements do not accumulate from one
    // call to the next. xn keeps the epoch's mean motion unless a resonance replaces it.
    d.xll = elements.meanAnomaly + g.xmdot * t;
    d.omgasm = elements.argPerigee + g.omgdot * t;
    d.xnodes = elements.node + g.xnodot * t + g.xnodcf * tsq;
    d.em = elements.eccentricity;
    d.xinc = elements.inclination;
    d.xn = g.mm.xnodp;
    const double tempa = 1.0 - g.c1 * t;
    const double tempe = elements.bstar * g.c4 * t;
    const double templ = g.t2cof * tsq;

    DeepSpaceSecular(elements, d);

    // departure: a mean motion of zero is refused as well as a negative one; it would
    // give an infinite semi-major axis.
    if (!(d.xn > 0.0))
    {
        for (int k = 0; k < 3; ++k)
        {
            position[k] = 0.0;
            if (velocity)
                velocity[k] = 0.0;
        }
        return OrbitCode::NegativeMeanMotion;
    }

    // Needs the positive mean motion ensured above: a negative base with a fractional exponent
    // would give NaN. Drag enters here and in the next two statements, ahead of the periodics, so
    // the Lyddane form and the final step see elements already changed by it.
    const double a = std::pow(Wgs72::XKE / d.xn, 2.0 / 3.0) * tempa * tempa;
    d.em -= tempe;
    d.xll += g.mm.xnodp * templ;

    DeepSpacePeriodics(elements, d);
    DeepSpaceTurnNegativeInclination(d);

    // Summed after the periodics and the turn of the inclination, so that it agrees with the node
    // and perigee passed beside it.
    const double xl = d.xll + d.omgasm + d.xnodes;
    // departure: within 3 degrees of 180 the long-period factor sin i / (1 + cos i) of
    // the perturbed inclination swings without bound as the lunar-solar terms move i
    // across 180 degrees; there the epoch values are used, as the report does throughout.
    const bool retrograde = elements.inclination > kPiDouble - kThreeDegrees;
    // Only the sine and cosine are replaced for such orbits; the perturbed d.xinc is still passed
    // to Sgp4Final as the inclination itself.
    const double cosi = retrograde ? g.mm.cosio : std::cos(d.xinc);
    const double sini = retrograde ? g.sinio : std::sin(d.xinc);
    int code = Sgp4Final(d.xnodes, a, d.em, cosi, sini, d.xinc, d.omgasm, xl, position, velocity);
    // departure: a result that is not finite fails the step instead of being stored.
    if ((code == OrbitCode::Ok || code == OrbitCode::PerigeeInEarth) &&
        !(AllFinite(position) && AllFinite(velocity)))
    {
        for (int k = 0; k < 3; ++k)
        {
            position[k] = 0.0;
            if (velocity)
                velocity[k] = 0.0;
        }
        // Only results reported as Ok or PerigeeInEarth are tested for finiteness; other codes
        // from Sgp4Final are returned as they are.
        code = OrbitCode::KeplerFailed;
    }
    return code;
}
