// The satellite picker with a whole constellation: 10,395 element sets (the size of
// a published Starlink file) shown, and one keystroke in the filter answered. Needs a
// display (run under xvfb-run -a); without one these benchmarks are skipped.
#include "Common/SatSelectDlg.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace
{

constexpr int kSets = 10395;

// Generated sets named as a constellation's are: "STARLINK-1007" and so on.
const TLEList& Constellation()
{
    static const TLEList list = [] {
        TLEList sets;
        for (int i = 0; i < kSets; ++i)
        {
            TLEData record;
            record.name = wxString::Format("STARLINK-%d", 1007 + i);
            const int year = 19 + i / 2000;
            const int launch = 1 + (i / 60) % 300;
            const char piece = static_cast<char>('A' + i % 24);
            record.line1 = wxString::Format(
                "1 %05dU %02d%03d%c   24001.00000000  .00000000  00000-0  00000-0 0  9990",
                44000 + i, year, launch, piece);
            record.line2 = wxString::Format(
                "2 %05d  53.0540 247.4627 0001703 130.5360 325.0288 15.06390000  0000",
                44000 + i);
            sets.push_back(record);
        }
        sets.fileName = "starlink.tle";
        return sets;
    }();
    return list;
}

bool HaveDisplay(benchmark::State& state)
{
    if (dynamic_cast<wxApp*>(wxAppConsole::GetInstance()))
        return true;
    state.SkipWithError("needs a display (xvfb-run -a)");
    return false;
}

// From the list read to the picker drawn with its rows.
void BM_PickerOpen(benchmark::State& state)
{
    if (!HaveDisplay(state))
        return;
    TLEList source = Constellation();
    for (auto _ : state)
    {
        SatSelectDlg dialog(nullptr, -1, "Select Satellite:");
        dialog.m_Source = &source;
        dialog.m_SingleSelection = true;
        dialog.InitDialog();
        dialog.Show();
        dialog.Update();
        benchmark::DoNotOptimize(dialog.m_List->GetItemCount());
        dialog.Hide();
    }
    state.counters["sets"] = kSets;
}
BENCHMARK(BM_PickerOpen)->Unit(benchmark::kMillisecond);

// One key typed into the filter: the rows narrowed and drawn again. The filter
// alternates between two texts of one more character than the empty one.
void BM_PickerFilterKeystroke(benchmark::State& state)
{
    if (!HaveDisplay(state))
        return;
    TLEList source = Constellation();
    SatSelectDlg dialog(nullptr, -1, "Select Satellite:");
    dialog.m_Source = &source;
    dialog.m_SingleSelection = true;
    dialog.InitDialog();
    dialog.Show();
    dialog.Update();
    bool odd = false;
    for (auto _ : state)
    {
        dialog.m_FilterText->SetValue(odd ? "1" : "2");
        dialog.Update();
        odd = !odd;
        benchmark::DoNotOptimize(dialog.m_List->GetItemCount());
    }
    dialog.Hide();
}
BENCHMARK(BM_PickerFilterKeystroke)->Unit(benchmark::kMillisecond);

// The same keystroke back to the empty filter: every set listed again.
void BM_PickerFilterCleared(benchmark::State& state)
{
    if (!HaveDisplay(state))
        return;
    TLEList source = Constellation();
    SatSelectDlg dialog(nullptr, -1, "Select Satellite:");
    dialog.m_Source = &source;
    dialog.m_SingleSelection = true;
    dialog.InitDialog();
    dialog.Show();
    bool odd = false;
    for (auto _ : state)
    {
        dialog.m_FilterText->SetValue(odd ? "" : "S");
        dialog.Update();
        odd = !odd;
    }
    dialog.Hide();
}
BENCHMARK(BM_PickerFilterCleared)->Unit(benchmark::kMillisecond);

} // namespace
