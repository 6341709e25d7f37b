// Pointing lists of a geostationary satellite, above the horizon all the
// time, written as PDF, HTML and CSV for 2.4 hours (8,641 rows) and a day
// (86,401 rows, the longest list the track settings allow) at a 1-second
// step, as the save command writes them: the time of a save, and the peak
// resident memory beyond what the process held before it (counters
// "peak_MB" and "bytes_per_row").
#include "Common/NoradSat.h"
#include "Pelorin/ZOVAzElLabels.h"
#include "tests/support/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <wx/datetime.h>
#include <wx/filefn.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace
{

// INTELSAT 10-02 (catalogue 28358), geostationary near 1 degree west, as
// published in May 2026; seen from Greenwich at about 31 degrees.
const char* const kGeoLine1 = "1 28358U 04022A   26150.36035843  .00000001  00000+0  00000+0 0  9999";
const char* const kGeoLine2 = "2 28358   0.0217  27.5061 0000308  55.8827 293.2181  1.00270266 80373";
const double kLatitude = 51.4779, kLongitude = -0.0015, kAltitudeKm = 0.046;

// The list of the first `minutes` from a whole second after the epoch, one
// row a second; kept for all benchmarks of that length.
const ZOVAzElLabels* GeoList(double minutes)
{
    static std::map<double, std::unique_ptr<ZOVAzElLabels>> lists;
    std::unique_ptr<ZOVAzElLabels>& list = lists[minutes];
    if (!list)
    {
        NoradSat sat;
        TLEData tle;
        tle.name = "INTELSAT 10-02";
        tle.line1 = kGeoLine1;
        tle.line2 = kGeoLine2;
        list.reset(new ZOVAzElLabels);
        wxDateTime start(1, wxDateTime::Jan, 2026, 0, 0, 0);
        const double t0 = sat.SetTLE(tle) ? ZOVAzElLabels::TrackStartMinutes(sat, start) : 0;
        list->CalcPass(sat, kLatitude, kLongitude, kAltitudeKm, t0, t0 + minutes, 1.0 / 60.0);
    }
    return list.get();
}

using Writer = bool (ZOVAzElLabels::*)(wxString, double, double, double, wxString);

void BM_GeoPointingList(benchmark::State& state, Writer write, const char* extension,
                        double minutes)
{
    // The writers take a non-const list only for their signatures.
    ZOVAzElLabels* labels = const_cast<ZOVAzElLabels*>(GeoList(minutes));
    if (labels->m_List.empty())
    {
        state.SkipWithError("the list is empty");
        return;
    }
    char folder[] = "/tmp/pelorin-bench-XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const wxString path = wxString(folder) + "/list." + extension;
    long long peak = 0;
    bool measured = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        measured = TestSupport::ResetPeakResident() && measured;
        const long long before = TestSupport::StatusBytes("VmRSS");
        state.ResumeTiming();
        const bool written =
            (labels->*write)(path, kLatitude, kLongitude, kAltitudeKm, "Greenwich");
        state.PauseTiming();
        peak = std::max(peak, TestSupport::StatusBytes("VmHWM") - before);
        if (!written)
            state.SkipWithError("the list was not written");
        state.ResumeTiming();
    }
    wxRemoveFile(path);
    rmdir(folder);
    const double rows = static_cast<double>(labels->m_List.size());
    state.counters["rows"] = rows;
    if (measured)
    {
        state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
        state.counters["bytes_per_row"] = static_cast<double>(peak) / rows;
    }
}

BENCHMARK_CAPTURE(BM_GeoPointingList, pdf_2h24, &ZOVAzElLabels::SavePDFFile, "pdf", 144.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeoPointingList, pdf_24h, &ZOVAzElLabels::SavePDFFile, "pdf", 1440.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeoPointingList, html_2h24, &ZOVAzElLabels::SaveHTMLFile, "htm", 144.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeoPointingList, html_24h, &ZOVAzElLabels::SaveHTMLFile, "htm", 1440.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeoPointingList, csv_2h24, &ZOVAzElLabels::SaveCSVFile, "csv", 144.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeoPointingList, csv_24h, &ZOVAzElLabels::SaveCSVFile, "csv", 1440.0)
    ->Unit(benchmark::kMillisecond);

} // namespace
