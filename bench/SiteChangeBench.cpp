// The chart at 1920 x 1080 with a 24-hour ISS track, time labels, a horizon
// profile and antenna limits, for each of the four views, as a user meets
// it: the site walking through new latitudes (the coordinate taken from the
// entries, the pass and labels computed again and the chart redrawn, each
// latitude one not met before), the redraw alone, and the first redraw after
// the panel was resized. The toolkit and the display come from
// ChartBench.cpp's application object (run under xvfb-run -a).
#include "bench/SiteFrame.h"
#include "Pelorin/MainFrame.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <string>

namespace
{

const int kWalk = 60; // latitudes a walk goes through

bool HasDisplay(benchmark::State& state)
{
    if (dynamic_cast<wxApp*>(wxAppConsole::GetInstance()))
        return true;
    state.SkipWithError("needs a display (xvfb-run -a)");
    return false;
}

MainFrame& Prepare(bool zenith, bool xy, bool xOverY, bool keep)
{
    MainFrame& f = *SiteFrame();
    f.m_ZenithView = zenith;
    f.m_XYView = xy;
    f.m_XOverY = xOverY;
    f.m_ShowAzElLimits = !xy;
    f.m_ShowXYLimits = xy;
    f.m_PlotPanel->keepWork = keep;
    f.m_PlotPanel->SetSize(0, 0, 1920, 1080);
    f.RedrawPlot();
    return f;
}

// One site change a step, each to a latitude the walk has not met: one
// minute of arc further north, as typing into the minutes entry does, over
// ever new degrees.
void SiteWalk(benchmark::State& state, bool zenith, bool xy, bool xOverY, bool keep)
{
    if (!HasDisplay(state))
        return;
    MainFrame& f = Prepare(zenith, xy, xOverY, keep);
    static int walked = 0;
    for (auto _ : state)
    {
        const int minutes = walked++ % (30 * 60);
        f.m_LatDeg = 20 + minutes / 60;
        f.m_LatMin = minutes % 60 + 0.5;
        f.Recalculate(true);
    }
    f.m_PlotPanel->keepWork = true;
}

void RedrawAlone(benchmark::State& state, bool zenith, bool xy, bool xOverY, bool keep)
{
    if (!HasDisplay(state))
        return;
    MainFrame& f = Prepare(zenith, xy, xOverY, keep);
    for (auto _ : state)
        f.RedrawPlot();
    f.m_PlotPanel->keepWork = true;
}

// The first redraw after a resize, as dragging the window's edge gives
// them: each at a size neither of the last redraws had (about 1920 x 1080).
void ResizeRedraw(benchmark::State& state, bool zenith, bool xy, bool xOverY, bool keep)
{
    if (!HasDisplay(state))
        return;
    MainFrame& f = Prepare(zenith, xy, xOverY, keep);
    static int resized = 0;
    for (auto _ : state)
    {
        const int less = 1 + resized++ % 100;
        f.m_PlotPanel->SetSize(0, 0, 1920 - less, 1080 - less);
        f.RedrawPlot();
    }
    f.m_PlotPanel->SetSize(0, 0, 1920, 1080);
    f.m_PlotPanel->keepWork = true;
}

struct View
{
    const char* name;
    bool zenith, xy, xOverY;
};

const View kViews[] = {{"HorizonChart", false, false, false},
                       {"SkyChartAzEl", true, false, false},
                       {"SkyChartXOverY", true, true, true},
                       {"SkyChartYOverX", true, true, false}};

using Run = void (*)(benchmark::State&, bool, bool, bool, bool);

const bool g_registered = [] {
    auto add = [](const char* what, Run run, bool keep) {
        for (const View& v : kViews)
        {
            const std::string name = std::string("BM_") + what + v.name;
            auto* b = benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) {
                run(s, v.zenith, v.xy, v.xOverY, keep);
            });
            b->Unit(benchmark::kMillisecond);
            if (run == SiteWalk)
                b->Iterations(kWalk);
        }
    };
    add("SiteWalk", SiteWalk, true);
    add("SiteRedraw", RedrawAlone, true);
    // The same with nothing kept from one redraw to the next: every layer drawn.
    add("SiteRedrawFull", RedrawAlone, false);
    add("ResizeRedraw", ResizeRedraw, true);
    add("ResizeRedrawFull", ResizeRedraw, false);
    return true;
}();

} // namespace
