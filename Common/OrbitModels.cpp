// SGP and SGP4 of Spacetrack Report No. 3 (Hoots and Roehrich, 1980),
// sections 5 and 6, with the report's WGS-72 constants. Earth radii and
// minutes inside; km and km/min out; true-equator mean-equinox frame.
#include "Common/OrbitModels.h"

#include "Common/MathHelpers.h"

#include <cmath>

using namespace Wgs72;

namespace
{

constexpr double kTwoThirds = 2.0 / 3.0;
constexpr double kE6A = 1e-6;
// Floor of |1 + cos i| for the long-period factor, as the 2006 revision of
// SGP4 guards it: an inclination of 180 degrees would divide by zero.
constexpr double kRetrogradeFloor = 1.5e-12;

// A3OVK2/8 sin i (3 + 5 cos i) / (1 + cos i), guarded at i = 180 degrees.
double LongPeriodFactor(double sini, double cosi)
{
    // With cosi = -1 the floor stands in for a zero divisor. At an inclination of pi in double
    // precision sini is about 1.2e-16, so the quotient stays finite, near -1e-7 after scaling.
    double denominator = 1.0 + cosi;
    // departure: the report divides by 1 + cos i unguarded
    if (std::fabs(denominator) <= kRetrogradeFloor)
        denominator = kRetrogradeFloor;
    return 0.125 * A3OVK2 * sini * (3.0 + 5.0 * cosi) / denominator;
}

// Velocity may be null, position may not. The error returns of Sgp4Final and SgpPropagate rely on
// this for their zero outputs.
void ClearOutputs(double* position, double* velocity)
{
    for (int i = 0; i < 3; ++i)
    {
        position[i] = 0.0;
        if (velocity)
            velocity[i] = 0.0;
    }
}

// Position r u and velocity rdot u + rfdot v from the osculating radius,
// argument of latitude, node and inclination.
void OrientationVectors(double rk, double uk, double xnodek, double xinck, double rdotk,
                        double rfdotk, double* position, double* velocity)
{
    double sinuk = std::sin(uk);
    double cosuk = std::cos(uk);
    double sinik = std::sin(xinck);
    double cosik = std::cos(xinck);
    double sinnok = std::sin(xnodek);
    double cosnok = std::cos(xnodek);
    // (xmx, xmy, sinik) is the in-plane direction 90 degrees ahead of the ascending node.
    // Combining it with the node direction (cosnok, sinnok, 0) gives the unit vector u towards the
    // satellite and, differentiated by uk, the unit vector v across it. With node, inclination and
    // uk all zero, u is (1, 0, 0) and v is (0, 1, 0).
    double xmx = -sinnok * cosik;
    double xmy = cosnok * cosik;
    double ux = xmx * sinuk + cosnok * cosuk;
    double uy = xmy * sinuk + sinnok * cosuk;
    double uz = sinik * sinuk;
    position[0] = rk * ux * XKMPER;
    position[1] = rk * uy * XKMPER;
    position[2] = rk * uz * XKMPER;
    if (velocity)
    {
        double vx = xmx * cosuk - cosnok * sinuk;
        double vy = xmy * cosuk - sinnok * sinuk;
        double vz = sinik * cosuk;
        velocity[0] = (rdotk * ux + rfdotk * vx) * XKMPER;
        velocity[1] = (rdotk * uy + rfdotk * vy) * XKMPER;
        velocity[2] = (rdotk * uz + rfdotk * vz) * XKMPER;
    }
}

} // namespace

double Fmod2p(double x)
{
    // fmod keeps the sign of its argument, so a negative angle needs one turn added: -0.5 stays
    // -0.5 and becomes about 5.783.
    double r = std::fmod(x, kTwoPiDouble);
    return r < 0.0 ? r + kTwoPiDouble : r;
}

double RecoverMeanMotion(const TLEElements& elements, MeanMotionRecord& mm)
{
    // Needs a mean motion above zero and an eccentricity below 1, since both end up in divisors. A
    // first axis a1 comes from Kepler's third law, del1 corrects it to ao, and the same J2
    // expression evaluated at ao gives delo, which turns the Kozai values into the Brouwer ones.
    double n0 = elements.meanMotion;
    double e0 = elements.eccentricity;
    double a1 = std::pow(XKE / n0, kTwoThirds);
    mm.cosio = std::cos(elements.inclination);
    mm.theta2 = mm.cosio * mm.cosio;
    mm.eosq = e0 * e0;
    mm.betao2 = 1.0 - mm.eosq;
    mm.betao = std::sqrt(mm.betao2);
    double x3thm1 = 3.0 * mm.theta2 - 1.0;
    double del1 = 1.5 * CK2 * x3thm1 / (a1 * a1 * mm.betao * mm.betao2);
    // Here 0.5 * kTwoThirds is the series coefficient 1/3; SgpInit writes the same series out in
    // powers of d1.
    double ao = a1 * (1.0 - del1 * (0.5 * kTwoThirds + del1 * (1.0 + 134.0 / 81.0 * del1)));
    double delo = 1.5 * CK2 * x3thm1 / (ao * ao * mm.betao * mm.betao2);
    mm.xnodp = n0 / (1.0 + delo);
    mm.aodp = ao / (1.0 - delo);
    return mm.xnodp;
}

void Sgp4CommonInit(const TLEElements& elements, Sgp4State& st)
{
    // The reference is bound before the record is filled, which is sound because it refers to
    // st.mm itself. No mm field may be read above the RecoverMeanMotion call.
    const MeanMotionRecord& mm = st.mm;
    RecoverMeanMotion(elements, st.mm);
    double e0 = elements.eccentricity;
    double cosio = mm.cosio;
    double theta2 = mm.theta2;
    st.sinio = std::sin(elements.inclination);
    st.x3thm1 = 3.0 * theta2 - 1.0;
    st.x1mth2 = 1.0 - theta2;
    st.x7thm1 = 7.0 * theta2 - 1.0;

    // Density function parameters, lowered for perigees below 156 km.
    st.s4 = S;
    st.qoms24 = QOMS2T;
    // Height of the perigee above the equatorial radius, in km.
    double perigee = (mm.aodp * (1.0 - e0) - AE) * XKMPER;
    if (perigee < 156.0)
    {
        // The two branches meet the constants without a jump: a perigee of 156 km would give 78,
        // the height built into S, and 98 km gives 20, the lower limit. A perigee of 120 km gives
        // s4 = 42, so that qoms24 is (78 / XKMPER)^4.
        double s4 = perigee > 98.0 ? perigee - 78.0 : 20.0;
        st.qoms24 = std::pow((120.0 - s4) * AE / XKMPER, 4);
        st.s4 = s4 / XKMPER + AE;
    }

    double pinvsq = 1.0 / (mm.aodp * mm.aodp * mm.betao2 * mm.betao2);
    st.tsi = 1.0 / (mm.aodp - st.s4);
    st.eta = mm.aodp * e0 * st.tsi;
    double etasq = st.eta * st.eta;
    double eeta = e0 * st.eta;
    // The absolute value keeps the base of the 3.5 power from going negative when eta exceeds 1,
    // which would yield NaN.
    double psisq = std::fabs(1.0 - etasq);
    double coef = st.qoms24 * std::pow(st.tsi, 4);
    double coef1 = coef / std::pow(psisq, 3.5);
    st.c2 = coef1 * mm.xnodp *
            (mm.aodp * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
             0.75 * CK2 * st.tsi / psisq * st.x3thm1 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
    // C1 already carries bstar, whereas C4 and C5 do not and are multiplied by it in
    // Sgp4Propagate. A zero bstar therefore also zeroes xnodcf, t2cof and the D terms, leaving
    // gravity alone to change the orbit.
    st.c1 = elements.bstar * st.c2;
    st.c4 = 2.0 * mm.xnodp * coef1 * mm.aodp * mm.betao2 *
            (st.eta * (2.0 + 0.5 * etasq) + e0 * (0.5 + 2.0 * etasq) -
             2.0 * CK2 * st.tsi / (mm.aodp * psisq) *
                 (-3.0 * st.x3thm1 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                  0.75 * st.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) *
                      std::cos(2.0 * elements.argPerigee)));

    double theta4 = theta2 * theta2;
    // The three temporaries are the first-order J2, second-order J2 and J4 factors. The rates of
    // mean anomaly, perigee and node are all built from them, so a change to one shifts several
    // rates together.
    double temp1 = 3.0 * CK2 * pinvsq * mm.xnodp;
    double temp2 = temp1 * CK2 * pinvsq;
    double temp3 = 1.25 * CK4 * pinvsq * pinvsq * mm.xnodp;
    st.xmdot = mm.xnodp + 0.5 * temp1 * mm.betao * st.x3thm1 +
               0.0625 * temp2 * mm.betao * (13.0 - 78.0 * theta2 + 137.0 * theta4);
    double x1m5th = 1.0 - 5.0 * theta2;
    st.omgdot = -0.5 * temp1 * x1m5th + 0.0625 * temp2 * (7.0 - 114.0 * theta2 + 395.0 * theta4) +
                temp3 * (3.0 - 36.0 * theta2 + 49.0 * theta4);
    double xhdot1 = -temp1 * cosio;
    st.xnodot =
        xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * theta2) + 2.0 * temp3 * (3.0 - 7.0 * theta2)) * cosio;
    st.xnodcf = 3.5 * mm.betao2 * xhdot1 * st.c1;
    st.t2cof = 1.5 * st.c1;
}

void Sgp4Init(const TLEElements& elements, Sgp4State& st)
{
    Sgp4CommonInit(elements, st);
    const MeanMotionRecord& mm = st.mm;
    double e0 = elements.eccentricity;
    double bstar = elements.bstar;
    // coef and coef1 are not kept in the state, so they are formed again here from qoms24, tsi and
    // eta. They must stay the same expressions as in Sgp4CommonInit.
    double coef = st.qoms24 * std::pow(st.tsi, 4);
    double coef1 = coef / std::pow(std::fabs(1.0 - st.eta * st.eta), 3.5);
    double etasq = st.eta * st.eta;
    double eeta = e0 * st.eta;

    // Compares perigee distances in earth radii. When the flag is set, Sgp4Propagate skips every
    // term that uses the coefficients below, so drag on the axis is linear before squaring and
    // drag on the longitude is quadratic.
    st.isimp = mm.aodp * (1.0 - e0) / AE < (220.0 / XKMPER + AE);
    // Zeroed first, so that a low perigee or a nearly circular orbit leaves defined values that
    // add nothing.
    st.c3 = 0.0;
    st.omgcof = 0.0;
    st.xmcof = 0.0;
    st.d2 = st.d3 = st.d4 = 0.0;
    st.t3cof = st.t4cof = st.t5cof = 0.0;
    // delmo and sinmo hold the epoch values of the periodic drag terms. Sgp4Propagate subtracts
    // them, so those terms vanish at t = 0 and the orbit starts from the given elements.
    st.delmo = std::pow(1.0 + st.eta * std::cos(elements.meanAnomaly), 3);
    st.sinmo = std::sin(elements.meanAnomaly);
    // departure: C3 and the M and w drag terms divide by e0; the 2006
    // revision drops them below 1e-4, and so do we.
    if (e0 >= 1e-4)
    {
        st.c3 = coef * st.tsi * A3OVK2 * mm.xnodp * AE * st.sinio / e0;
        st.omgcof = bstar * st.c3 * std::cos(elements.argPerigee);
        st.xmcof = -kTwoThirds * coef * bstar * AE / eeta;
    }
    st.c5 = 2.0 * coef1 * mm.aodp * mm.betao2 * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
    if (!st.isimp)
    {
        double c1sq = st.c1 * st.c1;
        // The order matters: D2 feeds temp, temp feeds D3 and D4, and the three time coefficients
        // are then built from all of them. They multiply t^3, t^4 and t^5 in the mean longitude.
        st.d2 = 4.0 * mm.aodp * st.tsi * c1sq;
        double temp = st.d2 * st.tsi * st.c1 / 3.0;
        st.d3 = (17.0 * mm.aodp + st.s4) * temp;
        st.d4 = 0.5 * temp * mm.aodp * st.tsi * (221.0 * mm.aodp + 31.0 * st.s4) * st.c1;
        st.t3cof = st.d2 + 2.0 * c1sq;
        st.t4cof = 0.25 * (3.0 * st.d3 + st.c1 * (12.0 * st.d2 + 10.0 * c1sq));
        st.t5cof =
            0.2 * (3.0 * st.d4 + 12.0 * st.c1 * st.d3 + 6.0 * st.d2 * st.d2 +
                   15.0 * c1sq * (2.0 * st.d2 + c1sq));
    }
}

int Sgp4Final(double node, double a, double e, double cosi, double sini, double incl,
              double argPerigee, double meanLongitude, double* position, double* velocity)
{
    // Long-period periodics.
    double axn = e * std::cos(argPerigee);
    double temp = 1.0 / (a * (1.0 - e * e));
    double ayn = e * std::sin(argPerigee) + temp * 0.25 * A3OVK2 * sini;
    double xlt = meanLongitude + temp * LongPeriodFactor(sini, cosi) * axn;

    // Clearing comes before the first test so that every error return below leaves zeros rather
    // than values from an earlier step.
    ClearOutputs(position, velocity);
    double elsq = axn * axn + ayn * ayn;
    // Past this test 1 - elsq is at least about 1e-6, which the square roots and the divisions by
    // pl further down depend on.
    if (elsq > 0.999999)
        return OrbitCode::NearlyParabolic;
    if (a < 0.0)
        return OrbitCode::NegativeMajorAxis;
    // Only a warning is recorded here; the computation goes on, and the code is returned with the
    // finished position.
    int code = (1.0 - e) * a < 1.0 ? OrbitCode::PerigeeInEarth : OrbitCode::Ok;

    // Kepler's equation for E + w, from U in [-pi, pi].
    double capu = std::fmod(xlt - node, kTwoPiDouble);
    // The node inside the mean longitude cancels, leaving M + w plus the long-period term. fmod
    // gives a value between -2 pi and 2 pi, so one turn is enough: 4.0 becomes about -2.283.
    if (capu > kPiDouble)
        capu -= kTwoPiDouble;
    else if (capu < -kPiDouble)
        capu += kTwoPiDouble;
    // departure: the report's fixed-point loop is replaced by a limited
    // Newton first step and second-order corrections, tested on the residual.
    double epw = capu;
    double sinepw = 0.0, cosepw = 1.0, ecose = 0.0, esine = 0.0;
    bool converged = false;
    for (int k = 0; k < 10; ++k)
    {
        sinepw = std::sin(epw);
        cosepw = std::cos(epw);
        ecose = axn * cosepw + ayn * sinepw;
        esine = axn * sinepw - ayn * cosepw;
        // The residual is tested before any correction, so on leaving by the break the sines,
        // cosines, ecose and esine all belong to the accepted epw. The correction made in the
        // tenth pass is never tested, and a run that needs it ends as KeplerFailed.
        double f = capu - epw + esine;
        if (std::fabs(f) < 1e-12)
        {
            converged = true;
            break;
        }
        double fdot = 1.0 - ecose;
        double delta = f / fdot;
        bool secondOrder = true;
        if (k == 0)
        {
            // The true offset between eccentric and mean anomaly is at most e, so a much larger
            // first step is an overshoot, likely at high eccentricity. With e = 0.8 the step is
            // held to 1.0 rad. A clamped step skips the second-order correction, which would
            // otherwise replace the limit.
            double limit = 1.25 * std::fabs(e);
            if (delta > limit)
            {
                delta = limit;
                secondOrder = false;
            }
            else if (delta < -limit)
            {
                delta = -limit;
                secondOrder = false;
            }
        }
        if (secondOrder)
            delta = f / (fdot + 0.5 * esine * delta);
        epw += delta;
    }
    if (!converged)
        return OrbitCode::KeplerFailed;

    // Short-period preliminary quantities.
    double tempe = 1.0 - elsq;
    double pl = a * tempe;
    double r = a * (1.0 - ecose);
    double invr = 1.0 / r;
    double rdot = XKE * std::sqrt(a) * esine * invr;
    double rfdot = XKE * std::sqrt(pl) * invr;
    double aovr = a * invr;
    double betal = std::sqrt(tempe);
    double invbeta = 1.0 / (1.0 + betal);
    double cosu = aovr * (cosepw - axn + ayn * esine * invbeta);
    double sinu = aovr * (sinepw - ayn - axn * esine * invbeta);
    double u = std::atan2(sinu, cosu);
    // Double-angle identities on sinu and cosu avoid two more trigonometric calls.
    double sin2u = 2.0 * sinu * cosu;
    double cos2u = 2.0 * cosu * cosu - 1.0;
    double invpl = 1.0 / pl;
    double ck2pl = CK2 * invpl;
    double ck2pl2 = ck2pl * invpl;

    // Short-period periodics, with the inclination given.
    double theta2 = cosi * cosi;
    double x3thm1 = 3.0 * theta2 - 1.0;
    double x1mth2 = 1.0 - theta2;
    double x7thm1 = 7.0 * theta2 - 1.0;
    // Mean motion of the current, drag-changed axis, not the epoch value xnodp; it scales the
    // corrections to both velocity components.
    double xn = XKE / (a * std::sqrt(a));
    double rk = r * (1.0 - 1.5 * ck2pl2 * betal * x3thm1) + 0.5 * ck2pl * x1mth2 * cos2u;
    double uk = u - 0.25 * ck2pl2 * x7thm1 * sin2u;
    double xnodek = node + 1.5 * ck2pl2 * cosi * sin2u;
    double xinck = incl + 1.5 * ck2pl2 * cosi * sini * cos2u;
    double rdotk = rdot - xn * ck2pl * x1mth2 * sin2u;
    double rfdotk = rfdot + xn * ck2pl * (x1mth2 * cos2u + 1.5 * x3thm1);
    OrientationVectors(rk, uk, xnodek, xinck, rdotk, rfdotk, position, velocity);
    return code;
}

int Sgp4Propagate(double t, const TLEElements& elements, const Sgp4State& st, double* position,
                  double* velocity)
{
    // Secular gravity and atmospheric drag.
    double xmdf = elements.meanAnomaly + st.xmdot * t;
    double omgadf = elements.argPerigee + st.omgdot * t;
    double xnoddf = elements.node + st.xnodot * t;
    double omega = omgadf;
    double xmp = xmdf;
    double tsq = t * t;
    double xnode = xnoddf + st.xnodcf * tsq;
    // tempa scales the axis, tempe is taken from the eccentricity and templ is added to the
    // longitude. All three start without effect at t = 0.
    double tempa = 1.0 - st.c1 * t;
    double tempe = elements.bstar * st.c4 * t;
    double templ = st.t2cof * tsq;
    if (!st.isimp)
    {
        double delomg = st.omgcof * t;
        double etaCos = 1.0 + st.eta * std::cos(xmdf);
        double delm = st.xmcof * (etaCos * etaCos * etaCos - st.delmo);
        double temp = delomg + delm;
        // What is added to the mean anomaly is taken from the argument of perigee, so their sum in
        // xl below is unchanged. The correction moves the perigee along the orbit without shifting
        // the mean longitude.
        xmp = xmdf + temp;
        omega = omgadf - temp;
        double tcube = tsq * t;
        double tfour = t * tcube;
        tempa = tempa - st.d2 * tsq - st.d3 * tcube - st.d4 * tfour;
        tempe = tempe + elements.bstar * st.c5 * (std::sin(xmp) - st.sinmo);
        templ = templ + st.t3cof * tcube + tfour * (st.t4cof + t * st.t5cof);
    }
    // departure: T |T| keeps the sign of a decayed drag factor, so that
    // Sgp4Final reports it as a negative semi-major axis.
    double a = st.mm.aodp * tempa * std::fabs(tempa);
    double e = elements.eccentricity - tempe;
    // departure: the eccentricity is kept from falling below 1e-6
    if (e < 1e-6)
        e = 1e-6;
    double xl = xmp + omega + xnode + st.mm.xnodp * templ;
    // These models give the inclination no secular change, so its epoch value, sine and cosine are
    // passed on as they are.
    return Sgp4Final(xnode, a, e, st.mm.cosio, st.sinio, elements.inclination, omega, xl,
                     position, velocity);
}

void SgpInit(const TLEElements& elements, SgpState& st)
{
    double e0 = elements.eccentricity;
    double n0 = elements.meanMotion;
    st.cosio = std::cos(elements.inclination);
    st.sinio = std::sin(elements.inclination);
    double cos2 = st.cosio * st.cosio;
    // SGP uses the given mean motion n0 throughout and recovers only the axis, so
    // RecoverMeanMotion is not called.
    double a1 = std::pow(XKE / n0, kTwoThirds);
    double d1 = 1.5 * CK2 * (3.0 * cos2 - 1.0) / (a1 * a1 * std::pow(1.0 - e0 * e0, 1.5));
    st.ao = a1 * (1.0 - d1 / 3.0 - d1 * d1 - 134.0 / 81.0 * d1 * d1 * d1);
    double po = st.ao * (1.0 - e0 * e0);
    st.qo = st.ao * (1.0 - e0);
    st.xlo = elements.meanAnomaly + elements.argPerigee + elements.node;
    st.d1o = 0.5 * CK2 * st.sinio * st.sinio;
    st.d2o = 0.25 * CK2 * (7.0 * cos2 - 1.0);
    st.d3o = 1.5 * CK2 * st.cosio;
    st.d4o = st.d3o * st.sinio;
    // n0 / po^2, the common factor of both secular rates.
    double po2no = n0 / (po * po);
    st.omgdt = 1.5 * CK2 * po2no * (5.0 * cos2 - 1.0);
    st.xnodot = -2.0 * st.d3o * po2no;
    st.c5 = LongPeriodFactor(st.sinio, st.cosio);
    st.c6 = 0.25 * A3OVK2 * st.sinio;
}

int SgpPropagate(double t, const TLEElements& elements, const SgpState& st, double* position,
                 double* velocity)
{
    double n0 = elements.meanMotion;
    // This is the time derivative of the polynomial in xls, n0 t + ndot2 t^2 + nddot6 t^3, hence
    // the factors 2 and 3. A negative rate must leave here, because the fractional power below
    // would give NaN.
    double rate = n0 + 2.0 * elements.ndot2 * t + 3.0 * elements.nddot6 * t * t;
    if (rate < 0.0)
    {
        ClearOutputs(position, velocity);
        return OrbitCode::NegativeMajorAxis;
    }
    double a = st.ao * std::pow(n0 / rate, kTwoThirds);
    int code = a * 0.999999 < 1.0 ? OrbitCode::PerigeeInEarth : OrbitCode::Ok;
    // The perigee distance is held at its epoch value while drag shrinks the axis, so the orbit
    // becomes rounder: with qo = 1.05 and a = 1.1, e is about 0.045. Once a reaches qo, the small
    // fixed value keeps e above zero.
    double e = a > st.qo ? 1.0 - st.qo / a : kE6A;
    double p = a * (1.0 - e * e);
    double xnodes = elements.node + st.xnodot * t;
    double omgas = elements.argPerigee + st.omgdt * t;
    double xls = Fmod2p(st.xlo + (n0 + st.omgdt + st.xnodot) * t + elements.ndot2 * t * t +
                        elements.nddot6 * t * t * t);

    // Long-period periodics.
    double axnsl = e * std::cos(omgas);
    double aynsl = e * std::sin(omgas) + st.c6 / p;
    double xl = Fmod2p(xls + st.c5 / p * axnsl);
    double u = Fmod2p(xl - xnodes);

    // Kepler's equation for E + w: at most eleven limited Newton corrections.
    double eo1 = u;
    // Starting at 1 keeps the convergence test from ending the loop before a first correction has
    // been made.
    double tem5 = 1.0;
    double sineo1 = 0.0, coseo1 = 1.0;
    for (int pass = 0; pass < 11; ++pass)
    {
        // Taken before the test, so that after a break they match the last corrected eo1.
        sineo1 = std::sin(eo1);
        coseo1 = std::cos(eo1);
        if (std::fabs(tem5) < kE6A)
            break;
        // tem5 first holds the slope and then the Newton step itself. A step is held to one radian
        // either way, so that a small slope cannot throw the iteration far off.
        tem5 = 1.0 - coseo1 * axnsl - sineo1 * aynsl;
        tem5 = (u - aynsl * coseo1 + axnsl * sineo1 - eo1) / tem5;
        if (std::fabs(tem5) > 1.0)
            tem5 = tem5 > 0.0 ? 1.0 : -1.0;
        eo1 += tem5;
    }

    // Short-period preliminary quantities.
    double ecose = axnsl * coseo1 + aynsl * sineo1;
    double esine = axnsl * sineo1 - aynsl * coseo1;
    double el2 = axnsl * axnsl + aynsl * aynsl;
    double pl = a * (1.0 - el2);
    double pl2 = pl * pl;
    double r = a * (1.0 - ecose);
    double rdot = XKE * std::sqrt(a) / r * esine;
    double rvdot = XKE * std::sqrt(pl) / r;
    double temp = esine / (1.0 + std::sqrt(1.0 - el2));
    double sinu = a / r * (sineo1 - aynsl - axnsl * temp);
    double cosu = a / r * (coseo1 - axnsl + aynsl * temp);
    double su = std::atan2(sinu, cosu);

    // Short-period perturbations.
    double sin2u = (cosu + cosu) * sinu;
    double cos2u = 1.0 - 2.0 * sinu * sinu;
    double rk = r + st.d1o / pl * cos2u;
    double uk = su - st.d2o / pl2 * sin2u;
    double xnodek = xnodes + st.d3o * sin2u / pl2;
    double xinck = elements.inclination + st.d4o / pl2 * cos2u;
    // Unlike Sgp4Final, SGP corrects only radius and angles for short-period terms; the two
    // velocity components go in as the plain ellipse gives them.
    OrientationVectors(rk, uk, xnodek, xinck, rdot, rvdot, position, velocity);
    return code;
}
