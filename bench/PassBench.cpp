// The pass step of a recalculation over the default 24-hour window, as the
// main window runs it: minutes from the epoch to the track start, the chart
// track at 0.1-minute steps, then the time labels at 1 minute when the track
// clears the horizon. Sites where the satellite passes and where it never
// rises; a near-earth (SGP4) and a deep-space (SDP4) satellite.
#include "Common/AzElTrack.h"
#include "Common/DateTimeUtils.h"
#include "Common/NoradSat.h"
#include "Pelorin/ZOVAzElLabels.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// The ISS element set of the Wikipedia article "Two-line element set", and
// the deep-space test set 11801 of Spacetrack Report No. 3.
TLEData Elements(bool deep)
{
    TLEData tle;
    if (deep)
    {
        tle.name = "11801";
        tle.line1 = "1 11801U          80230.29629788  .01431103  00000-0  14311-1      13";
        tle.line2 = "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848    13";
    }
    else
    {
        tle.name = "ISS (ZARYA)";
        tle.line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
        tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    }
    return tle;
}

// state.range(0): 1 deep-space satellite; range(1): site latitude in degrees.
void BM_PassRecalculation24Hours(benchmark::State& state)
{
    NoradSat sat;
    if (!sat.SetTLE(Elements(state.range(0) == 1)))
    {
        state.SkipWithError("element set did not decode");
        return;
    }
    const double latitude = static_cast<double>(state.range(1));
    const double longitude = 151.2093;
    const double altitudeKm = 0.058;
    wxDateTime start = PtimeToWxDateTime(sat.GetEpoch(false));
    AzElTrack track;
    ZOVAzElLabels labels;
    for (auto _ : state)
    {
        track.Clear();
        labels.Clear();
        const double t0 = ZOVAzElLabels::TrackStartMinutes(sat, start);
        const double t1 = 24 * 60.0 + t0;
        bool ok =
            std::isfinite(t0) && track.Calc(sat, latitude, longitude, altitudeKm, t0, t1, 0.1);
        if (ok && !track.points.empty() && track.maxElevation > 0)
            ok = labels.CalcPass(sat, latitude, longitude, altitudeKm, t0, t1, 1.0);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["points"] = static_cast<double>(track.points.size());
    state.counters["labels"] = static_cast<double>(labels.m_List.size());
}
BENCHMARK(BM_PassRecalculation24Hours)
    ->ArgNames({"deep", "lat"})
    ->Args({0, -34})
    ->Args({0, -89}) // the ISS never rises: no labels are computed
    ->Args({1, -34})
    ->Unit(benchmark::kMillisecond);

} // namespace
