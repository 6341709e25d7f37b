/*
 * Keeps the result of the last orbit run that ended without error or warning, and hands it back
 * when the same elements and time span are asked for again. CalcOrbit first tries the kept run;
 * otherwise it drops it, lets the satellite compute, and keeps the new result if it qualifies.
 * LookTerms derives per-sample terms from the kept run on first demand, and they live exactly as
 * long as that run.
 */
#include "Common/OrbitRunCache.h"

#include "Common/OrbitModels.h"

#include <cstring>

namespace
{
// Stricter than ==: 0.0 and -0.0 count as different, which costs only a new run, while a NaN
// matches itself.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every field the orbit models read, compared bit for bit.
bool SameElements(const TLEElements& a, const TLEElements& b)
{
    return SameBits(a.epoch, b.epoch) && SameBits(a.ndot2, b.ndot2) &&
           SameBits(a.nddot6, b.nddot6) && SameBits(a.bstar, b.bstar) &&
           SameBits(a.inclination, b.inclination) && SameBits(a.node, b.node) &&
           SameBits(a.eccentricity, b.eccentricity) && SameBits(a.argPerigee, b.argPerigee) &&
           SameBits(a.meanAnomaly, b.meanAnomaly) && SameBits(a.meanMotion, b.meanMotion) &&
           a.catalogNumber == b.catalogNumber && a.elementSet == b.elementSet &&
           a.revNumber == b.revNumber && a.classification == b.classification &&
           a.ephemerisType == b.ephemerisType &&
           std::memcmp(a.designator, b.designator, sizeof a.designator) == 0;
}

// The elements are left out: on a hit the target already holds equal ones, and the cache keeps its
// own in m_Elements.
void CopyOrbit(const NoradSat& from, NoradSat& to)
{
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
    to.t = from.t;
    to.vx = from.vx;
    to.vy = from.vy;
    to.vz = from.vz;
    to.orbitComputed = from.orbitComputed;
    to.modelError = from.modelError;
    to.gmstAtEpoch = from.gmstAtEpoch;
    to.modelName = from.modelName;
}
} // namespace

bool OrbitRunCache::Matches(const NoradSat& sat, double t0, double t1, double step) const
{
    return m_Kept && sat.valid && SameBits(t0, m_T0) && SameBits(t1, m_T1) &&
           SameBits(step, m_Step) && SameElements(sat.elements, m_Elements);
}

bool OrbitRunCache::CalcOrbit(NoradSat& sat, double t0, double t1, double step)
{
    if (Matches(sat, t0, t1, step))
    {
        CopyOrbit(m_Orbit, sat);
        ++m_RunsServed;
        return true;
    }
    // Dropped before computing, so a run that fails or ends with a warning leaves nothing to be
    // served later.
    Clear();
    const bool computed = sat.CalcOrbit(t0, t1, step);
    if (computed && sat.modelError == OrbitCode::Ok)
    {
        CopyOrbit(sat, m_Orbit);
        m_Elements = sat.elements;
        m_T0 = t0;
        m_T1 = t1;
        m_Step = step;
        m_Kept = true;
    }
    return computed;
}

// The terms must go with the orbit, since LookTerms takes non-empty terms as belonging to the kept
// run.
void OrbitRunCache::Clear()
{
    m_Kept = false;
    m_Orbit.ClearOrbit();
    m_LookTerms.clear();
}

// The returned vector is emptied by the next Clear, which includes any CalcOrbit that misses.
const std::vector<AzElSatellite>* OrbitRunCache::LookTerms()
{
    if (!m_Kept)
        return nullptr;
    // A kept run holds at least one sample, so empty terms are not yet worked out.
    if (m_LookTerms.empty())
    {
        const std::size_t count = m_Orbit.t.size();
        m_LookTerms.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            m_LookTerms.push_back(SatelliteLookTerms(m_Orbit, i));
        ++m_TermsWorkedOut;
    }
    return &m_LookTerms;
}
