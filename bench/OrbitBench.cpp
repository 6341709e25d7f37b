// Orbit propagation speed: one SGP4 step, and a whole day's pass in
// 0.1-minute steps (14,401 samples with look angles) for a near-earth set.
#include "Common/AzElTrack.h"
#include "Common/NoradSat.h"
#include "Common/OrbitModels.h"

#include <benchmark/benchmark.h>

namespace
{

// Spacetrack Report No. 3 test set 88888 (near earth, period 89.7 minutes).
const char* const kLine1 = "1 88888U          80275.98708465  .00073094  13844-3  66816-4 0    87";
const char* const kLine2 = "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  1058";

void BM_Sgp4Step(benchmark::State& state)
{
    TLEElements el{};
    ParseTLE(kLine1, kLine2, el);
    Sgp4State st;
    Sgp4Init(el, st);
    double t = 0.0;
    double r[3], v[3];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Sgp4Propagate(t, el, st, r, v));
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(v);
        t += 0.1;
        if (t > 1440.0)
            t = 0.0;
    }
}
BENCHMARK(BM_Sgp4Step);

void BM_Pass24Hours(benchmark::State& state)
{
    NoradSat sat;
    TLEData tle;
    tle.name = "BENCH";
    tle.line1 = kLine1;
    tle.line2 = kLine2;
    if (!sat.SetTLE(tle))
    {
        state.SkipWithError("element set did not decode");
        return;
    }
    AzElTrack track;
    for (auto _ : state)
    {
        bool ok = track.Calc(sat, -35.3, 149.1, 0.6, 0.0, 1440.0, 0.1);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(track.points.data());
    }
    state.counters["samples"] = static_cast<double>(sat.t.size());
}
BENCHMARK(BM_Pass24Hours)->Unit(benchmark::kMillisecond);

} // namespace
