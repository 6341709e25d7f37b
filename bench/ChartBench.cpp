// One full redraw of each chart at 1920 x 1080 with a 24-hour ISS track,
// time labels every minute, a horizon profile and antenna limits. Needs a
// display (run under xvfb-run -a); without one these benchmarks are skipped
// and the others run as before.
#include "Pelorin/MainFrame.h"
#include "tests/support/StationScene.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/image.h>

#include <cstdlib>

namespace
{

class BenchGuiApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

class BenchConsoleApp : public wxAppConsole
{
public:
    bool OnInit() override { return true; }
    int OnRun() override { return 0; }
};

// The benchmark entry point initialises the toolkit through whatever
// application object this gives: the GUI one only when a display exists, so
// that the benchmarks of other areas still run without one.
wxAppConsole* CreateBenchApp()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) || (wayland && *wayland))
        return new BenchGuiApp;
    return new BenchConsoleApp;
}
wxAppInitializer g_benchApp(CreateBenchApp);

MainFrame* Frame()
{
    static MainFrame* frame = [] {
        wxInitAllImageHandlers();
        wxTheApp->SetAppName("Pelorin");
        auto* f = new MainFrame;
        f->m_PlotPanel->SetSize(0, 0, 1920, 1080);
        f->m_PlotPanel->ResetBitmap();
        f->ScaleFonts();

        StationScene::LoadIss(*f);
        f->m_Track.Calc(f->m_Sat, f->m_Latitude, f->m_Longitude, f->m_AltitudeKm, 0, 24 * 60, 1);
        f->m_Labels.CalcPass(f->m_Sat, f->m_Latitude, f->m_Longitude, f->m_AltitudeKm, 0,
                             24 * 60, 1);
        f->m_TrackPresent = true;

        StationScene::AddRidgeHorizon(f->m_Horizon);
        f->m_ShowHorizonLabels = true;
        StationScene::SetAzElLimits(*f);
        StationScene::SetXYLimits(*f);
        return f;
    }();
    return frame;
}

void Redraw(benchmark::State& state, bool zenith, bool xy, bool xOverY, bool limits = true)
{
    if (!dynamic_cast<wxApp*>(wxAppConsole::GetInstance()))
    {
        state.SkipWithError("needs a display (xvfb-run -a)");
        return;
    }
    MainFrame& f = *Frame();
    f.m_ZenithView = zenith;
    f.m_XYView = xy;
    f.m_XOverY = xOverY;
    f.m_ShowAzElLimits = !xy;
    f.m_ShowXYLimits = xy;
    f.m_ShowAntennaLimits = limits;
    for (auto _ : state)
        f.RedrawPlot();
}

void BM_RedrawHorizonChart(benchmark::State& state)
{
    Redraw(state, false, false, false);
}
void BM_RedrawSkyChartAzEl(benchmark::State& state)
{
    Redraw(state, true, false, false);
}
void BM_RedrawSkyChartXOverY(benchmark::State& state)
{
    Redraw(state, true, true, true);
}
void BM_RedrawSkyChartYOverX(benchmark::State& state)
{
    Redraw(state, true, true, false);
}

// The same charts without the antenna-limit hatching, whose emulated raster
// operation reads pixels back from the chart.
void BM_RedrawHorizonChartNoLimits(benchmark::State& state)
{
    Redraw(state, false, false, false, false);
}
void BM_RedrawSkyChartAzElNoLimits(benchmark::State& state)
{
    Redraw(state, true, false, false, false);
}

BENCHMARK(BM_RedrawHorizonChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawSkyChartAzEl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawSkyChartXOverY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawSkyChartYOverX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawHorizonChartNoLimits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawSkyChartAzElNoLimits)->Unit(benchmark::kMillisecond);

} // namespace
