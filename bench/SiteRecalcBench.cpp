// What a site change computes before the chart is redrawn, at 1920 x 1080
// with a 24-hour ISS track, time labels, a horizon profile and antenna
// limits (the frame of SiteFrame.h): the new coordinate taken from
// the entries, the entries and the station label brought up to date, then
// the chart track and its labels. Recalculate(true) is this and RedrawPlot.
// The toolkit and the display come from ChartBench.cpp's application object
// (run under xvfb-run -a).
#include "bench/SiteFrame.h"
#include "Pelorin/MainFrame.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>

namespace
{

bool HaveDisplay(benchmark::State& state)
{
    if (dynamic_cast<wxApp*>(wxAppConsole::GetInstance()))
        return true;
    state.SkipWithError("needs a display (xvfb-run -a)");
    return false;
}

// Recalculate(true) without its RedrawPlot: as typing into the latitude's
// minutes entry does.
void BM_SiteRecalcWithoutRedraw(benchmark::State& state)
{
    if (!HaveDisplay(state))
        return;
    MainFrame& f = *SiteFrame();
    int step = 0;
    bool above = false;
    for (auto _ : state)
    {
        f.m_LatMin = (step++ % 2) ? 10 : 20;
        f.Recalculate(false);
        f.m_PassFailed = !f.CalcTrack(f.m_Sat, above);
    }
    state.counters["points"] = static_cast<double>(f.m_Track.points.size());
    state.counters["labels"] = static_cast<double>(f.m_Labels.m_List.size());
}
BENCHMARK(BM_SiteRecalcWithoutRedraw)->Unit(benchmark::kMillisecond);

// The site fields, entries and station label alone.
void BM_SiteRecalcEntriesOnly(benchmark::State& state)
{
    if (!HaveDisplay(state))
        return;
    MainFrame& f = *SiteFrame();
    int step = 0;
    for (auto _ : state)
    {
        f.m_LatMin = (step++ % 2) ? 10 : 20;
        f.Recalculate(false);
    }
}
BENCHMARK(BM_SiteRecalcEntriesOnly)->Unit(benchmark::kMicrosecond);

// The chart track and labels alone, at alternating sites.
void BM_SiteRecalcTrackOnly(benchmark::State& state)
{
    if (!HaveDisplay(state))
        return;
    MainFrame& f = *SiteFrame();
    const double latitude = f.m_Latitude;
    int step = 0;
    bool above = false;
    for (auto _ : state)
    {
        f.m_Latitude = latitude + ((step++ % 2) ? 0.1 : 0.2);
        benchmark::DoNotOptimize(f.CalcTrack(f.m_Sat, above));
    }
    f.m_Latitude = latitude;
}
BENCHMARK(BM_SiteRecalcTrackOnly)->Unit(benchmark::kMillisecond);

} // namespace
