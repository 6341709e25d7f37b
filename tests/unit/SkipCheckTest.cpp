// The CI skip check (TestSupport::CheckSkips) on a program of skipping cases
// (tests/support/SkipProbe.cpp): under CI=true a skip that the allowed list
// does not name fails the run and says so, on the output and in the run's
// skip log; an allowed one is listed with its reason and passes; outside CI
// every skip passes, listed nowhere. A check that printed its refusal and
// exited 0 let every skip through CI.
#include "tests/support/RunTool.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

struct ProbeRun
{
    int exit = -1; // the exit status, -1 when it did not exit
    std::string out;
};

// The probe's cases that match filter, in an environment of nothing but
// what is given (the test's own CI, skip log and gtest settings left out)
// and what the sanitizers read.
ProbeRun RunProbe(const char* ci, const std::string& filter, const wxString& skipLog)
{
    std::vector<std::string> args = {"env", "-i"};
    for (const char* name : {"PATH", "HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            args.push_back(std::string(name) + "=" + value);
    if (ci)
        args.push_back(std::string("CI=") + ci);
    if (!skipLog.empty())
        args.push_back("PELORIN_SKIP_LOG=" + skipLog.utf8_string());
    args.push_back(PELORIN_SKIP_PROBE);
    args.push_back("--gtest_filter=" + filter);
    int status = 0;
    ProbeRun run;
    run.out = RunTool(args, &status);
    if (WIFEXITED(status))
        run.exit = WEXITSTATUS(status);
    return run;
}

} // namespace

TEST(SkipCheck, UnderCIASkipNotAllowedFailsTheRun)
{
    struct Case
    {
        const char* ci; // null: not set
        const char* filter;
        bool fails;
        const char* listed; // the line CheckSkips prints, empty for none
    } cases[] = {
        {"true", "SkipProbe.*", true,
         "[ SKIP REFUSED ] SkipProbe.SkipsWithoutLeave: a skip of the probe (a skip fails CI"},
        {"true", "TLEListSave.*", false,
         "[ ALLOWED SKIP ] TLEListSave.RelativePathIsWrittenBesideItsTarget: needs root "
         "(changes to an unprivileged user"},
        {"true", "*", true, "[ SKIP REFUSED ] SkipProbe.SkipsWithoutLeave: "},
        {nullptr, "SkipProbe.*", false, ""},
        {"false", "SkipProbe.*", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("CI=") + (c.ci ? c.ci : "(unset)") + " " + c.filter);
        TempDir dir;
        const wxString log = dir.File("skips.txt");
        const ProbeRun run = RunProbe(c.ci, c.filter, log);
        EXPECT_NE(run.out.find("[  SKIPPED ]"), std::string::npos) << run.out; // the probe ran
        EXPECT_EQ(run.exit, c.fails ? 1 : 0) << run.out;
        const std::string logged = wxFileExists(log) ? ReadFile(log) : std::string();
        if (*c.listed)
        {
            EXPECT_NE(run.out.find(c.listed), std::string::npos) << run.out;
            EXPECT_NE(logged.find(c.listed), std::string::npos) << "skip log: " << logged;
        }
        else
        {
            EXPECT_EQ(run.out.find("SKIP REFUSED"), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("ALLOWED SKIP"), std::string::npos) << run.out;
            EXPECT_EQ(logged, "");
        }
    }
}
