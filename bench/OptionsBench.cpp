// View > "Display Options..." from the menu command to the redrawn chart:
// the dialog built, filled and shown, a font chosen (the chooser answered at
// once), OK, the options applied and the horizon chart redrawn at 1000 x 700.
// Needs a display (run under xvfb-run -a); without one it is skipped.
#include "Pelorin/MainFrame.h"
#include "Pelorin/OptionsDlg.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/fontdlg.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>

namespace
{

// Shows the options dialog for real and, once it runs, chooses a font and
// presses OK; the font chooser itself is answered without showing.
class OptionsAnswers : public wxModalDialogHook
{
public:
    OptionsAnswers() { Register(); }
    ~OptionsAnswers() override { Unregister(); }
    int size = 12;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* fonts = dynamic_cast<wxFontDialog*>(dialog))
        {
            fonts->GetFontData().SetChosenFont(
                wxFont(wxFontInfo(size).FaceName("Liberation Sans")));
            return wxID_OK;
        }
        if (auto* options = dynamic_cast<OptionsDlg*>(dialog))
        {
            wxTheApp->CallAfter(
                [options]
                {
                    wxCommandEvent font(wxEVT_BUTTON, ID_OPT_TITLE_FONT);
                    font.SetEventObject(options->m_TitleFontButton);
                    options->m_TitleFontButton->GetEventHandler()->ProcessEvent(font);
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(options->m_OKButton);
                    options->m_OKButton->GetEventHandler()->ProcessEvent(ok);
                });
            return wxID_NONE;
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

MainFrame* Frame()
{
    static MainFrame* frame = []
    {
        auto* f = new MainFrame;
        f->m_StartMaximised = false;
        f->SetSize(1000, 700);
        f->Show();
        for (int i = 0; i < 20; ++i)
            wxTheApp->Yield(true);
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

void BM_OptionsOpenFontChangeOK(benchmark::State& state)
{
    if (!HaveDisplay(state))
        return;
    MainFrame* frame = Frame();
    OptionsAnswers answers;
    for (auto _ : state)
    {
        answers.size = answers.size == 12 ? 14 : 12;
        wxCommandEvent command(wxEVT_MENU, ID_OPTIONS);
        frame->ProcessWindowEvent(command);
    }
    if (!frame->m_Fonts[7].IsOk() || frame->m_Fonts[7].GetFaceName() != "Liberation Sans")
        state.SkipWithError("the font was not applied");
}

// Its parts: building the dialog alone (never shown), and the redraw.
void BM_OptionsDialogBuild(benchmark::State& state)
{
    if (!HaveDisplay(state))
        return;
    MainFrame* frame = Frame();
    for (auto _ : state)
    {
        OptionsDlg dialog(frame, wxID_ANY, "Pelorin View Options");
        benchmark::DoNotOptimize(dialog.m_Notebook);
    }
}

void BM_OptionsRedraw(benchmark::State& state)
{
    if (!HaveDisplay(state))
        return;
    MainFrame* frame = Frame();
    for (auto _ : state)
        frame->RedrawPlot();
}

BENCHMARK(BM_OptionsOpenFontChangeOK)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptionsDialogBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptionsRedraw)->Unit(benchmark::kMillisecond);

} // namespace
