// SGP8 and SDP8 of Spacetrack Report No. 3 (sections 8 and 11): ballistic-coefficient
// drag, Kepler's equation on the mean anomaly, the report's short-period terms.
// Minutes, radians, earth radii; output km and km/min, true-equator mean-equinox frame.
#include "Common/Sgp8Models.h"

#include "Common/MathHelpers.h"

#include <cmath>

namespace
{

constexpr double kTwoThirds = 2.0 / 3.0;
// RHO scales only the drag term and drops out of it: DragSetup divides bstar by it in b and
// multiplies by it again in c0.
constexpr double RHO = 0.15696615;
constexpr double CK2 = Wgs72::CK2;
constexpr double CK4 = Wgs72::CK4;
constexpr double A3COF = Wgs72::A3OVK2;

// The drag quantities that both set-ups need (the report's names).
struct DragTerms
{
    double tsi, eta, eta2, psim2, alpha2, eeta, cos2g, d1, d2, d3, d4, d5, b1, b2, b3, c0,
        c1, c4, c5, po;
};

// The drag terms for the mean motion record already in s.mm.
DragTerms DragSetup(const TLEElements& el, Sgp8State& s)
{
    // Must run first: the b, c and xndt terms below read the sines, cosines and inclination
    // polynomials that it writes to s.
    SecularRates(el, s.mm, s);
    const MeanMotionRecord& mm = s.mm;
    const double eo = el.eccentricity;
    const double b = 2.0 * el.bstar / RHO;

    DragTerms d;
    d.po = mm.aodp * mm.betao2;
    d.tsi = 1.0 / (d.po - Wgs72::S);
    d.eta = eo * Wgs72::S * d.tsi;
    d.eta2 = d.eta * d.eta;
    // The absolute value keeps psim2 positive when eta exceeds 1; the power 3.5 in c0 would be NaN
    // for a negative base.
    d.psim2 = std::fabs(1.0 / (1.0 - d.eta2));
    d.alpha2 = 1.0 + mm.eosq;
    d.eeta = eo * d.eta;
    d.cos2g = 2.0 * s.cosg * s.cosg - 1.0;
    d.d5 = d.tsi * d.psim2;
    d.d1 = d.d5 / d.po;
    d.d2 = 12.0 + d.eta2 * (36.0 + 4.5 * d.eta2);
    d.d3 = d.eta2 * (15.0 + 2.5 * d.eta2);
    d.d4 = d.eta * (5.0 + 3.75 * d.eta2);
    d.b1 = CK2 * s.tthmun;
    d.b2 = -CK2 * s.unmth2;
    d.b3 = A3COF * s.sinio;
    d.c0 = 0.5 * b * RHO * Wgs72::QOMS2T * mm.xnodp * mm.aodp * std::pow(d.tsi, 4.0) *
           std::pow(d.psim2, 3.5) / std::sqrt(d.alpha2);
    // c1 carries the factor n alpha2^2 c0 that multiplies the whole bracket of dn/dt. Sgp8Init
    // differentiates c1 and the bracket separately, so a change to either must be carried over
    // there.
    d.c1 = 1.5 * mm.xnodp * d.alpha2 * d.alpha2 * d.c0;
    d.c4 = d.d1 * d.d3 * d.b2;
    d.c5 = d.d5 * d.d4 * d.b3;
    s.xndt = d.c1 * ((2.0 + d.eta2 * (3.0 + 34.0 * mm.eosq) + 5.0 * d.eeta * (4.0 + d.eta2) +
                      8.5 * mm.eosq) +
                     d.d1 * d.d2 * d.b1 + d.c4 * d.cos2g + d.c5 * s.sing);
    s.xndtn = s.xndt / mm.xnodp;
    // Simple drag is the default, with the fitted coefficients at zero. Sgp8Init replaces both
    // when the rate is large; Sdp8Init keeps them.
    s.isimp = true;
    s.gamma = s.pp = s.qq = s.xnd = s.ed = s.ovgpp = 0.0;
    return d;
}

DragTerms CommonSetup(const TLEElements& el, Sgp8State& s)
{
    // Fills s.mm, which DragSetup reads. Sgp8FirstDerivatives skips this step because its caller
    // supplies the record.
    RecoverMeanMotion(el, s.mm);
    return DragSetup(el, s);
}

// de/dt of the fitted drag model, per minute.
double FittedEdot(const DragTerms& d, const TLEElements& el, const Sgp8State& s)
{
    const double eta = d.eta, eta2 = d.eta2, eo = el.eccentricity, eosq = s.mm.eosq;
    // d6, d7, d8, c8 and c9 are worked out again in Sgp8Init, whose second derivative of e needs
    // them; the two sets must stay equal.
    const double d6 = eta * (30.0 + 22.5 * eta2);
    const double d7 = eta * (5.0 + 12.5 * eta2);
    const double d8 = 1.0 + eta2 * (6.75 + eta2);
    const double c8 = d.d1 * d7 * d.b2;
    const double c9 = d.d5 * d8 * d.b3;
    return -d.c0 * (eta * (4.0 + eta2 + eosq * (15.5 + 7.0 * eta2)) + eo * (5.0 + 15.0 * eta2) +
                    d.d1 * d6 * d.b1 + c8 * d.cos2g + c9 * s.sing);
}

void ZeroOutputs(double* position, double* velocity)
{
    for (int k = 0; k < 3; ++k)
    {
        position[k] = 0.0;
        if (velocity)
            velocity[k] = 0.0;
    }
}

// Kepler's equation, short-period terms and orientation, shared by both models.
// xinc is the inclination whose half-angle sine turns the orbit plane (SDP8 passes its
// perturbed inclination; SGP8 the epoch one).
int Finish(const Sgp8State& s, double xn, double em, double omgasm, double xnodes, double xmam,
           double sinHalfIncl, double* position, double* velocity)
{
    // Written as a negated comparison so that NaN is stopped here too, before the fractional power
    // that gives the semi-major axis; isnan then picks the code.
    if (!(xn > 0.0))
    {
        ZeroOutputs(position, velocity);
        return std::isnan(xn) ? OrbitCode::KeplerFailed : OrbitCode::NegativeMajorAxis;
    }

    // First guess for the eccentric anomaly, a series to second order in e. For M = 1 and e = 0.1
    // it gives about 1.0887, and the first pass below moves it by only about -0.0001.
    double zc2 = xmam + em * std::sin(xmam) * (1.0 + em * std::cos(xmam));
    double sine = 0.0, cose = 0.0, zc5 = 0.0;
    // Newton's method on E - e sin E = M, at most eleven passes. After the loop sine, cose and zc5
    // belong to the last angle evaluated, zc2, and the code below uses them rather than cape.
    for (int pass = 1; pass <= 11; ++pass)
    {
        sine = std::sin(zc2);
        cose = std::cos(zc2);
        zc5 = 1.0 / (1.0 - em * cose);
        const double cape = (xmam + em * sine - zc2) * zc5 + zc2;
        if (std::fabs(cape - zc2) <= 1e-6)
            break;
        zc2 = cape;
    }

    // Both models take these from the epoch inclination; a perturbed inclination enters only
    // through sinHalfIncl.
    const double cosi = s.mm.cosio, sini = s.sinio, theta2 = s.mm.theta2;
    // Kepler's third law solved for the semi-major axis in earth radii, from n in radians per
    // minute.
    const double am = std::pow(Wgs72::XKE / xn, kTwoThirds);
    const double beta2m = 1.0 - em * em;
    const double sinos = std::sin(omgasm);
    const double cosos = std::cos(omgasm);
    const double axnm = em * cosos;
    const double aynm = em * sinos;
    const double pm = am * beta2m;
    const double g1 = 1.0 / pm;
    const double g2 = 0.5 * CK2 * g1;
    const double g3 = g2 * g1;
    const double beta = std::sqrt(beta2m);
    const double g4 = 0.25 * A3COF * sini;
    const double g5 = 0.25 * A3COF * g1;
    // Sine and cosine of the true anomaly from the eccentric one; zc5 is 1 / (1 - e cos E), that
    // is a / r.
    const double snf = beta * sine * zc5;
    const double csf = (cose - em) * zc5;
    const double fm = std::atan2(snf, csf);
    // Sine and cosine of true anomaly plus argument of perigee by the sum formulas; the next pair
    // doubles that angle.
    const double snfg = snf * cosos + csf * sinos;
    const double csfg = csf * cosos - snf * sinos;
    const double sn2f2g = 2.0 * snfg * csfg;
    const double cs2f2g = 2.0 * csfg * csfg - 1.0;
    const double ecosf = em * csf;
    // departure: f - M is taken in [-pi, pi]; the report's atan2 in [0, 2 pi) against
    // M in [0, 2 pi) gave a 2 pi error whenever the two lay on either side of zero.
    const double g10 = std::remainder(fm - xmam, kTwoPiDouble) + em * snf;
    const double rm = pm / (1.0 + ecosf);
    const double aovr = am / rm;
    const double g13 = xn * aovr;
    // With its sign turned, g14 is n (a / r)^2, used below as the rate of the angle. That is why
    // g14 times the bracket in rdot is the time derivative of the periodic part of dr.
    const double g14 = -g13 * aovr;
    const double dr = g2 * (s.unmth2 * cs2f2g - 3.0 * s.tthmun) - g4 * snfg;
    const double diwc = 3.0 * g3 * sini * cs2f2g - g5 * aynm;
    const double di = diwc * cosi;

    // The short-period change of the angle along the orbit, already multiplied by sin(i / 2) so
    // that it can be added to y4 and y5 directly.
    const double sni2du =
        s.sinio2 * (g3 * (0.5 * (1.0 - 7.0 * theta2) * sn2f2g - 3.0 * s.unm5th * g10) -
                    g5 * sini * csfg * (2.0 + ecosf)) -
        0.5 * g5 * theta2 * axnm / s.cosio2;
    const double xlamb =
        fm + omgasm + xnodes +
        g3 * (0.5 * (1.0 + 6.0 * cosi - 7.0 * theta2) * sn2f2g - 3.0 * (s.unm5th + 2.0 * cosi) * g10) +
        g5 * sini * (cosi * axnm / (1.0 + cosi) - (2.0 + ecosf) * csfg);
    // y4 and y5 are sin(i / 2) times the sine and cosine of the angle from the node, with the
    // short-period corrections added to first order.
    const double y4 = sinHalfIncl * snfg + csfg * sni2du + 0.5 * snfg * s.cosio2 * di;
    const double y5 = sinHalfIncl * csfg - snfg * sni2du + 0.5 * csfg * s.cosio2 * di;
    const double r = rm + dr;
    const double rdot = xn * am * em * snf / beta + g14 * (2.0 * g2 * s.unmth2 * sn2f2g + g4 * csfg);
    // The transverse velocity, r times the angular rate: the Kepler part n a^2 beta / r, then
    // corrections from the changes of radius and inclination.
    const double rvdot = xn * am * am * beta / rm + g14 * dr + am * g13 * sini * diwc;

    const double snlamb = std::sin(xlamb);
    const double cslamb = std::cos(xlamb);
    // Unit vectors along the radius (u) and along the motion (v) from y4, y5 and the longitude.
    // With i = 90 degrees, node 0 and the satellite 90 degrees past it, y4 = 0.7071, y5 = 0 and
    // the longitude is 90 degrees: ux = 0, uy = 1 - 0.7071 * 1.4142 = 0 and uz = 2 * 0.7071 *
    // 0.7071 = 1, over the pole.
    double temp = 2.0 * (y5 * snlamb - y4 * cslamb);
    const double ux = y4 * temp + cslamb;
    const double vx = y5 * temp - snlamb;
    temp = 2.0 * (y5 * cslamb + y4 * snlamb);
    const double uy = -y4 * temp + snlamb;
    const double vy = -y5 * temp + cslamb;
    // departure: near 180 degrees the short-period term divided by cos(i0 / 2) grows
    // without bound and y4, y5 stop being the half-angle components of a rotation;
    // the step is refused, naming the cause, rather than giving NaN (or, with the root
    // clamped, radii far from the orbit's).
    const double cosHalfSq = 1.0 - y4 * y4 - y5 * y5;
    // The negated comparison also refuses NaN, so the square root below gets a real number of zero
    // or more.
    if (!(cosHalfSq >= 0.0))
    {
        ZeroOutputs(position, velocity);
        return OrbitCode::NearlyRetrograde;
    }
    temp = 2.0 * std::sqrt(cosHalfSq);
    const double uz = y4 * temp;
    const double vz = y5 * temp;

    const double k = Wgs72::XKMPER;
    position[0] = r * ux * k;
    position[1] = r * uy * k;
    position[2] = r * uz * k;
    bool finite = std::isfinite(position[0]) && std::isfinite(position[1]) && std::isfinite(position[2]);
    if (velocity)
    {
        velocity[0] = (rdot * ux + rvdot * vx) * k;
        velocity[1] = (rdot * uy + rvdot * vy) * k;
        velocity[2] = (rdot * uz + rvdot * vz) * k;
        finite = finite && std::isfinite(velocity[0]) && std::isfinite(velocity[1]) &&
                 std::isfinite(velocity[2]);
    }
    // departure: the report's models raise no code; a result that is not finite fails
    // the step, and a perigee inside the earth is a warning as in SGP4.
    if (!finite)
    {
        ZeroOutputs(position, velocity);
        return OrbitCode::KeplerFailed;
    }
    // departure: a negative eccentricity (the linear drag drives e below zero) puts the
    // perigee on the other side; the nearest approach is a (1 - |e|).
    return (1.0 - std::fabs(em)) * am < 1.0 ? OrbitCode::PerigeeInEarth : OrbitCode::Ok;
}

} // namespace

// DragSetup passes s.mm itself as mm, so nothing here may write to state.mm while the rates are
// being formed.
void SecularRates(const TLEElements& el, const MeanMotionRecord& mm, Sgp8State& s)
{
    const double theta2 = mm.theta2;
    const double theta4 = theta2 * theta2;
    s.sinio = std::sin(el.inclination);
    s.sinio2 = std::sin(0.5 * el.inclination);
    s.cosio2 = std::cos(0.5 * el.inclination);
    s.tthmun = 3.0 * theta2 - 1.0;
    s.unm5th = 1.0 - 5.0 * theta2;
    s.unmth2 = 1.0 - theta2;
    s.sing = std::sin(el.argPerigee);
    s.cosg = std::cos(el.argPerigee);

    const double po = mm.aodp * mm.betao2;
    const double pom2 = 1.0 / (po * po);
    // pardt1 scales the first-order J2 rates, pardt2 the second-order ones and pardt4 the J4 ones.
    const double pardt1 = 3.0 * CK2 * pom2 * mm.xnodp;
    const double pardt2 = pardt1 * CK2 * pom2;
    const double pardt4 = 1.25 * CK4 * pom2 * pom2 * mm.xnodp;
    // The first-order parts are stored on their own as well as inside the full rates, because the
    // propagators scale just these by z7 to follow the decay of the orbit.
    s.xmdt1 = 0.5 * pardt1 * mm.betao * s.tthmun;
    s.xgdt1 = -0.5 * pardt1 * s.unm5th;
    s.xhdt1 = -pardt1 * mm.cosio;
    s.xlldot = mm.xnodp + s.xmdt1 + 0.0625 * pardt2 * mm.betao * (13.0 - 78.0 * theta2 + 137.0 * theta4);
    s.omgdt = s.xgdt1 + 0.0625 * pardt2 * (7.0 - 114.0 * theta2 + 395.0 * theta4) +
              pardt4 * (3.0 - 36.0 * theta2 + 49.0 * theta4);
    s.xnodot = s.xhdt1 + (0.5 * pardt2 * (4.0 - 19.0 * theta2) + 2.0 * pardt4 * (3.0 - 7.0 * theta2)) *
                             mm.cosio;
}

bool Sgp8SimpleDrag(double relativeRatePerDay)
{
    // The sign does not matter and the limit itself counts as simple. The limit is 1.5e-6 per
    // minute: 1e-6 gives 0.00144 a day and simple drag, 2e-6 gives 0.00288 and the fitted model.
    return std::fabs(relativeRatePerDay) <= 2.16e-3;
}

Sgp8DragRates Sgp8FirstDerivatives(const TLEElements& el, const MeanMotionRecord& mm)
{
    Sgp8State s{};
    s.mm = mm;
    const DragTerms d = DragSetup(el, s);
    return {s.xndt, FittedEdot(d, el, s), s.xgdt1};
}

void Sgp8Init(Sgp8State& s, const TLEElements& el)
{
    const DragTerms d = CommonSetup(el, s);
    const MeanMotionRecord& mm = s.mm;
    const double eo = el.eccentricity, eosq = mm.eosq, betao2 = mm.betao2;
    const double eta = d.eta, eta2 = d.eta2, eeta = d.eeta, psim2 = d.psim2, alpha2 = d.alpha2;
    const double tsi = d.tsi, aodp = mm.aodp, sing = s.sing, cosg = s.cosg, cos2g = d.cos2g;
    const double b1 = d.b1, b2 = d.b2, b3 = d.b3, c0 = d.c0, c1 = d.c1, c4 = d.c4, c5 = d.c5;
    const double d1 = d.d1, d2 = d.d2, d3 = d.d3, d4 = d.d4, d5 = d.d5;
    const double xndt = s.xndt, xndtn = s.xndtn, xgdt1 = s.xgdt1;

    if (Sgp8SimpleDrag(xndtn * 1440.0))
    {
        s.isimp = true;
        // This rate holds the perigee distance a (1 - e) fixed to first order, since a varies as
        // n^(-2/3). With e = 0.01 and xndtn = 1e-6, edot is -6.6e-7 per minute.
        s.edot = -kTwoThirds * xndtn * (1.0 - eo);
        return;
    }
    s.isimp = false;
    const double d6 = eta * (30.0 + 22.5 * eta2);
    const double d7 = eta * (5.0 + 12.5 * eta2);
    const double d8 = 1.0 + eta2 * (6.75 + eta2);
    const double c8 = d1 * d7 * b2;
    const double c9 = d5 * d8 * b3;
    const double edot = FittedEdot(d, el, s);
    s.edot = edot;
    // From here on, names such as tsdtts, psdtps and c0dtc0 are rates divided by their own
    // quantity, so a product's rate is a sum. d20 is a third of n' / n, the relative rate of n
    // times a.
    const double d20 = 0.5 * kTwoThirds * xndtn;
    const double aldtal = eo * edot / alpha2;
    const double tsdtts = 2.0 * aodp * tsi * (d20 * betao2 + eo * edot);
    const double etdt = (edot + eo * tsdtts) * tsi * Wgs72::S;
    const double psdtps = -eta * etdt * psim2;
    const double sin2g = 2.0 * sing * cosg;
    // c0 varies as n a tsi^4 psim2^3.5 / sqrt(alpha2), and each factor gives one term here. A
    // change to c0 in DragSetup must be matched in this line.
    const double c0dtc0 = d20 + 4.0 * tsdtts - aldtal - 7.0 * psdtps;
    const double c1dtc1 = xndtn + 4.0 * aldtal + c0dtc0;
    const double d9 = eta * (6.0 + 68.0 * eosq) + eo * (20.0 + 15.0 * eta2);
    const double d10 = 5.0 * eta * (4.0 + eta2) + eo * (17.0 + 68.0 * eta2);
    const double d11 = eta * (72.0 + 18.0 * eta2);
    const double d12 = eta * (30.0 + 10.0 * eta2);
    const double d13 = 5.0 + 11.25 * eta2;
    const double d14 = tsdtts - 2.0 * psdtps;
    const double d15 = 2.0 * (d20 + eo * edot / betao2);
    const double d1dt = d1 * (d14 + d15);
    const double d2dt = etdt * d11;
    const double d3dt = etdt * d12;
    const double d4dt = etdt * d13;
    const double d5dt = d5 * d14;
    const double c4dt = b2 * (d1dt * d3 + d1 * d3dt);
    const double c5dt = b3 * (d5dt * d4 + d5 * d4dt);
    // The time derivative of the bracket in xndt. The xgdt1 term comes from the perigee turning,
    // which changes sing and cos2g.
    const double d16 = d9 * etdt + d10 * edot + b1 * (d1dt * d2 + d1 * d2dt) + c4dt * cos2g +
                       c5dt * sing + xgdt1 * (c5 * cosg - 2.0 * c4 * sin2g);
    const double xnddt = c1dtc1 * xndt + c1 * d16;
    const double eddot =
        c0dtc0 * edot -
        c0 * ((4.0 + 3.0 * eta2 + 30.0 * eeta + eosq * (15.5 + 21.0 * eta2)) * etdt +
              (5.0 + 15.0 * eta2 + eeta * (31.0 + 14.0 * eta2)) * edot +
              b1 * (d1dt * d6 + d1 * etdt * (30.0 + 67.5 * eta2)) +
              b2 * (d1dt * d7 + d1 * etdt * (5.0 + 37.5 * eta2)) * cos2g +
              b3 * (d5dt * d8 + d5 * etdt * eta * (13.5 + 4.0 * eta2)) * sing +
              xgdt1 * (c9 * cosg - 2.0 * c8 * sin2g));
    const double d25 = edot * edot;
    // The derivative of n' / n, which is n'' / n - (n' / n)^2.
    const double d17 = xnddt / mm.xnodp - xndtn * xndtn;
    const double tsddts = 2.0 * tsdtts * (tsdtts - d20) +
                          aodp * tsi * (kTwoThirds * betao2 * d17 - 4.0 * d20 * eo * edot +
                                        2.0 * (d25 + eo * eddot));
    const double etddt = (eddot + 2.0 * edot * tsdtts) * tsi * Wgs72::S + tsddts * eta;
    const double d18 = tsddts - tsdtts * tsdtts;
    const double d19 = -psdtps * psdtps / eta2 - eta * etddt * psim2 - psdtps * psdtps;
    const double d23 = etdt * etdt;
    const double d1ddt = d1dt * (d14 + d15) +
                         d1 * (d18 - 2.0 * d19 + kTwoThirds * d17 +
                               2.0 * (alpha2 * d25 / betao2 + eo * eddot) / betao2);
    // The third derivative of n, from differentiating xnddt = c1dtc1 * xndt + c1 * d16 once more;
    // the fit needs it to fix its exponent.
    const double xntrdt =
        xndt * (2.0 * kTwoThirds * d17 + 3.0 * (d25 + eo * eddot) / alpha2 -
                6.0 * aldtal * aldtal + 4.0 * d18 - 7.0 * d19) +
        c1dtc1 * xnddt +
        c1 * (c1dtc1 * d16 + d9 * etddt + d10 * eddot + d23 * (6.0 + 30.0 * eeta + 68.0 * eosq) +
              etdt * edot * (40.0 + 30.0 * eta2 + 272.0 * eeta) + d25 * (17.0 + 68.0 * eta2) +
              b1 * (d1ddt * d2 + 2.0 * d1dt * d2dt + d1 * (etddt * d11 + d23 * (72.0 + 54.0 * eta2))) +
              b2 * (d1ddt * d3 + 2.0 * d1dt * d3dt + d1 * (etddt * d12 + d23 * (30.0 + 30.0 * eta2))) *
                  cos2g +
              b3 * ((d5dt * d14 + d5 * (d18 - 2.0 * d19)) * d4 + 2.0 * d4dt * d5dt +
                    d5 * (etddt * d13 + 22.5 * eta * d23)) *
                  sing +
              xgdt1 * ((7.0 * d20 + 4.0 * eo * edot / betao2) * (c5 * cosg - 2.0 * c4 * sin2g) +
                       ((2.0 * c5dt * cosg - 4.0 * c4dt * sin2g) -
                        xgdt1 * (c5 * sing + 4.0 * c4 * cos2g))));
    // The scale 1e9 enters every term of pp squared and cancels; it only lifts products of very
    // small rates into a moderate range.
    const double tmnddt = xnddt * 1e9;
    const double temp = tmnddt * tmnddt - xndt * 1e18 * xntrdt;
    // Solves for n0 + xnd (1 - (1 - gamma t)^pp) having the three derivatives above at t = 0.
    // Derivatives 4, -12 and 24 give temp = 144 - 96 = 48, pp = (48 + 144) / 48 = 4, gamma = -24 /
    // (-12 * 2) = 1 and xnd = 4 / 4 = 1.
    s.pp = (temp + tmnddt * tmnddt) / temp;
    s.gamma = -xntrdt / (xnddt * (s.pp - 2.0));
    s.xnd = xndt / (s.pp * s.gamma);
    // The eccentricity shares gamma with the mean motion, so its first two derivatives are enough
    // to fix qq and ed.
    s.qq = 1.0 - eddot / (edot * s.gamma);
    s.ed = edot / (s.qq * s.gamma);
    s.ovgpp = 1.0 / (s.gamma * (s.pp + 1.0));
}

void Sdp8Init(Sgp8State& s, const TLEElements& el)
{
    CommonSetup(el, s);
    s.isimp = true;
    // SDP8 uses the linear rates whatever the size of the drag, so Sgp8SimpleDrag is not asked
    // here.
    s.edot = -kTwoThirds * s.xndtn * (1.0 - el.eccentricity);
    // The inputs have to be complete before DeepSpaceInit at the end, and they take their values
    // from what CommonSetup has just put into s.
    DeepSpaceInputs& in = s.deep.in;
    in.eosq = s.mm.eosq;
    in.sinio = s.sinio;
    in.cosio = s.mm.cosio;
    in.betao = s.mm.betao;
    in.aodp = s.mm.aodp;
    in.theta2 = s.mm.theta2;
    in.sinomo = s.sing;
    in.cosomo = s.cosg;
    in.betao2 = s.mm.betao2;
    in.xmdot = s.xlldot;
    in.omgdot = s.omgdt;
    in.xnodot = s.xnodot;
    in.xnodp = s.mm.xnodp;
    DeepSpaceInit(el, s.deep);
}

int Sgp8Propagate(double t, const TLEElements& el, const Sgp8State& s, double* position,
                  double* velocity)
{
    double xmam = Fmod2p(el.meanAnomaly + s.xlldot * t);
    double omgasm = el.argPerigee + s.omgdt * t;
    double xnodes = el.node + s.xnodot * t;
    double xn, em, z1;
    if (s.isimp)
    {
        xn = s.mm.xnodp + s.xndt * t;
        em = el.eccentricity + s.edot * t;
        // z1 is the extra mean anomaly, the integral of n - n0 over t. With xndt = 1e-9 and t =
        // 1440, n grows by 1.44e-6 and z1 is 0.00104 radians.
        z1 = 0.5 * s.xndt * t * t;
    }
    else
    {
        // Once gamma * t passes 1 the base is negative, and with a fractional pp the power is NaN;
        // Finish then returns KeplerFailed with zero outputs.
        const double temp = 1.0 - s.gamma * t;
        const double temp1 = std::pow(temp, s.pp);
        xn = s.mm.xnodp + s.xnd * (1.0 - temp1);
        em = el.eccentricity + s.ed * (1.0 - std::pow(temp, s.qq));
        // The same integral for the fitted model; temp * temp1 is the power pp + 1, and ovgpp is
        // the divisor that integration brings.
        z1 = s.xnd * (t + s.ovgpp * (temp * temp1 - 1.0));
    }
    // The factor 3.5 * 2/3 = 7/3 arises because the first-order rates vary as n / a^2, that is as
    // n^(7/3). z7 times such a rate is the angle gained as n grows.
    const double z7 = 3.5 * kTwoThirds * z1 / s.mm.xnodp;
    xmam = Fmod2p(xmam + z1 + z7 * s.xmdt1);
    omgasm += z7 * s.xgdt1;
    xnodes += z7 * s.xhdt1;
    return Finish(s, xn, em, omgasm, xnodes, xmam, s.sinio2, position, velocity);
}

int Sdp8Propagate(double t, const TLEElements& el, Sgp8State& s, double* position,
                  double* velocity)
{
    DeepSpaceState& d = s.deep;
    const double z1 = 0.5 * s.xndt * t * t;
    const double z7 = 3.5 * kTwoThirds * z1 / s.mm.xnodp;
    // The working elements are set afresh from the epoch values at each step, because the calls
    // below change them and s.deep outlives the step.
    d.t = t;
    d.xll = el.meanAnomaly + s.xlldot * t;
    d.omgasm = el.argPerigee + s.omgdt * t + z7 * s.xgdt1;
    d.xnodes = el.node + s.xnodot * t + z7 * s.xhdt1;
    d.em = el.eccentricity;
    d.xinc = el.inclination;
    d.xn = s.mm.xnodp;

    DeepSpaceSecular(el, d);

    // Drag on n is added after the deep-space secular step and only to a local, so d.xn stays
    // without it. Eccentricity and mean anomaly get their drag in d, before the periodics are
    // applied.
    const double xn = d.xn + s.xndt * t;
    d.em += s.edot * t;
    d.xll += z1 + z7 * s.xmdt1;

    DeepSpacePeriodics(el, d);
    DeepSpaceTurnNegativeInclination(d);

    // Read only now, when secular, drag and periodic changes are all in d.xll.
    const double xmam = Fmod2p(d.xll);
    // The half-angle sine is taken from d.xinc after the periodics and the turn of a negative
    // inclination, so it matches the node and perigee passed with it.
    return Finish(s, xn, d.em, d.omgasm, d.xnodes, xmam, std::sin(0.5 * d.xinc), position,
                  velocity);
}
