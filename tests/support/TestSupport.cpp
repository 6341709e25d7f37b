/*
 * Gives tests a controlled surrounding and turns quiet trouble into test failures. The scoped
 * objects change process-wide state (log target, environment, time zone, numeric locale, a
 * temporary folder) in their constructors and put it back or remove it in their destructors, so
 * nested ones of a kind must end in reverse order. Picture checks and the assert handler report
 * through GoogleTest's non-fatal failures, so the test runs on after them. CheckSkips comes last:
 * it reads the results that RUN_ALL_TESTS() left behind and may change the exit code.
 */
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale>

#ifndef PELORIN_TEST_DATA_DIR
#error "PELORIN_TEST_DATA_DIR must be defined by the build"
#endif
#ifndef PELORIN_TEST_OUTPUT_DIR
#error "PELORIN_TEST_OUTPUT_DIR must be defined by the build"
#endif

namespace TestSupport
{

// Overrides DoLogRecord rather than one of the text hooks, because only there is the source
// location still at hand and the message free of a time stamp.
class LogCapture::Target : public wxLog
{
public:
    std::vector<LogEntry> entries;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override
    {
        LogEntry e;
        e.level = level;
        e.text = msg;
        // A log record may carry no location; the null pointers then become empty strings.
        e.file = info.filename ? wxString(info.filename) : wxString();
        e.function = info.func ? wxString(info.func) : wxString();
        entries.push_back(e);
    }
};

LogCapture::LogCapture()
    : m_target(new Target)
{
    wxLog::EnableLogging(true);
    // SetActiveTarget hands back the old target without deleting it; it is kept for the destructor
    // to reinstall.
    m_previous = wxLog::SetActiveTarget(m_target);
    wxLog::SetLogLevel(wxLOG_Max);
}

LogCapture::~LogCapture()
{
    // The old target goes back before the delete, so that wxLog never holds a pointer to a
    // destroyed target.
    wxLog::SetActiveTarget(m_previous);
    delete m_target;
}

// The reference is to the live list: later messages extend it and may invalidate iterators, and it
// ends with the capture. AtLevel returns a copy instead.
const std::vector<LogEntry>& LogCapture::Entries() const
{
    return m_target->entries;
}

// Matches the exact level, not "this severe or worse": a warning is not among the entries for
// wxLOG_Error.
std::vector<LogEntry> LogCapture::AtLevel(wxLogLevel level) const
{
    std::vector<LogEntry> out;
    for (const LogEntry& e : m_target->entries)
        if (e.level == level)
            out.push_back(e);
    return out;
}

int LogCapture::Count(wxLogLevel level) const
{
    return static_cast<int>(AtLevel(level).size());
}

bool LogCapture::Contains(const wxString& fragment) const
{
    for (const LogEntry& e : m_target->entries)
        if (e.text.Contains(fragment))
            return true;
    return false;
}

// One and the same entry must have both the level and the fragment.
bool LogCapture::Contains(wxLogLevel level, const wxString& fragment) const
{
    for (const LogEntry& e : m_target->entries)
        if (e.level == level && e.text.Contains(fragment))
            return true;
    return false;
}

void LogCapture::Clear()
{
    m_target->entries.clear();
}

std::string LogCapture::Dump() const
{
    std::string out;
    for (const LogEntry& e : m_target->entries)
        out += "[" + std::to_string(e.level) + "] " + std::string(e.text.utf8_str()) + "\n";
    return out;
}

void PumpEvents(int milliseconds)
{
    if (!wxTheApp)
        return;
    wxStopWatch sw;
    // The body runs at least once, so 0 means a single pass without sleeping. With 20 it repeats,
    // 5 ms apart, until the stopwatch reaches 20, and slow handlers can stretch that.
    do
    {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop)
        {
            while (loop->Pending())
                loop->Dispatch();
            loop->ProcessIdle();
        }
        else
        {
            // With no loop running there is nothing to dispatch from, so the application yields;
            // true makes a nested yield return quietly instead of raising an assertion.
            wxTheApp->Yield(true);
        }
        if (milliseconds > 0)
            wxMilliSleep(5);
    } while (sw.Time() < milliseconds);
    wxTheApp->ProcessPendingEvents();
}

TempDir::TempDir()
{
    wxString base = wxFileName::GetTempDir() + "/pelorin-test-XXXXXX";
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable copy. On failure the path
    // stays empty, and the destructor then removes nothing.
    std::string tmpl(base.utf8_str());
    char* made = mkdtemp(&tmpl[0]);
    m_path = made ? wxString::FromUTF8(made) : wxString();
}

TempDir::~TempDir()
{
    if (!m_path.empty())
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

bool WriteFile(const wxString& path, const std::string& bytes)
{
    wxFFile f(path, "wb");
    if (!f.IsOpened())
        return false;
    // Close counts too: buffered bytes may reach the disk only then, and a full disk would show up
    // there.
    return f.Write(bytes.data(), bytes.size()) == bytes.size() && f.Close();
}

// A file that cannot be opened and an empty one both give an empty string. Reading goes by blocks:
// 100000 bytes come as 65536, then 34464, then 0 ends the loop.
std::string ReadFile(const wxString& path)
{
    wxFFile f(path, "rb");
    if (!f.IsOpened())
        return std::string();
    std::string out;
    char buffer[65536];
    size_t n;
    while ((n = f.Read(buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    return out;
}

wxString DataDir()
{
    return wxString::FromUTF8(PELORIN_TEST_DATA_DIR);
}

wxString OutputDir()
{
    wxString dir = wxString::FromUTF8(PELORIN_TEST_OUTPUT_DIR);
    if (!wxFileName::DirExists(dir))
        wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return dir;
}

namespace
{
// The tests without windows start no image handlers of their own.
void NeedPng()
{
    // Where wxInitAllImageHandlers has run, the handler is found and nothing is added. wxImage
    // owns the one added here.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}
} // namespace

// An invalid picture counts as one colour, so it fails both expectations of the callers. Only RGB
// is compared, not alpha.
bool OneColour(const wxImage& picture)
{
    if (!picture.IsOk())
        return true;
    const unsigned char* data = picture.GetData();
    const std::size_t bytes =
        static_cast<std::size_t>(picture.GetWidth()) * picture.GetHeight() * 3;
    // Each pixel is compared with the first, three bytes at a time; a 1x1 picture has no second
    // pixel and so is of one colour.
    for (std::size_t i = 3; i < bytes; i += 3)
        if (data[i] != data[0] || data[i + 1] != data[1] || data[i + 2] != data[2])
            return false;
    return true;
}

void SavePicture(const wxImage& picture, const wxString& name)
{
    NeedPng();
    const wxString path = OutputDir() + "/" + name + ".png";
    EXPECT_TRUE(picture.IsOk() && picture.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
    EXPECT_FALSE(OneColour(picture)) << path << " is of one colour: it shows nothing";
}

void CheckPicture(const wxString& path)
{
    NeedPng();
    wxImage picture;
    {
        // Silences the loader's own messages for this block only; the expectation below reports
        // the failure.
        wxLogNull quiet;
        picture.LoadFile(path);
    }
    EXPECT_TRUE(picture.IsOk()) << path << " is not a picture";
    EXPECT_FALSE(OneColour(picture)) << path << " is of one colour: it shows nothing";
}

ScopedEnv::ScopedEnv(const char* name, const char* value)
    : m_name(name)
{
    const char* old = std::getenv(name);
    // Remembers unset apart from empty, since restoring must unset the one and set the other to
    // "".
    m_had = old != nullptr;
    if (old)
        m_old = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    Restore();
}

void ScopedEnv::Restore()
{
    // Only the first call acts, so the destructor does not undo changes made after an early
    // Restore.
    if (m_restored)
        return;
    m_restored = true;
    if (m_had)
        setenv(m_name.c_str(), m_old.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

ScopedTimeZone::ScopedTimeZone(const char* tz)
    : m_env("TZ", tz)
{
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    // m_env's own destructor would run only after this body, too late for tzset to read the old
    // TZ.
    m_env.Restore();
    tzset();
}

ScopedNumericLocale::ScopedNumericLocale(const char* name)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the next setlocale call may overwrite the returned string. An unknown locale
    // name leaves the locale as it was and m_ok false.
    m_old = old ? old : "C";
    m_ok = std::setlocale(LC_NUMERIC, name) != nullptr;
}

ScopedNumericLocale::~ScopedNumericLocale()
{
    std::setlocale(LC_NUMERIC, m_old.c_str());
}

namespace
{
// Reports the failure at the asserting line, not here, and returns, so the code that asserted
// carries on.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assertion failed in " << func.utf8_str() << ": " << cond.utf8_str() << " "
        << msg.utf8_str();
}
} // namespace

void InstallAssertHandler()
{
    wxSetAssertHandler(FailOnAssert);
}

namespace
{

// The skips CI accepts: the test, a piece of its skip message, and why it
// cannot run there. Any other skip under CI=true fails the run.
struct AllowedSkip
{
    const char* test;
    const char* message;
    const char* reason;
};

const AllowedSkip kAllowedSkips[] = {
    {"MainApp.StartUpWithoutTheGridSaysWhereItGoesInTheStatusField", "a grid file lies beside",
     "checks the start without the height grid; the grid's licence keeps it out of the "
     "repository, so it lies there only by hand"},
    {"MainApp.AFreshStartShowsTheWindowAloneAndAltF4EndsIt", "a grid file lies beside",
     "checks the start without the height grid, which lies there only by hand"},
    {"ITURTopo.DefaultFileLiesInTheProgramFolder", "a grid file lies beside",
     "checks the start without the height grid, which lies there only by hand"},
    {"TLEListSave.RelativePathIsWrittenBesideItsTarget", "needs root",
     "changes to an unprivileged user, which only root can; CI runs as root"},
    {"TLEListSamples.PublishedFilesGiveTheSameLines", "no samples folder",
     "reads published element files whose licences keep them out of the repository"},
    {"TLEListSamples.TwoLineFilesLoadEverySet", "no samples folder",
     "reads published element files whose licences keep them out of the repository"},
};

std::string SkipMessage(const ::testing::TestResult& result)
{
    for (int i = 0; i < result.total_part_count(); ++i)
    {
        const ::testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.skipped())
            return part.message();
    }
    return {};
}

// Name and message must both fit: an allowed test that skips for another reason is still refused.
const AllowedSkip* FindAllowed(const std::string& test, const std::string& message)
{
    for (const AllowedSkip& allowed : kAllowedSkips)
        if (test == allowed.test && message.find(allowed.message) != std::string::npos)
            return &allowed;
    return nullptr;
}

} // namespace

// Passes the result through unless CI is exactly "true". For the skip probe, "needs root" is
// allowed but "a skip of the probe" is not, so a result of 0 becomes 1.
int CheckSkips(int result)
{
    const char* ci = std::getenv("CI");
    if (!ci || std::string(ci) != "true")
        return result;
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    const char* logPath = std::getenv("PELORIN_SKIP_LOG");
    // Appends, so that several test programs can share one log. If it cannot be opened, the lines
    // still go to stdout.
    std::FILE* log = logPath && *logPath ? std::fopen(logPath, "a") : nullptr;
    int refused = 0;
    for (int s = 0; s < run.total_test_suite_count(); ++s)
    {
        const ::testing::TestSuite& suite = *run.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
        {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            // Tests left out by a filter did not run and are no skips.
            if (!info.should_run() || !info.result()->Skipped())
                continue;
            const std::string name = std::string(info.test_suite_name()) + "." + info.name();
            const std::string message = SkipMessage(*info.result());
            const AllowedSkip* allowed = FindAllowed(name, message);
            char line[1024];
            if (allowed)
                std::snprintf(line, sizeof line, "[ ALLOWED SKIP ] %s: %s (%s)\n", name.c_str(),
                              message.c_str(), allowed->reason);
            else
                std::snprintf(line, sizeof line,
                              "[ SKIP REFUSED ] %s: %s (a skip fails CI: install what the test "
                              "needs, or allow it in tests/support/TestSupport.cpp)\n",
                              name.c_str(), message.c_str());
            std::fputs(line, stdout);
            // One line per skip for the run's summary (scripts/test.sh).
            if (log)
                std::fputs(line, log);
            if (!allowed)
                ++refused;
        }
    }
    std::fflush(stdout);
    if (log)
        std::fclose(log);
    return refused > 0 ? 1 : result;
}

} // namespace TestSupport
