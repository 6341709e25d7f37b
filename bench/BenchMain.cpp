// Entry point of the benchmarks: the toolkit is initialised before any
// benchmark runs, and the run ends by itself: messages go to stderr rather
// than to boxes that wait for a click (the toolkit's clean-up closes the
// windows the benchmarks made).
#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
