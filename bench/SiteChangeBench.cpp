// A site change at 1920 x 1080 with a 24-hour ISS track, time labels, a
// horizon profile and antenna limits: the new coordinate taken from the
// entries, the pass and labels computed again and the chart redrawn, for
// each of the four views; and the redraw alone. The toolkit and the display
// come from ChartBench.cpp's application object (run under xvfb-run -a).
#include "bench/SiteFrame.h"
#include "Pelorin/MainFrame.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>

namespace
{

void Prepare(MainFrame& f, bool zenith, bool xy, bool xOverY)
{
    f.m_ZenithView = zenith;
    f.m_XYView = xy;
    f.m_XOverY = xOverY;
    f.m_ShowAzElLimits = !xy;
    f.m_ShowXYLimits = xy;
}

void SiteChange(benchmark::State& state, bool zenith, bool xy, bool xOverY)
{
    if (!dynamic_cast<wxApp*>(wxAppConsole::GetInstance()))
    {
        state.SkipWithError("needs a display (xvfb-run -a)");
        return;
    }
    MainFrame& f = *SiteFrame();
    Prepare(f, zenith, xy, xOverY);
    f.RedrawPlot();
    int step = 0;
    for (auto _ : state)
    {
        // As typing into the latitude's minutes entry does.
        f.m_LatMin = (step++ % 2) ? 10 : 20;
        f.Recalculate(true);
    }
}

void RedrawAlone(benchmark::State& state, bool zenith, bool xy, bool xOverY, bool keep = true)
{
    if (!dynamic_cast<wxApp*>(wxAppConsole::GetInstance()))
    {
        state.SkipWithError("needs a display (xvfb-run -a)");
        return;
    }
    MainFrame& f = *SiteFrame();
    Prepare(f, zenith, xy, xOverY);
    f.m_PlotPanel->keepWork = keep;
    f.RedrawPlot();
    for (auto _ : state)
        f.RedrawPlot();
    f.m_PlotPanel->keepWork = true;
}

void BM_SiteChangeHorizonChart(benchmark::State& s) { SiteChange(s, false, false, false); }
void BM_SiteChangeSkyChartAzEl(benchmark::State& s) { SiteChange(s, true, false, false); }
void BM_SiteChangeSkyChartXOverY(benchmark::State& s) { SiteChange(s, true, true, true); }
void BM_SiteChangeSkyChartYOverX(benchmark::State& s) { SiteChange(s, true, true, false); }
void BM_SiteRedrawHorizonChart(benchmark::State& s) { RedrawAlone(s, false, false, false); }
void BM_SiteRedrawSkyChartAzEl(benchmark::State& s) { RedrawAlone(s, true, false, false); }
void BM_SiteRedrawSkyChartXOverY(benchmark::State& s) { RedrawAlone(s, true, true, true); }
void BM_SiteRedrawSkyChartYOverX(benchmark::State& s) { RedrawAlone(s, true, true, false); }
// The same with nothing kept from one redraw to the next: every layer drawn.
void BM_SiteRedrawFullHorizonChart(benchmark::State& s) { RedrawAlone(s, false, false, false, false); }
void BM_SiteRedrawFullSkyChartAzEl(benchmark::State& s) { RedrawAlone(s, true, false, false, false); }
void BM_SiteRedrawFullSkyChartXOverY(benchmark::State& s) { RedrawAlone(s, true, true, true, false); }
void BM_SiteRedrawFullSkyChartYOverX(benchmark::State& s) { RedrawAlone(s, true, true, false, false); }

BENCHMARK(BM_SiteChangeHorizonChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteChangeSkyChartAzEl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteChangeSkyChartXOverY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteChangeSkyChartYOverX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteRedrawHorizonChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteRedrawSkyChartAzEl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteRedrawSkyChartXOverY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteRedrawSkyChartYOverX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteRedrawFullHorizonChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteRedrawFullSkyChartAzEl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteRedrawFullSkyChartXOverY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteRedrawFullSkyChartYOverX)->Unit(benchmark::kMillisecond);

} // namespace
