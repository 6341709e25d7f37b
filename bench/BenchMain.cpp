// Entry point of the benchmarks: the toolkit is initialised before any
// benchmark runs, and the run ends by itself: messages go to stderr rather
// than to boxes that wait for a click (the toolkit's clean-up closes the
// windows the benchmarks made). A run in which no benchmark ran (a filter
// that matches none, or one that is no regular expression) ends with status
// 1: the library says so but would end with 0.
#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>

int main(int argc, char** argv)
{
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::size_t ran = ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return ran > 0 ? 0 : 1;
}
