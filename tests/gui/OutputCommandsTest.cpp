// The main window's output and display commands through its real menus:
// the chart image (name, type, overwrite question, failed writes), the
// pointing list and how it is opened, every save through a link in a folder
// the user may not write, the four views, the display check boxes and the
// horizon profile.
#include "Common/Platform.h"
#include "Pelorin/MainFrame.h"
#include "tests/gui/DialogAnswers.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LinkedTargets.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/Waits.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/radiobut.h>

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

// One request the window made to open a file, as the opener hook saw it. The tests compare these
// records instead of starting a browser or viewer.
struct OpenCall
{
    Platform::OpenKind kind;
    wxString target;
};

// Runs each test on a real main window, with its own settings folder and its own output folder.
// Commands go in as menu events, dialogs are answered by the test, and files to be opened end up
// in m_opened.
class OutputCommandsTest : public ::testing::Test
{
protected:
    // The opener hook captures this, so it may stay in place no longer than the fixture lives;
    // TearDown takes it out again.
    void SetUp() override
    {
        m_frame = new MainFrame;
        m_frame->Show();
        Waits::Shown(*m_frame);
        m_frame->m_LastPath = m_dir.Path();
        Platform::SetOpenerHook(
            [this](Platform::OpenKind kind, const wxString& target)
            {
                m_opened.push_back({kind, target});
                return m_openSucceeds;
            });
    }
    // The hook goes first, because it points into this fixture. Destroy only schedules a top-level
    // window for deletion, so the wait that follows keeps the window from outliving the test and
    // its folders.
    void TearDown() override
    {
        Platform::SetOpenerHook({});
        m_frame->Destroy();
        Waits::Gone(m_frame);
    }

    // The event is handled before ProcessWindowEvent returns, including any modal dialog, so the
    // call belongs inside wxTEST_DIALOG when a dialog is expected. Work the handler leaves in the
    // queue is waited for before the test looks at results.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
        Waits::Queued();
    }

    // One time label, enough for a pointing list.
    void OneLabel()
    {
        // Labels are appended, not replaced: a second call in the same test would give a list of
        // two.
        m_frame->m_Labels.m_SatName = "SAT 1";
        m_frame->m_Labels.m_LabelStep = 1.0;
        AzElLabel label;
        label.m_Az = 12.34;
        label.m_El = 5.0;
        label.m_Time = "2024-03-05 06:07:08";
        m_frame->m_Labels.m_List.push_back(label);
    }

    // Must stay declared before m_xdg, whose initializer takes this folder's path. Both are
    // constructed before SetUp creates the window, so the window already starts with
    // XDG_CONFIG_HOME pointing here.
    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    TempDir m_dir;
    // Not owned by a smart pointer: Destroy in TearDown has the toolkit delete the window.
    MainFrame* m_frame = nullptr;
    std::vector<OpenCall> m_opened;
    bool m_openSucceeds = true;
};

// The first bytes of a file, or all of it when it is shorter, so that a short or empty file fails
// the comparison instead of throwing.
std::string Head(const wxString& path, size_t bytes)
{
    return ReadFile(path).substr(0, bytes);
}

// ---- Chart image ------------------------------------------------------------------

TEST_F(OutputCommandsTest, ImageDialogProposesASafeNameFromTheSite)
{
    // An empty site leaves out the hyphen as well as the name. In the last case "/" and ":" each
    // become "-" and the space becomes "_", so "North/South: Bay" turns into "North-South-_Bay".
    const struct
    {
        const char* site;
        const char* proposed; // the toolkit adds the first filter's extension
    } cases[] = {
        {"", "AzElPlot.png"},
        {"Sydney", "AzElPlot-Sydney.png"},
        // Before, the "/" took the image into another folder.
        {"North/South: Bay", "AzElPlot-North-South-_Bay.png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.site);
        m_frame->m_SiteName = wxString::FromUTF8(c.site);
        AnswerFile::Seen seen;
        // The answer is Cancel, so the dialog's proposals are noted in seen while nothing is
        // saved; the check after the loop relies on that.
        wxTEST_DIALOG(Command(ID_SAVE_IMAGE), AnswerFile("", &seen, wxID_CANCEL));
        EXPECT_EQ(seen.name, c.proposed);
        EXPECT_EQ(seen.title, "Save AzEl Plot Image As...");
        EXPECT_EQ(seen.wildcard, PlotPanel::ImageSaveWildcard);
        EXPECT_EQ(seen.folder, m_dir.Path());
    }
    EXPECT_TRUE(wxFindFirstFile(m_dir.Path() + "/*").empty()) << "a cancelled save writes nothing";
}

TEST_F(OutputCommandsTest, ImageTypeFollowsTheExtensionAndUnknownOnesBecomePng)
{
    // Four extensions are kept as typed. With any other one in this table the whole typed name
    // stays and ".png" is added, so chart.gif becomes chart.gif.png, not chart.png; even .jpeg is
    // treated so, though .jpg is not.
    const struct
    {
        const char* typed;
        const char* written;
        const char* magic;
    } cases[] = {
        {"chart.png", "chart.png", "\x89PNG"},     {"chart.jpg", "chart.jpg", "\xFF\xD8\xFF"},
        {"chart.bmp", "chart.bmp", "BM"},          {"chart.tif", "chart.tif", "II*"},
        {"chart.gif", "chart.gif.png", "\x89PNG"}, {"chart.jpeg", "chart.jpeg.png", "\x89PNG"},
        {"picture", "picture.png", "\x89PNG"},
    };
    // Every saved image must have the size of the bitmap on the panel, whatever its type.
    const wxSize chart = m_frame->m_PlotPanel->bitmap->GetSize();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        LogCapture log;
        wxTEST_DIALOG(Command(ID_SAVE_IMAGE), AnswerFile(m_dir.File(c.typed)));
        const wxString written = m_dir.File(c.written);
        ASSERT_TRUE(wxFileExists(written));
        // The number of bytes compared comes from strlen, so a signature in the table can't
        // contain a zero byte. "II*" therefore stops before the zero that follows it in a TIFF
        // file.
        EXPECT_EQ(Head(written, strlen(c.magic)), c.magic);
        // Reading the file back shows that it is a whole image and not just a right beginning. A
        // decoding error would also be logged, and so be counted below.
        wxImage back(written);
        EXPECT_EQ(back.GetSize(), chart);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
        // Where ".png" was added, the name as typed must not exist too.
        if (wxString(c.typed) != c.written)
        {
            EXPECT_FALSE(wxFileExists(m_dir.File(c.typed)));
        }
        EXPECT_EQ(m_frame->m_LastPath, m_dir.Path());
    }
    // Nothing is left behind under a temporary name.
    int files = 0;
    // The toolkit keeps one search for the whole program, so no other wxFindFirstFile may start
    // inside this loop.
    for (wxString f = wxFindFirstFile(m_dir.Path() + "/*", wxFILE); !f.empty();
         f = wxFindNextFile())
        ++files;
    // One file for each of the seven cases, whose written names all differ. A new case changes
    // this number.
    EXPECT_EQ(files, 7);
}

TEST_F(OutputCommandsTest, OverwriteQuestionIsAboutTheNameThatGetsPng)
{
    // Before, chart.gif was checked, found free, and chart.gif.png replaced
    // without asking.
    const wxString existing = m_dir.File("chart.gif.png");
    ASSERT_TRUE(WriteFile(existing, "older picture"));

    AnswerMessage::Seen asked;
    // The answers are used in this order: the file dialog, No to the question, then the file
    // dialog again. No leads back to choosing a name, and only the Cancel there ends the command.
    wxTEST_DIALOG(Command(ID_SAVE_IMAGE), AnswerFile(m_dir.File("chart.gif")),
                  AnswerMessage(wxID_NO, &asked), AnswerFile("", nullptr, wxID_CANCEL));
    EXPECT_NE(asked.message.Find(existing), wxNOT_FOUND) << asked.message;
    EXPECT_EQ(ReadFile(existing), "older picture");

    // The same name again, now with Yes: there is no second file dialog, and the PNG takes the
    // place of the older text.
    wxTEST_DIALOG(Command(ID_SAVE_IMAGE), AnswerFile(m_dir.File("chart.gif")),
                  AnswerMessage(wxID_YES));
    EXPECT_EQ(Head(existing, 4), "\x89PNG");
}

TEST_F(OutputCommandsTest, FailedImageWriteIsReportedOnceAndKeepsTheOlderFile)
{
    const wxString path = m_dir.File("chart.png");
    ASSERT_TRUE(WriteFile(path, "older picture"));
    LogCapture log;
    {
        // The answer to the overwrite question comes before the write.
        FileSizeLimit full(64);
        // The limit holds only inside this block, so that the checks after it read files and count
        // messages under normal conditions. The log is captured outside the block and so covers
        // the failed write.
        ASSERT_TRUE(full.Ok());
        wxTEST_DIALOG(Command(ID_SAVE_IMAGE), AnswerFile(path), AnswerMessage(wxID_YES));
    }
    // ASSERT rather than EXPECT, because the next line reads entry 0, which must exist.
    ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
    EXPECT_EQ(log.AtLevel(wxLOG_Error)[0].text, "Error Writing to File:\n" + path);
    EXPECT_EQ(ReadFile(path), "older picture");
    // The older file is the one file expected. A partly written temporary file beside it would
    // make the count 2.
    int files = 0;
    for (wxString f = wxFindFirstFile(m_dir.Path() + "/*", wxFILE); !f.empty();
         f = wxFindNextFile())
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left";
}

// ---- Pointing list -----------------------------------------------------------------

TEST_F(OutputCommandsTest, SavedListOpensInTheBrowserOnlyForHtmAsWritten)
{
    // What is written and how it is opened are decided separately. LIST.HTM gets HTML contents
    // like list.htm, but goes to the associated program: the extension's case is ignored for the
    // format and counts for the browser.
    const struct
    {
        const char* name;
        Platform::OpenKind kind;
        const char* startsWith;
    } cases[] = {
        {"list.htm", Platform::OpenKind::Browser, "<!DOCTYPE HTML"},
        {"list.html", Platform::OpenKind::Browser, "<!DOCTYPE HTML"},
        {"LIST.HTM", Platform::OpenKind::Associated, "<!DOCTYPE HTML"},
        {"list.pdf", Platform::OpenKind::Associated, "%PDF-"},
        {"list.csv", Platform::OpenKind::Associated, "\xEF\xBB\xBF\"ZOV"},
        {"list.txt", Platform::OpenKind::Associated, "\xEF\xBB\xBF\"ZOV"},
    };
    OneLabel();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Emptied in each round, so that the size of 1 below stands for this save alone.
        m_opened.clear();
        LogCapture log;
        wxTEST_DIALOG(Command(ID_SAVE_LIST), AnswerFile(m_dir.File(c.name)));
        const wxString path = m_dir.File(c.name);
        EXPECT_EQ(Head(path, strlen(c.startsWith)), c.startsWith);
        ASSERT_EQ(m_opened.size(), 1u);
        EXPECT_EQ(m_opened[0].kind, c.kind);
        EXPECT_EQ(m_opened[0].target, path);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }
}

TEST_F(OutputCommandsTest, ListThatCannotBeOpenedIsReportedOnce)
{
    OneLabel();
    // The hook now answers false, as an opener that could not start would. The list is already
    // written by then, so the error is about the opening and the file remains.
    m_openSucceeds = false;
    LogCapture log;
    const wxString path = m_dir.File("list.csv");
    wxTEST_DIALOG(Command(ID_SAVE_LIST), AnswerFile(path));
    EXPECT_TRUE(wxFileExists(path)) << "the file stays written";
    ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
    EXPECT_EQ(log.AtLevel(wxLOG_Error)[0].text, "Failed to open file in default viewer:\n" + path);
}

// The real opener, with a stand-in xdg-open first on PATH: it records its
// arguments and its process id, waits until the test lets it go on, and
// ends with the exit status it is given. The window runs on meanwhile; a
// failure is reported once, after a save of any kind.
TEST_F(OutputCommandsTest, ListGoesToXdgOpenAndItsFailureIsReportedOnce)
{
    // An empty hook gives the command back to the real opener, so this test checks the recorded
    // arguments and not m_opened.
    Platform::SetOpenerHook({});
    TempDir bin;
    const wxString record = bin.File("args.txt");
    const wxString started = bin.File("started");
    const wxString go = bin.File("go");
    const wxString ended = bin.File("ended");
    // It looks for the go every 50 ms, for at most 60 s, so that a broken
    // test never leaves it behind.
    const std::string script = "#!/bin/sh\n"
                               "dir=\"$(dirname \"$0\")\"\n"
                               "printf '%s|' \"$@\" > \"$dir/args.txt\"\n"
                               "echo $$ > \"$dir/pid\" && mv \"$dir/pid\" \"$dir/started\"\n"
                               "n=0\n"
                               "while [ ! -e \"$dir/go\" ] && [ $n -lt 1200 ]; do\n"
                               "  sleep 0.05; n=$((n+1))\n"
                               "done\n"
                               ": > \"$dir/ended\"\n"
                               "exit \"$PELORIN_TEST_EXIT\"\n";
    ASSERT_TRUE(WriteFile(bin.File("xdg-open"), script));
    // Execute permission lets the search along PATH accept the script; read permission is needed
    // because sh opens it to run it.
    ASSERT_TRUE(
        wxFileName(bin.File("xdg-open")).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_EXECUTE));
    // The old PATH is kept behind the new folder, since the script itself needs dirname, mv and
    // sleep from there.
    const std::string path = std::string(bin.Path().utf8_str()) + ":" + getenv("PATH");
    ScopedEnv onPath("PATH", path.c_str());
    OneLabel();
    for (const char* kind : {"htm", "pdf", "csv"})
        for (const char* exitCode : {"0", "3"})
        {
            SCOPED_TRACE(std::string(kind) + " exit " + exitCode);
            // Set before the command runs, because a child process gets its environment when it is
            // started.
            ScopedEnv status("PELORIN_TEST_EXIT", exitCode);
            // Files from the round before would spoil this one: an old "go" would end the script
            // at once, and an old "started" would satisfy the wait with the id of a process that
            // has already ended.
            for (const wxString& f : {record, started, go, ended})
                if (wxFileExists(f))
                    wxRemoveFile(f);
            LogCapture log;
            // The spaces and "$(x)" would be split or expanded by a shell, so an unchanged path in
            // the record shows that none was involved. Kind and exit status make the six names
            // differ, so no overwrite question comes up.
            const wxString list =
                m_dir.File(wxString("pointing list $(x) ") + exitCode + "." + kind);
            wxTEST_DIALOG(Command(ID_SAVE_LIST), AnswerFile(list));
            // Back from the command while xdg-open still waits.
            ASSERT_TRUE(Waits::Until([&] { return wxFileExists(started); },
                                     "the stand-in xdg-open to start", 20));
            // The wait below probes this id with signal 0, which sends nothing. An ended child can
            // still be signalled until its parent collects it, so ESRCH means the window has done
            // so.
            const pid_t opener = std::atoi(ReadFile(started).c_str());
            // atoi gives 0 for text that is no number, and kill with 0 addresses the test's own
            // process group, which would never report ESRCH.
            ASSERT_GT(opener, 0);
            EXPECT_EQ(ReadFile(record), std::string(list.utf8_str()) + "|")
                << "one argument, no shell";
            // The script creates "ended" after its wait, so its absence shows that the command
            // came back without waiting for the opener to finish.
            EXPECT_FALSE(wxFileExists(ended));
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();

            ASSERT_TRUE(WriteFile(go, ""));
            // Once the window has collected the ended process, it has
            // reported what it reports about it (or queued it: Until runs
            // what is queued before it looks).
            ASSERT_TRUE(Waits::Until([&] { return kill(opener, 0) != 0 && errno == ESRCH; },
                                     "the window to collect the ended xdg-open", 20));
            Waits::Queued();
            // Status 0 must stay silent; status 3 must give one message that names the list.
            if (std::string(exitCode) == "0")
            {
                EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
            }
            else
            {
                ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
                EXPECT_EQ(log.AtLevel(wxLOG_Error)[0].text,
                          "Failed to open file in default viewer:\n" + list);
            }
        }
}

TEST_F(OutputCommandsTest, ListWithoutLabelsOrCancelledOpensNothing)
{
    // No time label: no dialog at all.
    AnswerFile::Seen seen;
    // Optional lets this answer go unused. If a dialog did appear, it would fill seen.title and
    // the next check would fail.
    wxTEST_DIALOG(Command(ID_SAVE_LIST), AnswerFile("", &seen, wxID_CANCEL).Optional());
    EXPECT_TRUE(seen.title.empty());
    OneLabel();
    // With a label the dialog must come, so this answer is not optional. The check on m_opened
    // then covers both commands.
    wxTEST_DIALOG(Command(ID_SAVE_LIST), AnswerFile("", nullptr, wxID_CANCEL));
    EXPECT_TRUE(m_opened.empty());
}

// ---- Saves through links -----------------------------------------------------------

// Every save of the window, each with the start of what it writes.
struct SaveKind
{
    const char* name;
    int command;
    const char* startsWith;
};
// The three list rows share one command; the extension of the name chooses between CSV, HTML and
// PDF.
const SaveKind kSaveKinds[] = {
    {"sets.tle", ID_SAVE_TLE, "TEST SAT 88888\n1 88888U"},
    {"list.csv", ID_SAVE_LIST, "\xEF\xBB\xBF\"ZOV"},
    {"list.html", ID_SAVE_LIST, "<!DOCTYPE HTML"},
    {"list.pdf", ID_SAVE_LIST, "%PDF-"},
    {"chart.png", ID_SAVE_IMAGE, "\x89PNG"},
};

class LinkedSaveTest : public OutputCommandsTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since everything after it needs the window and m_dir.
        OutputCommandsTest::SetUp();
        // The unprivileged user must reach the folders below.
        ASSERT_EQ(chmod(m_dir.Path().fn_str(), 0755), 0);
        OneLabel();
        m_frame->m_TLE.name = "TEST SAT 88888";
        m_frame->m_TLE.line1 = TleTest::kLine1_88888;
        m_frame->m_TLE.line2 = TleTest::kLine2_88888;
        // Set by hand because no element file is loaded here. Together with the label, this gives
        // every row of kSaveKinds something to save.
        m_frame->m_TLELoaded = true;
    }

    // The command's save to path, the dialog opened in path's folder and
    // the overwrite question, when asked, answered Yes. From the answered
    // dialog until the command returns the process is the user "nobody":
    // the write check and the save are that user's; the toolkit's work for
    // the dialog, in root's settings and recent files, and what it queued
    // are root's.
    void SaveUnprivileged(int command, const wxString& path, bool asked)
    {
        // Both remembered folders are set, so the dialog starts in path's folder whichever of the
        // two the command uses.
        m_frame->m_LastPath = wxFileName(path).GetPath();
        m_frame->m_SatPath = m_frame->m_LastPath;
        // Empty until the answered file dialog runs the callback. It is declared outside the
        // dialog call so that the change of user lasts through the overwrite question and the
        // save.
        std::optional<AsNobody> nobody;
        const auto unprivileged = [&nobody] { nobody.emplace(); };
        // Sent directly and not through Command(), which would run the queued work while the
        // process is still "nobody".
        wxCommandEvent event(wxEVT_MENU, command);
        // An expected dialog that never appears fails the test, so the Yes may be listed only when
        // the target already exists.
        if (asked)
        {
            wxTEST_DIALOG(m_frame->ProcessWindowEvent(event), AnswerFile(path).Then(unprivileged),
                          AnswerMessage(wxID_YES));
        }
        else
        {
            wxTEST_DIALOG(m_frame->ProcessWindowEvent(event), AnswerFile(path).Then(unprivileged));
        }
        // Has to be read before the reset. It is also false when the file dialog never came and
        // the change of user was not tried.
        const bool wasNobody = nobody && nobody->Ok();
        nobody.reset();
        Waits::Queued();
        // Checked after the reset, so a failure here still leaves the process as root. ASSERT ends
        // only this function; the caller goes on with its own checks.
        ASSERT_TRUE(wasNobody) << "the process could not become the unprivileged user";
    }
};

// Before, the write check looked at the folder of the link, not at the one
// the save writes in: "Error - no write permission on this folder" and
// nothing written.
TEST_F(LinkedSaveTest, ALinkInAReadOnlyFolderToAWritableOneIsSavedAndKept)
{
    for (const SaveKind& kind : kSaveKinds)
    {
        const std::vector<LinkedTarget> targets = MakeLinkedTargets(m_dir, kind.name, "old");
        ASSERT_FALSE(targets.empty()) << "the links could not be made";
        // Only the links' side is locked: the save has to write in the target's folder and must
        // not need to create or rename anything beside the link.
        const LockedFolder locked(m_dir, kind.name, LockedFolder::Links);
        ASSERT_TRUE(locked.Ok()) << "the folders could not be locked";
        for (const LinkedTarget& t : targets)
        {
            SCOPED_TRACE(std::string(kind.name) + " through " + t.kind);
            LogCapture log;
            // A link whose target does not exist yet is saved without a question, hence the flag
            // from the target.
            SaveUnprivileged(kind.command, t.path, t.targetExisted);
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
            // An empty text means the links are as they were. With the next check it shows that
            // the save went through the link and did not put a plain file in its place.
            EXPECT_EQ(LinksChanged(t), "");
            EXPECT_EQ(Head(t.target, strlen(kind.startsWith)), kind.startsWith);
        }
    }
}

// Before, the check passed (the link's own folder may be written) and the
// save failed later with another message.
TEST_F(LinkedSaveTest, ALinkToAFileInAReadOnlyFolderIsRefusedAndNothingIsWritten)
{
    for (const SaveKind& kind : kSaveKinds)
    {
        const std::vector<LinkedTarget> targets = MakeLinkedTargets(m_dir, kind.name, "old");
        ASSERT_FALSE(targets.empty()) << "the links could not be made";
        const LockedFolder locked(m_dir, kind.name, LockedFolder::Targets);
        ASSERT_TRUE(locked.Ok()) << "the folders could not be locked";
        for (const LinkedTarget& t : targets)
        {
            SCOPED_TRACE(std::string(kind.name) + " through " + t.kind);
            // Taken anew before each save, so that a difference afterwards can come only from this
            // one.
            const std::vector<std::string> before = Listing(m_dir.Path().utf8_string());
            LogCapture log;
            m_opened.clear();
            SaveUnprivileged(kind.command, t.path, t.targetExisted);
            // The error must name the target and not the link the user chose, because it is the
            // target's folder that refuses the write.
            ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
            EXPECT_TRUE(NamesFile(log.AtLevel(wxLOG_Error)[0].text,
                                  "Error - no write permission on this folder:\n", t.target))
                << log.Dump();
            EXPECT_EQ(Listing(m_dir.Path().utf8_string()), before) << "something was written";
            EXPECT_TRUE(m_opened.empty()) << "a list that was not saved was opened";
        }
    }
}

// ---- Views and check boxes ----------------------------------------------------------

TEST_F(OutputCommandsTest, ViewCommandsSetTheViewAndResetTheScale)
{
    // The order matters, as m_XOverY carries over between steps: the first X/Y view sets it true
    // and the next two views leave it so, then the second X/Y view sets it false and the last step
    // must still find false.
    const struct
    {
        int id;
        bool zenith, xy, xOverY;
        // A pointer to member, so the table can name each view's radio button without a window; it
        // is applied to m_frame in the checks.
        wxRadioButton* MainFrame::*radio;
    } steps[] = {
        {ID_ZENITH_PLOT_XY1, true, true, true, &MainFrame::m_ZenithXOverYRadio},
        {ID_ZENITH_PLOT_AZEL, true, false, true, &MainFrame::m_ZenithAzElRadio},
        {ID_STANDARD_PLOT, false, false, true, &MainFrame::m_HorizonPlotRadio},
        {ID_ZENITH_PLOT_XY2, true, true, false, &MainFrame::m_ZenithYOverXRadio},
        {ID_STANDARD_PLOT, false, false, false, &MainFrame::m_HorizonPlotRadio},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.id);
        // All four limits are moved off the full range before each command, so a view that did not
        // reset them would be noticed, even when the step before had.
        m_frame->m_AzLeft = -90;
        m_frame->m_AzRight = 45;
        m_frame->m_ElLower = 10;
        m_frame->m_ElUpper = 60;
        Command(s.id);
        EXPECT_EQ(m_frame->m_ZenithView, s.zenith);
        EXPECT_EQ(m_frame->m_XYView, s.xy);
        EXPECT_EQ(m_frame->m_XOverY, s.xOverY) << "the mount of the last X/Y view stays";
        EXPECT_EQ(m_frame->m_AzLeft, -180);
        EXPECT_EQ(m_frame->m_AzRight, 180);
        EXPECT_EQ(m_frame->m_ElLower, 0);
        EXPECT_EQ(m_frame->m_ElUpper, 90);
        // The radio button and the menu item must both follow, although only the menu event was
        // sent.
        EXPECT_TRUE((m_frame->*s.radio)->GetValue());
        EXPECT_TRUE(m_frame->m_ViewMenu->FindItem(s.id)->IsChecked());
    }
}

TEST_F(OutputCommandsTest, CheckBoxClickSetsItsSwitch)
{
    // Pairs a check box with the address of its switch, so that the value is read afresh after the
    // click.
    struct Case
    {
        wxCheckBox* check;
        bool* value;
    } cases[] = {
        {m_frame->m_ShowHorizonCheck, &m_frame->m_ShowHorizon},
        {m_frame->m_ShowHorizonLabelsCheck, &m_frame->m_ShowHorizonLabels},
        {m_frame->m_ShowAntennaLimitsCheck, &m_frame->m_ShowAntennaLimits},
        {m_frame->m_ShowTimeLabelsCheck, &m_frame->m_ShowTimeLabels},
    };
    // An entry left empty stops the window's transfer at that entry; before,
    // the check boxes after it then kept their old switches.
    m_frame->m_AltitudeText->ChangeValue("");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.check->GetLabel().ToStdString());
        const bool before = *c.value;
        c.check->Enable();
        c.check->SetValue(!before);
        // SetValue changes the box without sending an event, so the click is built by hand with
        // its sender and new state. As a command event it travels from the box up to its parents,
        // as a real click would.
        wxCommandEvent click(wxEVT_CHECKBOX, c.check->GetId());
        click.SetEventObject(c.check);
        click.SetInt(!before);
        c.check->ProcessWindowEvent(click);
        Waits::Queued();
        EXPECT_EQ(*c.value, !before);
    }
}

// ---- Horizon profile ----------------------------------------------------------------

class HorizonLoadTest : public OutputCommandsTest
{
protected:
    void SetUp() override
    {
        OutputCommandsTest::SetUp();
        m_profile = m_dir.File("skyline.txt");
        // Four points, one of them with a text after its two numbers.
        ASSERT_TRUE(WriteFile(m_profile, "0 5\n90 12.5 Mast\n180 3\n270 8\n"));
    }

    // Answers the file dialog only, so it serves while no profile is loaded. With one loaded, the
    // replace question comes first and needs its own answer.
    void Load(const wxString& path) { wxTEST_DIALOG(Command(ID_LOAD_HORIZON), AnswerFile(path)); }

    wxString m_profile;
};

TEST_F(HorizonLoadTest, LoadedProfileIsUsedAndShown)
{
    m_frame->m_ShowHorizon = false;
    // Starts from another folder, so that the last check can show the load moving m_LastPath to
    // the profile's folder.
    m_frame->m_LastPath = m_config.Path();
    Load(m_profile);
    // At least the file's four points; the exact count is left open.
    EXPECT_GT(m_frame->m_Horizon.count, 3u);
    EXPECT_TRUE(m_frame->m_UseHorizonFile);
    EXPECT_TRUE(m_frame->m_ShowHorizon);
    EXPECT_TRUE(m_frame->m_ShowHorizonCheck->GetValue());
    EXPECT_EQ(m_frame->m_HorizonFile, m_profile);
    EXPECT_EQ(m_frame->m_LastPath, m_dir.Path());
}

TEST_F(HorizonLoadTest, ReplacingAsksFirstAndNoLeavesEverything)
{
    Load(m_profile);
    const unsigned points = m_frame->m_Horizon.count;
    AnswerMessage::Seen asked;
    // No file dialog is listed: No must end the command at the question.
    wxTEST_DIALOG(Command(ID_LOAD_HORIZON), AnswerMessage(wxID_NO, &asked));
    EXPECT_EQ(asked.message, "There is existing Horizon data, do you want to replace it?");
    EXPECT_EQ(asked.caption, "Please confirm");
    EXPECT_TRUE(asked.style & wxICON_EXCLAMATION);
    EXPECT_EQ(m_frame->m_Horizon.count, points);
    EXPECT_TRUE(m_frame->m_UseHorizonFile);
}

TEST_F(HorizonLoadTest, YesThenCancelLeavesNoProfile)
{
    Load(m_profile);
    // The load switched the display on. It is switched off here so that the last check shows a
    // cancelled load does not turn it on again.
    m_frame->m_ShowHorizon = false;
    AnswerFile::Seen seen;
    // The profile is dropped after Yes, before a new file is chosen, so Cancel does not bring it
    // back: the count is 0 and the file is no longer used, while its name stays.
    wxTEST_DIALOG(Command(ID_LOAD_HORIZON), AnswerMessage(wxID_YES),
                  AnswerFile("", &seen, wxID_CANCEL));
    EXPECT_EQ(seen.title, "Choose Horizon Input File...");
    EXPECT_EQ(seen.name, "skyline.txt") << "the current file is proposed";
    EXPECT_EQ(m_frame->m_Horizon.count, 0u);
    EXPECT_FALSE(m_frame->m_UseHorizonFile);
    EXPECT_EQ(m_frame->m_HorizonFile, m_profile);
    EXPECT_FALSE(m_frame->m_ShowHorizon);
}

// Unlike a cancelled dialog, an accepted file that yields no points also clears the remembered
// name, and the display stays off.
TEST_F(HorizonLoadTest, FileWithoutPointsLeavesNoFileName)
{
    const wxString empty = m_dir.File("empty.txt");
    ASSERT_TRUE(WriteFile(empty, "; nothing but a comment\n"));
    m_frame->m_ShowHorizon = false;
    Load(empty);
    EXPECT_EQ(m_frame->m_Horizon.count, 0u);
    EXPECT_FALSE(m_frame->m_UseHorizonFile);
    EXPECT_TRUE(m_frame->m_HorizonFile.empty());
    EXPECT_FALSE(m_frame->m_ShowHorizon);
}

} // namespace
