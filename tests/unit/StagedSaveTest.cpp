// Every save goes through one staged file: the new file flushed to the disk,
// then renamed over the old one, then its folder flushed. The system's
// rename and fsync are watched (and made to fail, or to kill the process)
// by definitions of their own in this test program, which pass each call on
// to the C library.
#include "Common/StagedFile.h"
#include "Common/TLEList.h"
#include "Pelorin/PreferencesValues.h"
#include "Pelorin/ZOVAzElLabels.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{
enum class RenameMode
{
    Pass,
    Fail, // EIO, as a failing disk gives
    Kill  // SIGKILL to the process, just before the rename
};

bool g_watching = false;
RenameMode g_mode = RenameMode::Pass;
std::vector<std::string> g_calls; // "fsync PATH", "rename FROM TO"

std::string FdPath(int fd)
{
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    return length < 0 ? std::string() : std::string(target, static_cast<std::size_t>(length));
}

std::string Absolute(const char* path)
{
    char resolved[PATH_MAX];
    if (realpath(path, resolved))
        return resolved;
    // A path that is not (yet) there: its folder resolved, its name kept.
    const std::string text = path;
    const std::size_t slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : text.substr(0, slash);
    if (!realpath(folder.c_str(), resolved))
        return text;
    return std::string(resolved) + text.substr(slash == std::string::npos ? 0 : slash);
}

// Watches the calls for as long as it lives.
class Watch
{
public:
    explicit Watch(RenameMode mode = RenameMode::Pass)
    {
        g_calls.clear();
        g_mode = mode;
        g_watching = true;
    }
    ~Watch()
    {
        g_watching = false;
        g_mode = RenameMode::Pass;
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
};
} // namespace

extern "C" int rename(const char* from, const char* to) noexcept
{
    using Real = int (*)(const char*, const char*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "rename"));
    if (g_watching)
    {
        g_calls.push_back("rename " + Absolute(from) + " " + Absolute(to));
        if (g_mode == RenameMode::Fail)
        {
            errno = EIO;
            return -1;
        }
        if (g_mode == RenameMode::Kill)
            kill(getpid(), SIGKILL);
    }
    return real(from, to);
}

extern "C" int fsync(int fd)
{
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    if (g_watching)
        g_calls.push_back("fsync " + FdPath(fd));
    return real(fd);
}

namespace
{
// The names in folder.
std::vector<wxString> Names(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        names.push_back(name);
    return names;
}

// The staged steps of a save of target, in the calls watched: the file that
// was renamed onto target was flushed before, and target's folder after.
void ExpectStagedSteps(const wxString& target)
{
    const std::string to = Absolute(target.fn_str());
    const std::string folder = to.substr(0, to.rfind('/'));
    std::size_t renameAt = g_calls.size();
    std::string from;
    for (std::size_t i = 0; i < g_calls.size(); ++i)
    {
        const std::string& call = g_calls[i];
        const std::string suffix = " " + to;
        if (call.rfind("rename ", 0) == 0 && call.size() > suffix.size() &&
            call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
        {
            renameAt = i;
            from = call.substr(7, call.size() - 7 - suffix.size());
        }
    }
    ASSERT_LT(renameAt, g_calls.size()) << "no rename onto " << to;
    EXPECT_EQ(from.substr(0, from.rfind('/')), folder) << "staged outside the target's folder";
    bool fileFlushed = false;
    for (std::size_t i = 0; i < renameAt; ++i)
        fileFlushed = fileFlushed || g_calls[i] == "fsync " + from;
    EXPECT_TRUE(fileFlushed) << "the new file was not flushed before the rename";
    bool folderFlushed = false;
    for (std::size_t i = renameAt + 1; i < g_calls.size(); ++i)
        folderFlushed = folderFlushed || g_calls[i] == "fsync " + folder;
    EXPECT_TRUE(folderFlushed) << "the folder was not flushed after the rename";
}

// A preferences object holding one key whose value has size characters.
std::unique_ptr<wxFileConfig> Preferences(const TempDir& dir, std::size_t size)
{
    const wxString empty = dir.File("empty.ini");
    WriteFile(empty, "");
    auto config = PreferencesValues::Open(empty, "Pelorin", "Tellwater Software");
    config->Write("DEFAULT/NAME", wxString(size, 'N'));
    return config;
}
} // namespace

TEST(StagedSave, EveryWriterFlushesTheFileRenamesItAndFlushesTheFolder)
{
    TempDir dir;
    TLEList elements;
    TLEData iss;
    iss.name = "TEST SAT 88888";
    iss.line1 = TleTest::kLine1_88888;
    iss.line2 = TleTest::kLine2_88888;
    elements.push_back(iss);
    ZOVAzElLabels labels;
    const auto prefs = Preferences(dir, 10);
    const struct
    {
        const char* name;
        std::function<bool(const wxString&)> save;
    } writers[] = {
        {"iss.tle", [&](const wxString& p) { return elements.SaveTLEFile(p, ""); }},
        {"list.csv", [&](const wxString& p) { return labels.SaveCSVFile(p, 0, 0, 0, "Home"); }},
        {"list.html", [&](const wxString& p) { return labels.SaveHTMLFile(p, 0, 0, 0, "Home"); }},
        {"list.pdf", [&](const wxString& p) { return labels.SavePDFFile(p, 0, 0, 0, "Home"); }},
        {"Pelorin.ini", [&](const wxString& p) { return PreferencesValues::Save(*prefs, p); }},
    };
    for (const auto& writer : writers)
    {
        SCOPED_TRACE(writer.name);
        const wxString path = dir.File(writer.name);
        ASSERT_TRUE(WriteFile(path, "old"));
        {
            Watch watch;
            ASSERT_TRUE(writer.save(path));
        }
        ExpectStagedSteps(path);
        EXPECT_NE(ReadFile(path), "old");
    }
}

// Before, the preferences went through the toolkit's temporary file, which
// removes the old file and then renames the new one: killed between the two,
// no preferences file was left; a failed rename fell back to a copy.
TEST(StagedSave, PreferencesKilledOrRefusedAtTheRenameKeepTheOldFileWhole)
{
    TempDir dir;
    const wxString path = dir.File("Pelorin.ini");
    const std::string old = "[DEFAULT]\nNAME=" + std::string(100000, 'o') + "\n";
    const auto config = Preferences(dir, 2 * 1000 * 1000);
    ASSERT_TRUE(wxRemoveFile(dir.File("empty.ini")));

    // Killed: the old file whole; the half-made new one at most beside it.
    ASSERT_TRUE(WriteFile(path, old));
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        Watch watch(RenameMode::Kill);
        PreferencesValues::Save(*config, path);
        _exit(3); // not reached when the rename was asked for
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the save never reached a rename (status " << status << ")";
    EXPECT_EQ(ReadFile(path), old);

    // Refused: a failed save, the old file whole and nothing left beside it.
    for (const wxString& name : Names(dir.Path()))
    {
        if (name != "Pelorin.ini")
        {
            ASSERT_TRUE(wxRemoveFile(dir.File(name)));
        }
    }
    {
        Watch watch(RenameMode::Fail);
        EXPECT_FALSE(PreferencesValues::Save(*config, path));
    }
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Names(dir.Path()), std::vector<wxString>{"Pelorin.ini"});

    // And then a save that may rename: the new file whole.
    ASSERT_TRUE(PreferencesValues::Save(*config, path));
    EXPECT_NE(ReadFile(path).find(std::string(2 * 1000 * 1000, 'N')), std::string::npos);
    EXPECT_EQ(Names(dir.Path()), std::vector<wxString>{"Pelorin.ini"});
}
