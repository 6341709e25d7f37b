// Time labels of a day's pass: the labels alone at the default 1-minute step,
// and what a recalculation computes (the chart track in 0.1-minute steps, then
// the labels), for the ISS from a mid-latitude site.
#include "Common/AzElTrack.h"
#include "Common/NoradSat.h"
#include "Pelorin/ZOVAzElLabels.h"

#include <benchmark/benchmark.h>

namespace
{

// The ISS element set of the Wikipedia article "Two-line element set".
bool IssSatellite(NoradSat& sat)
{
    TLEData tle;
    tle.name = "ISS (ZARYA)";
    tle.line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    return sat.SetTLE(tle);
}

void BM_Labels24Hours(benchmark::State& state)
{
    NoradSat sat;
    if (!IssSatellite(sat))
    {
        state.SkipWithError("element set did not decode");
        return;
    }
    ZOVAzElLabels labels;
    for (auto _ : state)
    {
        bool ok = labels.CalcPass(sat, -33.8688, 151.2093, 0.05, 0.0, 1440.0, 1.0);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["labels"] = static_cast<double>(labels.m_List.size());
}
BENCHMARK(BM_Labels24Hours)->Unit(benchmark::kMillisecond);

void BM_TrackAndLabels24Hours(benchmark::State& state)
{
    NoradSat sat;
    if (!IssSatellite(sat))
    {
        state.SkipWithError("element set did not decode");
        return;
    }
    AzElTrack track;
    ZOVAzElLabels labels;
    for (auto _ : state)
    {
        bool ok = track.Calc(sat, -33.8688, 151.2093, 0.05, 0.0, 1440.0, 0.1) &&
                  labels.CalcPass(sat, -33.8688, 151.2093, 0.05, 0.0, 1440.0, 1.0);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["points"] = static_cast<double>(track.points.size());
    state.counters["labels"] = static_cast<double>(labels.m_List.size());
}
BENCHMARK(BM_TrackAndLabels24Hours)->Unit(benchmark::kMillisecond);

} // namespace
