// Site numbers: terrain height lookups, loading a full-size height grid file and
// the magnetic model's point computation.
#include "Common/ITURTopo.h"
#include "Common/MagneticDeclination.h"

#include <benchmark/benchmark.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// Builds a grid in memory so that the lookups need no height file. The heights run from 0 to 2999
// and differ between neighbouring cells: row 1, column 2 holds 7 + 26 = 33. No LoadTopo call is
// made here, so the loaded flag is set by hand.
std::unique_ptr<ITURTopo> SyntheticGrid()
{
    auto topo = std::make_unique<ITURTopo>();
    for (int r = 0; r < ITURTopo::Rows; ++r)
        for (int c = 0; c < ITURTopo::Columns; ++c)
            topo->grid[r][c] = static_cast<std::int16_t>((r * 7 + c * 13) % 3000);
    topo->loaded = true;
    return topo;
}

void BM_ITURTopoGetHeight(benchmark::State& state)
{
    auto topo = SyntheticGrid();
    double lat = -33.8688, lon = 151.2093;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(topo->GetHeight(lat, lon));
        // Walk the globe so that the lookups do not all hit one cache line.
        lat += 0.731;
        // Each coordinate wraps round and stays in range: latitude 90.3 becomes -89.7 and
        // longitude 361 becomes -179.
        if (lat > 90)
            lat -= 180;
        lon += 1.377;
        if (lon > 360)
            lon -= 540;
    }
}
BENCHMARK(BM_ITURTopoGetHeight);

void BM_ITURTopoLoadFullSizeFile(benchmark::State& state)
{
    const wxString path = wxFileName::CreateTempFileName("pelorin-grid");
    {
        std::vector<char> bytes(ITURTopo::FileBytes, '\x01');
        std::FILE* f = std::fopen(path.fn_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        {
            if (f)
                std::fclose(f);
            state.SkipWithError("cannot write the grid file");
            return;
        }
        // Closed before the timed loop, so that the buffered bytes have gone to the file when
        // LoadTopo opens it.
        std::fclose(f);
    }
    // One object takes every load, which keeps its allocation out of the timing.
    auto topo = std::make_unique<ITURTopo>();
    for (auto _ : state)
    {
        if (!topo->LoadTopo(path))
        {
            state.SkipWithError("grid not loaded");
            // Leaves the loop but not the function, so the temporary file is still removed below.
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations())
                            * static_cast<int64_t>(ITURTopo::FileBytes));
    wxRemoveFile(path);
}
BENCHMARK(BM_ITURTopoLoadFullSizeFile)->Unit(benchmark::kMillisecond);

void BM_MagneticDeclinationNewPoint(benchmark::State& state)
{
    // Built once, outside the timed loop; BM_MagneticDeclinationSetUp times the construction.
    CMagneticDeclination model;
    double lat = -34.0, dec = 0, dip = 0, ti = 0, gv = 0;
    for (auto _ : state)
    {
        lat += 0.001; // a new latitude: the full Legendre recursion runs
        if (lat > 89.0)
            lat = -89.0;
        CMagneticDeclination::E0000(1, nullptr, 0.0, lat, 151.0, 2025.0, &dec, &dip, &ti, &gv);
        benchmark::DoNotOptimize(dec);
    }
}
BENCHMARK(BM_MagneticDeclinationNewPoint);

void BM_MagneticDeclinationSetUp(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Constructed and destroyed within each step, so both are timed.
        CMagneticDeclination model;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MagneticDeclinationSetUp);

} // namespace
