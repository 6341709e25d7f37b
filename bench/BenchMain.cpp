// Entry point of the benchmarks: the toolkit's base library is initialised
// before any benchmark runs.
#include <benchmark/benchmark.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
