// The site change as a user meets it in the real window on a 1920 x 1080
// screen: a new latitude typed into the minutes entry and a Tab sent through
// the toolkit's UI simulator, timed to the chart's paint done and the display
// synced, walking through latitudes not met before. The entry gets the
// keyboard focus only under a window manager: run it as
//   xvfb-run -a -s "-screen 0 1920x1080x24" sh -c
//     'openbox & sleep 1; pelorin_bench --benchmark_filter=BM_WindowTab'
#include "Pelorin/MainFrame.h"
#include "tests/support/StationScene.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cmath>
#include <functional>

namespace
{

// Dispatches events until done() holds, at most five seconds.
bool PumpUntil(const std::function<bool()>& done)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    wxStopWatch watch;
    while (!done())
    {
        if (watch.Time() > 5000)
            return false;
        wxTheApp->ProcessPendingEvents();
        // Waits for the toolkit's next event rather than spinning.
        if (loop && !loop->Pending() && !loop->ProcessIdle())
            loop->DispatchTimeout(5);
        else if (loop && loop->Pending())
            loop->Dispatch();
    }
    return true;
}

MainFrame* ShownFrame()
{
    static MainFrame* frame = [] {
        auto* f = new MainFrame;
        StationScene::LoadIss(*f);
        StationScene::ShowEverything(*f);
        f->SetSize(0, 0, 1920, 1080);
        f->Show();
        f->Raise();
        f->TransferDataFromWindow();
        f->Recalculate(true);
        PumpUntil([] { return false; }); // settles (times out)
        return f;
    }();
    return frame;
}

void WindowTab(benchmark::State& state, bool zenith, bool xy, bool xOverY)
{
    if (!dynamic_cast<wxApp*>(wxAppConsole::GetInstance()))
    {
        state.SkipWithError("needs a display (xvfb-run -a) with a window manager");
        return;
    }
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    MainFrame& f = *ShownFrame();
    f.m_ZenithView = zenith;
    f.m_XYView = xy;
    f.m_XOverY = xOverY;
    f.m_ShowAzElLimits = !xy;
    f.m_ShowXYLimits = xy;
    f.Recalculate(true);

    // A paint of the chart counts once the new site reached it.
    double wanted = 1000;
    bool painted = false;
    auto onPaint = [&](wxPaintEvent& event) {
        if (std::fabs(f.m_Latitude - wanted) < 1e-9)
            painted = true;
        event.Skip();
    };
    f.m_PlotPanel->Bind(wxEVT_PAINT, onPaint);
    wxTextCtrl* entry = f.m_LatMinText;
    wxUIActionSimulator keys;
    static int walked = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        entry->SetFocus();
        const bool focused = PumpUntil([&] { return wxWindow::FindFocus() == entry; });
        const int minutes = walked++ % (30 * 60);
        f.m_LatDeg = 20 + minutes / 60;
        f.TransferDataToWindow();
        entry->ChangeValue(wxString::Format("%d.5", minutes % 60));
        wanted = (f.m_LatNorth ? 1 : -1) * (f.m_LatDeg + (minutes % 60 + 0.5) / 60);
        painted = false;
        if (!focused)
        {
            state.SkipWithError("the entry gets no focus: no window manager?");
            break;
        }
        state.ResumeTiming();
        keys.Char(WXK_TAB);
        if (!PumpUntil([&] { return painted; }))
        {
            state.SkipWithError("no paint of the new chart");
            break;
        }
        // A request with a reply: the X server has done every drawing
        // request sent before it.
        wxGetMousePosition();
    }
    f.m_PlotPanel->Unbind(wxEVT_PAINT, onPaint);
}

void BM_WindowTabHorizonChart(benchmark::State& s) { WindowTab(s, false, false, false); }
void BM_WindowTabSkyChartAzEl(benchmark::State& s) { WindowTab(s, true, false, false); }

BENCHMARK(BM_WindowTabHorizonChart)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_WindowTabSkyChartAzEl)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
