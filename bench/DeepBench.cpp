// Deep-space and state-vector propagation: one SDP4 step, a day of deep-space samples
// through the satellite record, and a day of state-vector integration, at the pass
// track's 0.1-minute spacing.
#include "Common/DeepSpace.h"
#include "Common/NoradSat.h"
#include "Common/StateVector.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// Spacetrack Report No. 3 test set 11801 (deep space, not resonant) and a Molniya-type
// set in the 12-hour resonance.
const char* k11801Line1 = "1 11801U          80230.29629788  .01431103  00000-0  14311-1      13";
const char* k11801Line2 = "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848    13";
const char* kMolniyaLine1 = "1 99998U          23001.00000000  .00000000  00000-0  00000-0 0    10";
const char* kMolniyaLine2 = "2 99998  63.4000 100.0000 7200000 270.0000  10.0000  2.00563000    10";

wxString WithChecksum(const char* text)
{
    wxString line(text);
    line = line.Left(68);
    return line + wxString::Format("%i", TLEChecksum(line));
}

void BM_Sdp4Step(benchmark::State& bench)
{
    TLEElements el{};
    ParseTLE(k11801Line1, k11801Line2, el);
    Sdp4State state;
    Sdp4Init(el, state);
    double t = 0.0, p[3], v[3];
    for (auto _ : bench)
    {
        benchmark::DoNotOptimize(Sdp4Propagate(t, el, state, p, v));
        t = t < 1440.0 ? t + 0.1 : 0.0;
    }
}
BENCHMARK(BM_Sdp4Step);

void BM_DeepSpacePass24h(benchmark::State& bench)
{
    NoradSat sat;
    if (bench.range(0) == 0)
        sat.SetTLELines("11801", k11801Line1, k11801Line2);
    else
        sat.SetTLELines("MOLNIYA", WithChecksum(kMolniyaLine1), WithChecksum(kMolniyaLine2));
    for (auto _ : bench)
        benchmark::DoNotOptimize(sat.CalcOrbit(0.0, 1440.0, 0.1));
    bench.SetLabel(bench.range(0) == 0 ? "SDP4 11801" : "SDP4 Molniya, resonant");
}
BENCHMARK(BM_DeepSpacePass24h)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StateVectorRun24h(benchmark::State& bench)
{
    // 400 km circular orbit at 51.6 degrees, sun and moon included.
    const double r = 6778135.0, v = std::sqrt(3.9860044e14 / r), i = 51.6 * M_PI / 180.0;
    TLEElements el{};
    el.epoch = 2459945.5;
    el.ephemerisType = 'H';
    el.inclination = r;
    el.meanAnomaly = v * std::cos(i);
    el.meanMotion = v * std::sin(i);
    for (auto _ : bench)
    {
        StateVectorState state;
        StateVectorInit(el, state);
        double p[3], w[3];
        for (int k = 0; k <= 14400; ++k)
            benchmark::DoNotOptimize(IntegrateState(k * 0.1, el, state, p, w));
    }
}
BENCHMARK(BM_StateVectorRun24h)->Unit(benchmark::kMillisecond);

} // namespace
