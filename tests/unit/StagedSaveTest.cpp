// Every save goes through one staged file: the new file flushed to the disk,
// then renamed over the old one, then its folder flushed. The system's
// rename and fsync are watched (and made to fail, or to kill the process)
// by definitions of their own in this test program (fsync's in
// tests/support/FailingFsync.h), which pass each call on to the C library.
#include "Common/StagedFile.h"
#include "Common/TLEList.h"
#include "Pelorin/PreferencesValues.h"
#include "Pelorin/ZOVAzElLabels.h"
#include "tests/support/FailingFsync.h"
#include "tests/support/LinkedTargets.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Unprivileged.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include <dirent.h>
#include <dlfcn.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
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
    explicit Watch(RenameMode mode = RenameMode::Pass, FsyncMode fsync = FsyncMode::Pass)
        : m_fsync(fsync)
    {
        g_calls.clear();
        g_mode = mode;
        g_watching = true;
        g_fsyncSeen = [](int fd) { g_calls.push_back("fsync " + FdPath(fd)); };
    }
    ~Watch()
    {
        g_watching = false;
        g_mode = RenameMode::Pass;
        g_fsyncSeen = nullptr;
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    ScopedFsync m_fsync;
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

namespace
{
// Every writer of files that needs no window (the chart image is the
// window's: tests/gui), each with what it logs when it cannot open a file.
class Writers
{
public:
    struct Writer
    {
        const char* name; // the file's name
        std::function<bool(const wxString&)> save;
        const char* openFailed; // logged when the file cannot be opened; null: nothing
        bool logs;              // its failures are logged (the preferences' are notified)
    };

    explicit Writers(const TempDir& dir) : m_prefs(Preferences(dir, 10))
    {
        TLEData iss;
        iss.name = "TEST SAT 88888";
        iss.line1 = TleTest::kLine1_88888;
        iss.line2 = TleTest::kLine2_88888;
        m_elements.push_back(iss);
        const char* const opened = "Error - Failed to open file:\n";
        m_all = {
            {"iss.tle", [this](const wxString& p) { return m_elements.SaveTLEFile(p, ""); }, opened,
             true},
            {"list.csv",
             [this](const wxString& p) { return m_labels.SaveCSVFile(p, 0, 0, 0, "Home"); }, opened,
             true},
            {"list.html",
             [this](const wxString& p) { return m_labels.SaveHTMLFile(p, 0, 0, 0, "Home"); },
             opened, true},
            {"list.pdf",
             [this](const wxString& p) { return m_labels.SavePDFFile(p, 0, 0, 0, "Home"); }, opened,
             true},
            {"Pelorin.ini",
             [this](const wxString& p) { return PreferencesValues::Save(*m_prefs, p); }, nullptr,
             false},
        };
    }
    const std::vector<Writer>& All() const { return m_all; }

private:
    TLEList m_elements;
    ZOVAzElLabels m_labels;
    std::unique_ptr<wxFileConfig> m_prefs;
    std::vector<Writer> m_all;
};

// Names in folder that are not name: what a save left behind.
std::vector<wxString> Others(const wxString& folder, const wxString& name)
{
    std::vector<wxString> others;
    for (const wxString& n : Names(folder))
        if (n != name)
            others.push_back(n);
    return others;
}
} // namespace

TEST(StagedSave, EveryWriterFlushesTheFileRenamesItAndFlushesTheFolder)
{
    TempDir dir;
    Writers writers(dir);
    for (const auto& writer : writers.All())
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

// Before, the rename put a plain file in the link's place: the file it
// pointed to (in a dotfiles or a shared folder) kept the old content.
TEST(StagedSave, EveryWriterWritesThroughLinksToTheirTargetAndKeepsTheLinks)
{
    TempDir dir;
    Writers writers(dir);
    for (const auto& writer : writers.All())
    {
        const std::vector<LinkedTarget> targets = MakeLinkedTargets(dir, writer.name, "old");
        ASSERT_FALSE(targets.empty()) << "the links could not be made";
        for (const LinkedTarget& t : targets)
        {
            SCOPED_TRACE(std::string(writer.name) + " through " + t.kind);
            LogCapture log;
            {
                Watch watch;
                ASSERT_TRUE(writer.save(t.path)) << log.Dump();
            }
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
            EXPECT_EQ(LinksChanged(t), "");
            const std::string written = ReadFile(t.target);
            EXPECT_FALSE(written.empty() || written == "old") << "the target holds " << written;
            // Staged beside the target, renamed onto it, its folder flushed.
            ExpectStagedSteps(t.target);
            const wxString folder = wxFileName(t.target).GetPath();
            const wxString name = wxFileName(t.target).GetFullName();
            for (const wxString& other : Others(folder, name))
                EXPECT_FALSE(other.StartsWith("." + name + "~")) << "left behind: " << other;
        }
    }
}

TEST(StagedSave, LinksThatLoopAndFifosAreRefusedAndNothingIsWritten)
{
    TempDir dir;
    Writers writers(dir);
    for (const auto& writer : writers.All())
    {
        const std::vector<LinkedTarget> targets = MakeRefusedTargets(dir, writer.name);
        ASSERT_FALSE(targets.empty()) << "the links or FIFOs could not be made";
        for (const LinkedTarget& t : targets)
        {
            SCOPED_TRACE(std::string(writer.name) + " at " + t.kind);
            const std::vector<std::string> before = Listing(dir.Path().utf8_string());
            LogCapture log;
            EXPECT_FALSE(writer.save(t.path));
            if (writer.openFailed)
            {
                ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
                EXPECT_EQ(log.AtLevel(wxLOG_Error)[0].text, writer.openFailed + t.path);
            }
            EXPECT_EQ(LinksChanged(t), "");
            if (!t.target.empty())
            {
                EXPECT_TRUE(IsFifo(t.target));
            }
            EXPECT_EQ(Listing(dir.Path().utf8_string()), before) << "something was written";
        }
    }
}

// Before, the fsync of a folder the user may write but not read (0300, a
// drop folder) failed to open it, and a save that had put its file in
// place was reported as failed.
TEST(StagedSave, EveryWriterSavesIntoAFolderThatMayNotBeListed)
{
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "the unprivileged user is missing";
    TempDir dir;
    ASSERT_EQ(chmod(dir.Path().fn_str(), 0755), 0);
    Writers writers(dir);
    for (const auto& writer : writers.All())
    {
        SCOPED_TRACE(writer.name);
        const wxString drop = dir.File(wxString("drop-") + writer.name);
        ASSERT_TRUE(wxFileName::Mkdir(drop, 0700));
        const wxString path = drop + "/" + writer.name;
        ASSERT_TRUE(WriteFile(path, "old"));
        ASSERT_EQ(chown(path.fn_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(chown(drop.fn_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(chmod(drop.fn_str(), 0300), 0);
        const int status = RunUnprivileged(
            [&writer, &path]
            {
                // The folder may not be read, as the user meets it.
                if (opendir(wxFileName(path).GetPath().fn_str()) != nullptr)
                    return 3;
                LogCapture log;
                if (!writer.save(path))
                    return 1;
                return log.Count(wxLOG_Error) + log.Count(wxLOG_Warning) == 0 ? 0 : 2;
            });
        ASSERT_EQ(chmod(drop.fn_str(), 0700), 0);
        EXPECT_EQ(status, 0) << "1: the save failed, 2: it logged a failure, 3: the folder can "
                                "be read, -1: no unprivileged child";
        const std::string written = ReadFile(path);
        EXPECT_FALSE(written.empty() || written == "old") << "the file holds " << written;
        EXPECT_EQ(Others(drop, writer.name), std::vector<wxString>());
    }
}

// A flush that fails is a failed save: the file flush before the rename
// keeps the old file whole; the folder flush after it comes too late for
// that, but is still no success. A file system that cannot flush folders
// (EINVAL) has done all it can.
TEST(StagedSave, AFailedFlushIsAFailedSave)
{
    TempDir dir;
    Writers writers(dir);
    for (const auto& c : kFlushCases)
        for (const auto& writer : writers.All())
        {
            SCOPED_TRACE(std::string(writer.name) + ", " + c.what);
            const wxString folder = dir.File(wxString::Format("%d-%s", int(c.mode), writer.name));
            ASSERT_TRUE(wxFileName::Mkdir(folder, 0777));
            const wxString path = folder + "/" + writer.name;
            ASSERT_TRUE(WriteFile(path, "old"));
            LogCapture log;
            {
                Watch watch(RenameMode::Pass, c.mode);
                EXPECT_EQ(writer.save(path), c.saved);
            }
            if (!c.saved && writer.logs)
            {
                ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
                EXPECT_EQ(log.AtLevel(wxLOG_Error)[0].text, "Error Writing to File:\n" + path);
            }
            if (c.saved || !writer.logs)
            {
                EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
            }
            EXPECT_EQ(ReadFile(path) == "old", c.oldKept);
            EXPECT_EQ(Others(folder, writer.name), std::vector<wxString>())
                << "a temporary file was left";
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
