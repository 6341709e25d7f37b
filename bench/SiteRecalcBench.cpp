// What a site change computes before the chart is redrawn, at 1920 x 1080
// with a 24-hour ISS track, time labels, a horizon profile and antenna
// limits (the frame of SiteChangeBench.cpp): the new coordinate taken from
// the entries, the entries and the station label brought up to date, then
// the chart track and its labels. Recalculate(true) is this and RedrawPlot.
// The toolkit and the display come from ChartBench.cpp's application object
// (run under xvfb-run -a).
#include "Pelorin/MainFrame.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>

namespace
{

MainFrame* RecalcFrame()
{
    static MainFrame* frame = []
    {
        auto* f = new MainFrame;
        f->m_PlotPanel->SetSize(0, 0, 1920, 1080);
        f->m_PlotPanel->ResetBitmap();
        f->ScaleFonts();
        TLEData tle;
        tle.name = "ISS (ZARYA)";
        tle.line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
        tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
        f->m_TLE = tle;
        f->m_Sat.SetTLE(tle);
        f->m_TLELoaded = true;
        f->m_TrackHours = 24;
        f->m_TrackMinutes = 0;
        f->m_ShowTimeLabels = true;
        for (int az = -180; az <= 180; az += 15)
            f->m_Horizon.AddPoint(
                {static_cast<double>(az), 3 + (az + 180) % 40 / 4.0, az % 60 == 0 ? "Ridge" : ""});
        f->m_Horizon.Normalise(true);
        f->m_HorizonFile = "/srv/station/Horizon.txt";
        f->m_ShowHorizon = true;
        f->m_ShowHorizonLabels = true;
        f->m_ShowAntennaLimits = true;
        f->m_LimAzLeft = -150;
        f->m_LimAzRight = 120;
        f->m_LimElLower = 5;
        f->m_LimElUpper = 80;
        f->m_LimXLower = -60;
        f->m_LimXUpper = 50;
        f->m_LimYLower = -70;
        f->m_LimYUpper = 65;
        f->TransferDataFromWindow();
        f->Recalculate(true);
        return f;
    }();
    return frame;
}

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
    MainFrame& f = *RecalcFrame();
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
    MainFrame& f = *RecalcFrame();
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
    MainFrame& f = *RecalcFrame();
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
