// The site change as a user meets it in the real window on a 1920 x 1080
// screen: a new latitude typed into the minutes entry and a Tab pressed, timed
// from the key reaching the X server to the chart painted and the display
// synced, walking through latitudes not met before. The key goes straight to
// the X server (XTest) and the wait is the program's own event loop blocking
// until its next event, so the figure holds no sleep or polling step of the
// benchmark's: it falls when the user's wait does. Time is wall-clock time,
// CPU the whole process's (the toolkit's threads too). The entry gets the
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
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cmath>
#include <functional>

namespace
{

// Dispatches events until done() holds; each step blocks until the toolkit
// has something to do. False when nothing made done() hold for five seconds.
bool DispatchUntil(const std::function<bool()>& done)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    wxStopWatch watch;
    while (!done())
    {
        if (!loop || watch.Time() > 5000 || loop->DispatchTimeout(5000) < 0)
            return done();
    }
    return true;
}

// Dispatches until the toolkit has had nothing to do for `quiet` ms.
void Settle(int quiet)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop && loop->DispatchTimeout(quiet) > 0)
    {
    }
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
        // The keys reach the window once the window manager has given it the focus.
        DispatchUntil([f] { return f->IsActive(); });
        Settle(500);
        return f;
    }();
    return frame;
}

void WindowTab(benchmark::State& state, bool zenith, bool xy, bool xOverY)
{
    Display* display = static_cast<Display*>(wxGetDisplay());
    if (!dynamic_cast<wxApp*>(wxAppConsole::GetInstance()) || !display)
    {
        state.SkipWithError("needs a display (xvfb-run -a) with a window manager");
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
    {
        state.SkipWithError("the X server has no XTest extension");
        return;
    }
    const unsigned tab = XKeysymToKeycode(display, XK_Tab);
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    MainFrame& f = *ShownFrame();
    f.m_ZenithView = zenith;
    f.m_XYView = xy;
    f.m_XOverY = xOverY;
    f.m_ShowAzElLimits = !xy;
    f.m_ShowXYLimits = xy;
    f.Recalculate(true);
    Settle(200);

    // A paint of the chart counts once the new site reached it.
    double wanted = 1000;
    bool painted = false;
    auto onPaint = [&](wxPaintEvent& paint) {
        if (std::fabs(f.m_Latitude - wanted) < 1e-9)
            painted = true;
        paint.Skip();
    };
    f.m_PlotPanel->Bind(wxEVT_PAINT, onPaint);
    wxTextCtrl* entry = f.m_LatMinText;
    static int walked = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        entry->SetFocus();
        const bool focused =
            DispatchUntil([&] { return f.IsActive() && wxWindow::FindFocus() == entry; });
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
        // Whatever the set-up left for the X server is done before the clock runs.
        XSync(display, False);
        state.ResumeTiming();
        XTestFakeKeyEvent(display, tab, True, CurrentTime);
        XTestFakeKeyEvent(display, tab, False, CurrentTime);
        XFlush(display);
        if (!DispatchUntil([&] { return painted; }))
        {
            state.SkipWithError("no paint of the new chart");
            break;
        }
        // A request with a reply: the X server has done every drawing
        // request sent before it.
        XSync(display, False);
    }
    f.m_PlotPanel->Unbind(wxEVT_PAINT, onPaint);
}

void BM_WindowTabHorizonChart(benchmark::State& s) { WindowTab(s, false, false, false); }
void BM_WindowTabSkyChartAzEl(benchmark::State& s) { WindowTab(s, true, false, false); }

BENCHMARK(BM_WindowTabHorizonChart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_WindowTabSkyChartAzEl)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
