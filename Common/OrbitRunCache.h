// The orbit of a satellite's last clean run and the look terms of each of its
// samples, kept for a later run of the same elements over the same samples:
// a new station moves no satellite, so a site change need neither propagate
// again nor work out the satellite's side of the look angles again.
#pragma once

#include "Common/AzElTrack.h"
#include "Common/NoradSat.h"
#include "Common/TLEElements.h"

#include <cstddef>
#include <vector>

class OrbitRunCache
{
public:
    // Leaves sat exactly as sat.CalcOrbit(t0, t1, step) would, copying the
    // kept run when it matches sat's elements and the samples, and keeping
    // sat's run when it was clean (every sample propagated without a code).
    // A run that logs is never kept, so each repeat logs again.
    bool CalcOrbit(NoradSat& sat, double t0, double t1, double step);
    void Clear();
    // Whether a run is kept: the last CalcOrbit was clean.
    bool HoldsRun() const { return m_Kept; }
    // The look terms of each sample of the kept run, in sample order
    // (SatelliteLookTerms of the run's satellite), worked out once per run;
    // nullptr while no run is kept. Valid until the next CalcOrbit or Clear.
    const std::vector<AzElSatellite>* LookTerms();

    // What the cache has saved so far: the runs served from a kept run
    // without propagating, and the runs whose look terms were worked out.
    std::size_t RunsServed() const { return m_RunsServed; }
    std::size_t TermsWorkedOut() const { return m_TermsWorkedOut; }

private:
    bool Matches(const NoradSat& sat, double t0, double t1, double step) const;

    bool m_Kept = false;
    TLEElements m_Elements{};
    double m_T0 = 0.0;
    double m_T1 = 0.0;
    double m_Step = 0.0;
    NoradSat m_Orbit; // only the orbit's members are used
    std::vector<AzElSatellite> m_LookTerms; // empty until asked for
    std::size_t m_RunsServed = 0;
    std::size_t m_TermsWorkedOut = 0;
};
