// Shared test helpers: captured log records, toolkit assertions as test
// failures, event pumping, temporary folders and the fixture folder.
#pragma once

#include <wx/image.h>
#include <wx/log.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace TestSupport
{

struct LogEntry
{
    wxLogLevel level;
    wxString text;
    wxString file;     // the source named by the record ("Common/NoradSat")
    wxString function; // the qualified function ("NoradSat::CalcOrbit")
};

// Installs itself as the active log target for its lifetime and records
// every message; the previous target comes back afterwards.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const;
    std::vector<LogEntry> AtLevel(wxLogLevel level) const;
    int Count(wxLogLevel level) const;
    bool Contains(const wxString& fragment) const;
    bool Contains(wxLogLevel level, const wxString& fragment) const;
    void Clear();
    // All records' texts, one per line, for failure messages.
    std::string Dump() const;

private:
    class Target;
    Target* m_target;
    wxLog* m_previous;
};

// Runs pending events for at least the given time (GUI tests). A test
// waits for what it checks instead, through tests/support/Waits.h.
void PumpEvents(int milliseconds = 0);

// A fresh empty folder removed with its contents at destruction.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const wxString& Path() const { return m_path; }
    wxString File(const wxString& name) const { return m_path + "/" + name; }

private:
    wxString m_path;
};

// Writes bytes to a file (for fixtures built in the test).
bool WriteFile(const wxString& path, const std::string& bytes);
std::string ReadFile(const wxString& path);

// The folder of checked-in fixtures (tests/data) and where tests may leave
// pictures and documents for a person to look at (build/test-output).
wxString DataDir();
wxString OutputDir();

// Pictures for a person to look at go into OutputDir() through these. A
// picture of one colour (a window drawn before it was laid out or shown, a
// blank page) fails the running test: it would show nothing.
// SavePicture writes OutputDir()/name.png; CheckPicture checks a picture
// another program wrote (a screen grab, a rendered page).
void SavePicture(const wxImage& picture, const wxString& name);
void CheckPicture(const wxString& path);
// Whether every pixel of the picture has the colour of the first.
bool OneColour(const wxImage& picture);

// Sets an environment variable for the lifetime of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    void Restore();

private:
    std::string m_name;
    std::string m_old;
    bool m_had;
    bool m_restored = false;
};

// Sets TZ for the lifetime of the object (and calls tzset).
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* tz);
    ~ScopedTimeZone();

private:
    ScopedEnv m_env;
};

// Switches the C and C++ numeric locale (e.g. "de_DE.UTF-8") for the
// lifetime of the object; Ok() is false when the locale is not installed.
class ScopedNumericLocale
{
public:
    explicit ScopedNumericLocale(const char* name);
    ~ScopedNumericLocale();
    bool Ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok;
};

// Installed by both test mains: a toolkit assertion fails the running test.
void InstallAssertHandler();

// Called by both test mains with the result of RUN_ALL_TESTS. Under CI=true
// a skipped test fails the run unless it is one of the allowed skips, which
// are printed with their reasons.
int CheckSkips(int result);

} // namespace TestSupport
