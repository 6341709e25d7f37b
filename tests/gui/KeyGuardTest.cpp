// A window takes no answering key before it can have been read. Through the
// real main window and its real dialogs under a window manager, with keys
// sent by the X server and real time between them: Return pressed twice, or
// held, answers only the window it was pressed for, and the window that
// follows (a question, the track settings, a file chooser, the main window
// once a dialog has gone) stays as it was; a deliberate key still answers,
// keys typed at once are all taken, and Alt with a letter in a site entry
// opens the menu. Before, the second Return of a pair pressed OVERWRITE in
// "File already exists" before the question was even drawn.
//
// A key counts as "too early" only when the program received it within the
// guard's hold time; when a loaded machine delivered it later than that, the
// run proves nothing either way and is run again.
#include "Common/KeyGuard.h"
#include "Common/Platform.h"
#include "Common/SatSelectDlg.h"
#include "Common/TLETrackSetDlg.h"
#include "Pelorin/Ids.h"
#include "Pelorin/MainFrame.h"
#include "tests/gui/KeyTrain.h"
#include "tests/gui/WindowManager.h"
#include "tests/gui/WindowSteps.h"
#include "tests/support/KeyReady.h"
#include "tests/support/RunTool.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>

using namespace TestSupport;
using namespace WindowSteps;
using Milliseconds = std::chrono::milliseconds;

namespace
{

const char* const Question = "Warning"; // "File already exists ..."
const char* const ReplaceQuestion = "Please confirm";
const char* const TrackSettings = "TLE Orbit Track Settings";
const char* const Picker = "Select Satellite:";
const char* const Options = "Pelorin View Options";
const char* const LoadChooser = "Select TLE Input File...";
const char* const SaveTleChooser = "Select TLE Output File Name...";

const std::string IssText =
    "ISS (ZARYA)\n"
    "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\n"
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\n";

// A file as it is on disk: the same inode and bytes are the same file, a
// staged save gives a new inode even for the same bytes.
struct FileState
{
    ino_t inode = 0;
    std::string bytes;
    bool operator==(const FileState& o) const { return inode == o.inode && bytes == o.bytes; }
};

FileState StateOf(const wxString& path)
{
    struct stat info = {};
    if (stat(path.utf8_str(), &info) != 0)
        return {};
    return {info.st_ino, ReadFile(path)};
}

// A key received at `key` fell into the hold of a window shown (or left)
// at `moment`: the guard had to hold it back. Later, it proves nothing.
bool InTheHold(Clock::time_point key, std::optional<Clock::time_point> moment)
{
    return !moment || key < *moment + KeyGuard::HoldTime;
}

class KeyGuardTest : public WithWindowManager<>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(RunTool({"sh", "-c", "command -v openbox"}).empty()) << "openbox is missing";
        Platform::SetOpenerHook([](Platform::OpenKind, const wxString&) { return true; });
        m_frame = new MainFrame;
        m_frame->m_StartMaximised = false;
        m_frame->SetSize(1000, 700);
        m_frame->Show();
        m_frame->Raise();
        m_frame->m_SatPath = m_dir.Path();
        m_frame->m_LastPath = m_dir.Path();
        WriteFile(m_dir.File("iss.tle"), IssText);
        ASSERT_TRUE(HasKeyboard()) << "the window manager gives the window no keyboard";
    }
    void TearDown() override
    {
        m_frame->Destroy();
        Waits::Gone(m_frame);
        Platform::SetOpenerHook({});
    }

    // The main window has the keyboard focus (the window manager gave it).
    bool HasKeyboard()
    {
        GtkWindow* const window = GTK_WINDOW(m_frame->GetHandle());
        return Waits::Until([window] { return gtk_window_is_active(window) != FALSE; },
                            "the window manager to give the main window the keyboard") &&
               WaitUntilKeyReady(*m_frame);
    }

    // The ISS of iss.tle loaded and its pass drawn, through the menu
    // command with its dialogs answered by the test.
    void LoadIss()
    {
        Dialogs dialogs;
        dialogs.Answer(LoadChooser, ChooseFile(m_dir.File("iss.tle")))
            .Answer(TrackSettings, [](wxDialog*) { return int(wxID_OK); });
        Command(ID_LOAD_TLE);
        ASSERT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
        ASSERT_TRUE(m_frame->m_TrackPresent);
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
        Waits::Queued();
    }

    // Once `first` takes answering keys and `filled` says it holds what the
    // user typed into it, Return answers it and `second` follows `gap` after,
    // never before `first` has gone. The keys are received before the step
    // after.
    void PressTwice(Steps& steps, const wxString& first, std::function<bool(GtkWidget*)> filled,
                    const std::string& second, Milliseconds gap)
    {
        steps.When(
            "the first window takes keys",
            [first, filled]
            {
                GtkWidget* const window = ShownWindow(first);
                return window && KeyGuard::TakesAnsweringKeys(window) && filled(window);
            },
            [this, first, second, gap]
            {
                m_train = std::make_unique<KeyTrain>();
                m_train->Tap("Return").Tap(second, gap, &m_windows.Gate(first));
                m_train->Start();
            });
        AwaitKeys(steps);
    }

    void AwaitKeys(Steps& steps)
    {
        steps.When(
            "the keys were sent", [this] { return m_train->Done(); }, [] { ReceiveSentKeys(); });
    }

    // A file chooser for saving, given the name of a file that exists.
    static std::function<bool(GtkWidget*)> Named(const char* name)
    {
        return [name](GtkWidget* chooser)
        {
            gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), name);
            return true;
        };
    }

    TempDir m_dir;
    MainFrame* m_frame = nullptr;
    WindowLog m_windows;
    std::unique_ptr<KeyTrain> m_train;
};

const Milliseconds Gaps[] = {Milliseconds(100), Milliseconds(250)};
constexpr int Runs = 3; // a run the machine delivered too late for is run again

// Each save asks "File already exists" over a file that exists: the second
// key of a pair leaves the question open and the file as it was; a Return
// 600 ms after the question was shown answers it (OVERWRITE).
TEST_F(KeyGuardTest, ASecondKeyLeavesTheOverwriteQuestionOpenAndTheFileAsItWas)
{
    LoadIss();
    struct Case
    {
        const char* what;
        int command;
        const char* chooser;
        const char* file;
        const char* second;
    };
    const Case cases[] = {
        {"Save TLE Data", ID_SAVE_TLE, SaveTleChooser, "keep.tle", "Return"},
        {"Save TLE Data, then Space", ID_SAVE_TLE, SaveTleChooser, "keep.tle", "space"},
        {"Save Pointing List", ID_SAVE_LIST, "Select AzEl Output File Name...", "keep.csv",
         "Return"},
        {"Save Image", ID_SAVE_IMAGE, "Save AzEl Plot Image As...", "keep.png", "Return"},
        // The sort tool proposes the name of the file it read: the input.
        {"Sort a TLE File", ID_SORT_TLE, SaveTleChooser, "input.tle", "Return"},
    };
    for (const Case& c : cases)
    {
        for (const Milliseconds gap : Gaps)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(gap.count());
            const bool sort = c.command == ID_SORT_TLE;
            const wxString path = m_dir.File(c.file);
            bool conclusive = false;
            for (int run = 0; run < Runs && !conclusive; ++run)
            {
                WriteFile(path, sort ? IssText : "the file as it was\n");
                const FileState before = StateOf(path);
                m_windows.Clear();
                Dialogs dialogs;
                dialogs.Show(c.chooser).Show(Question);
                if (sort)
                    dialogs.Answer(LoadChooser, ChooseFile(path));
                PressCounter presses({"Return", "space"});
                bool questionOpen = false;
                FileState afterPair, afterAnswer;
                const auto named = [sort, &c](GtkWidget* chooser)
                {
                    if (!sort)
                        return Named(c.file)(chooser);
                    // The chooser has added the filter's extension to the
                    // name it proposes.
                    gchar* const name =
                        gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser));
                    const bool proposed = name && g_str_has_suffix(name, ".tle");
                    g_free(name);
                    return proposed;
                };
                Steps steps;
                PressTwice(steps, c.chooser, named, c.second, gap);
                steps
                    .When(
                        "the pair was taken", [] { return true; },
                        [&]
                        {
                            questionOpen = ShownWindow(Question) != nullptr;
                            afterPair = StateOf(path);
                        })
                    .When(
                        "600 ms after the question was shown",
                        [&]
                        {
                            const auto shown = m_windows.MappedAt(Question);
                            return !questionOpen ||
                                   (shown && Clock::now() - *shown >= Milliseconds(600));
                        },
                        [&]
                        {
                            m_train = std::make_unique<KeyTrain>();
                            m_train->Tap("Return");
                            m_train->Start();
                        });
                AwaitKeys(steps);
                steps.When(
                    "the question was answered", [] { return !ShownWindow(Question); },
                    [&] { afterAnswer = StateOf(path); });
                steps.Run([&] { Command(c.command); });
                ASSERT_GE(presses.Presses().size(), 2u);
                conclusive = InTheHold(presses.Presses()[1], m_windows.MappedAt(Question));
                if (!conclusive)
                    continue;
                EXPECT_TRUE(questionOpen) << "the second key answered the question";
                EXPECT_TRUE(afterPair == before) << "the file was replaced unseen";
                EXPECT_FALSE(afterAnswer == before) << "a Return at 600 ms did not answer";
                EXPECT_TRUE(dialogs.unexpected.empty());
            }
            EXPECT_TRUE(conclusive) << "the machine never delivered the second key in time";
        }
    }
}

// With a satellite loaded, the first Return answers "There is existing
// Orbit data" (Yes); the second leaves the file chooser that follows open,
// and loads nothing. Before, it opened the chooser's first row, here a
// horizon profile, and "Bad Checksum" followed.
TEST_F(KeyGuardTest, ASecondKeyLeavesTheFileChooserAfterTheReplaceQuestionOpen)
{
    TempDir other;
    WriteFile(other.File("a-horizon.txt"), "0 5\n90 10\n180 5\n270 10\n");
    WriteFile(other.File("b.tle"), IssText);
    for (const Milliseconds gap : Gaps)
    {
        SCOPED_TRACE(gap.count());
        bool conclusive = false;
        for (int run = 0; run < Runs && !conclusive; ++run)
        {
            if (!m_frame->m_TLELoaded)
                LoadIss();
            m_frame->m_SatPath = other.Path();
            m_windows.Clear();
            Dialogs dialogs;
            dialogs.Show(ReplaceQuestion).Show(LoadChooser);
            PressCounter presses({"Return"});
            LogCapture log;
            bool chooserOpen = false;
            wxString loaded = "-";
            Steps steps;
            PressTwice(
                steps, ReplaceQuestion, [](GtkWidget*) { return true; }, "Return", gap);
            steps.When(
                "the pair was taken", [] { return true; },
                [&]
                {
                    GtkWidget* const chooser = ShownWindow(LoadChooser);
                    chooserOpen = chooser != nullptr;
                    loaded = m_frame->m_TLEFileName;
                    if (chooser)
                        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
                });
            steps.Run([&] { Command(ID_LOAD_TLE); });
            ASSERT_GE(presses.Presses().size(), 2u);
            conclusive = InTheHold(presses.Presses()[1], m_windows.MappedAt(LoadChooser));
            if (!conclusive)
                continue;
            EXPECT_TRUE(chooserOpen) << "the second key answered the file chooser";
            EXPECT_EQ(loaded, "") << "a file was loaded unchosen";
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
            EXPECT_TRUE(dialogs.unexpected.empty());
        }
        EXPECT_TRUE(conclusive) << "the machine never delivered the second key in time";
    }
}

// The track settings follow the file chooser for a one-set file, or the
// picker: the file's path typed into the chooser at once arrives whole, or
// the picker's filter leaves one row, and of Return twice the second leaves
// the track settings open, with no pass drawn. Before, it closed them unseen.
TEST_F(KeyGuardTest, ASecondKeyLeavesTheTrackSettingsOpen)
{
    wxCopyFile(DataDir() + "/tlecmd/three.tle", m_dir.File("three.tle"));
    const struct
    {
        const char* what;
        const char* first; // the window the first Return answers
        wxString file;     // the chooser's answer; empty: the chooser is shown
        std::string typed; // into the first window, at once
    } cases[] = {
        {"a one-set file typed into the chooser", LoadChooser, "",
         std::string(m_dir.File("iss.tle").utf8_str())},
        {"the picker filtered to one row", Picker, m_dir.File("three.tle"), "ISS (Z"},
    };
    for (const auto& c : cases)
    {
        for (const Milliseconds gap : Gaps)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(gap.count());
            bool conclusive = false;
            for (int run = 0; run < Runs && !conclusive; ++run)
            {
                Command(ID_CLEAR_TLE);
                m_windows.Clear();
                Dialogs dialogs;
                dialogs.Show(c.first).Show(TrackSettings);
                if (!c.file.empty())
                    dialogs.Answer(LoadChooser, ChooseFile(c.file));
                PressCounter presses({"Return"});
                bool trackOpen = false;
                wxString satellite;
                bool passDrawn = true;
                Steps steps;
                steps.When(
                    "the first window was shown",
                    [this, &c] { return m_windows.MappedAt(c.first).has_value(); },
                    [&]
                    {
                        m_train = std::make_unique<KeyTrain>();
                        m_train->Type(c.typed);
                        m_train->Start();
                    });
                PressTwice(
                    steps, c.first,
                    [this, &c](GtkWidget*)
                    {
                        auto* const picker = dynamic_cast<SatSelectDlg*>(ShownWxDialog(Picker));
                        return m_train->Done() && (c.first != Picker ||
                                                   (picker && picker->m_List->GetItemCount() == 1));
                    },
                    "Return", gap);
                steps.When(
                    "the pair was taken", [] { return true; },
                    [&]
                    {
                        auto* const track =
                            dynamic_cast<TLETrackSetDlg*>(ShownWxDialog(TrackSettings));
                        trackOpen = track != nullptr;
                        passDrawn = m_frame->m_TrackPresent;
                        if (track)
                        {
                            satellite = track->m_TLE.name;
                            track->EndModal(wxID_CANCEL);
                        }
                    });
                steps.Run([&] { Command(ID_LOAD_TLE); });
                ASSERT_GE(presses.Presses().size(), 2u);
                conclusive = InTheHold(presses.Presses()[1], m_windows.MappedAt(TrackSettings));
                if (!conclusive)
                    continue;
                EXPECT_TRUE(trackOpen) << "the second key answered the track settings";
                EXPECT_EQ(satellite, "ISS (ZARYA)") << "a typed key was lost";
                EXPECT_FALSE(passDrawn);
                EXPECT_TRUE(dialogs.unexpected.empty());
            }
            EXPECT_TRUE(conclusive) << "the machine never delivered the second key in time";
        }
    }
}

// Return twice on OK of the display options, with "Map..." focused in the
// main window: the options close and the second key does nothing in the
// main window. Before, it pressed "Map..." and the world map opened again.
TEST_F(KeyGuardTest, ASecondKeyDoesNothingInTheMainWindowAfterADialogClosed)
{
    for (const Milliseconds gap : Gaps)
    {
        SCOPED_TRACE(gap.count());
        bool conclusive = false;
        for (int run = 0; run < Runs && !conclusive; ++run)
        {
            m_frame->m_MapButton->SetFocus();
            Waits::Until([&] { return wxWindow::FindFocus() == m_frame->m_MapButton; },
                         "the keyboard focus on the Map button");
            ASSERT_EQ(wxWindow::FindFocus(), m_frame->m_MapButton);
            m_windows.Clear();
            Dialogs dialogs;
            dialogs.Show(Options);
            PressCounter presses({"Return"});
            bool mapFocused = false;
            Steps steps;
            PressTwice(
                steps, Options,
                [](GtkWidget*)
                {
                    wxWindow* const ok = ShownWxDialog(Options)->FindWindow(wxID_OK);
                    ok->SetFocus();
                    return wxWindow::FindFocus() == ok;
                },
                "Return", gap);
            steps.When(
                "the pair was taken", [] { return true; },
                [&] { mapFocused = wxWindow::FindFocus() == m_frame->m_MapButton; });
            steps.Run([&] { Command(ID_OPTIONS); });
            ASSERT_GE(presses.Presses().size(), 2u);
            conclusive = InTheHold(presses.Presses()[1], m_windows.IdleAfterGone(Options));
            if (!conclusive)
                continue;
            EXPECT_TRUE(dialogs.unexpected.empty()) << "the second key opened another window";
            EXPECT_TRUE(mapFocused);
        }
        EXPECT_TRUE(conclusive) << "the machine never delivered the second key in time";
    }
}

// Return held for 1.5 s in the save dialog over a file that exists: the
// press answers the dialog, its repeats leave the question open and the
// file as it was; released and pressed again, Return answers the question.
TEST_F(KeyGuardTest, AHeldReturnAnswersOnlyTheWindowItWasPressedIn)
{
    LoadIss();
    const wxString path = m_dir.File("keep.tle");
    bool conclusive = false;
    for (int run = 0; run < Runs && !conclusive; ++run)
    {
        WriteFile(path, "the file as it was\n");
        const FileState before = StateOf(path);
        m_windows.Clear();
        Dialogs dialogs;
        dialogs.Show(SaveTleChooser).Show(Question);
        PressCounter presses({"Return"});
        bool questionOpen = false;
        FileState afterHold, afterAnswer;
        int repeats = 0;
        PressCounter::Time released;
        Steps steps;
        steps.When(
            "the save dialog takes keys",
            []
            {
                GtkWidget* const chooser = ShownWindow(SaveTleChooser);
                return chooser && KeyGuard::TakesAnsweringKeys(chooser) &&
                       Named("keep.tle")(chooser);
            },
            [&]
            {
                m_train = std::make_unique<KeyTrain>();
                m_train->Hold("Return", Milliseconds(1500));
                m_train->Start();
            });
        AwaitKeys(steps);
        steps.When(
            "the held key was taken", [] { return true; },
            [&]
            {
                questionOpen = ShownWindow(Question) != nullptr;
                afterHold = StateOf(path);
                repeats = presses.Repeats();
                released = presses.LastRelease();
                m_train = std::make_unique<KeyTrain>();
                m_train->Tap("Return", Milliseconds(50));
                m_train->Start();
            });
        AwaitKeys(steps);
        steps.When(
            "the question was answered", [] { return !ShownWindow(Question); },
            [&] { afterAnswer = StateOf(path); });
        steps.Run([&] { Command(ID_SAVE_TLE); });
        // The key must have been down when the question was shown.
        const auto shown = m_windows.MappedAt(Question);
        conclusive = !shown || *shown < released;
        if (!conclusive)
            continue;
        EXPECT_GE(repeats, 2) << "the server sent no repeats: the test proves nothing";
        EXPECT_TRUE(questionOpen) << "the held key answered the question";
        EXPECT_TRUE(afterHold == before) << "the file was replaced unseen";
        EXPECT_FALSE(afterAnswer == before) << "Return pressed again did not answer";
        EXPECT_TRUE(dialogs.unexpected.empty());
    }
    EXPECT_TRUE(conclusive) << "the question never came while the key was down";
}

// `ISS (Z` typed into the picker's filter 50 ms after it was shown arrives
// whole, and an Enter right after it does not choose yet; an Enter once the
// picker takes keys chooses ISS (ZARYA).
TEST_F(KeyGuardTest, KeysTypedAtOnceAreAllTakenAndAnEarlyEnterChoosesNothing)
{
    wxCopyFile(DataDir() + "/tlecmd/three.tle", m_dir.File("three.tle"));
    bool conclusive = false;
    for (int run = 0; run < Runs && !conclusive; ++run)
    {
        Command(ID_CLEAR_TLE);
        m_windows.Clear();
        Dialogs dialogs;
        dialogs.Answer(LoadChooser, ChooseFile(m_dir.File("three.tle")))
            .Show(Picker)
            .Show(TrackSettings);
        PressCounter presses({"Return"});
        wxString filter;
        bool pickerOpen = false;
        wxString satellite;
        Steps steps;
        steps.When(
            "50 ms after the picker was shown",
            [this]
            {
                const auto shown = m_windows.MappedAt(Picker);
                return shown && Clock::now() - *shown >= Milliseconds(50);
            },
            [&]
            {
                m_train = std::make_unique<KeyTrain>();
                m_train->Type("ISS (Z").Tap("Return");
                m_train->Start();
            });
        AwaitKeys(steps);
        steps
            .When(
                "the keys were taken", [] { return true; },
                [&]
                {
                    auto* const picker = dynamic_cast<SatSelectDlg*>(ShownWxDialog(Picker));
                    pickerOpen = picker != nullptr;
                    if (picker)
                        filter = picker->m_FilterText->GetValue();
                })
            .When(
                "the picker takes keys",
                [&] { return !pickerOpen || KeyGuard::TakesAnsweringKeys(ShownWindow(Picker)); },
                [&]
                {
                    m_train = std::make_unique<KeyTrain>();
                    m_train->Tap("Return");
                    m_train->Start();
                });
        AwaitKeys(steps);
        steps.When(
            "the track settings were shown", [] { return ShownWxDialog(TrackSettings) != nullptr; },
            [&]
            {
                auto* const track = dynamic_cast<TLETrackSetDlg*>(ShownWxDialog(TrackSettings));
                satellite = track->m_TLE.name;
                track->EndModal(wxID_CANCEL);
            });
        steps.Run([&] { Command(ID_LOAD_TLE); });
        ASSERT_GE(presses.Presses().size(), 1u);
        conclusive = InTheHold(presses.Presses()[0], m_windows.MappedAt(Picker));
        if (!conclusive)
            continue;
        EXPECT_EQ(filter, "ISS (Z");
        EXPECT_TRUE(pickerOpen) << "the early Enter chose";
        EXPECT_EQ(satellite, "ISS (ZARYA)");
        EXPECT_TRUE(dialogs.unexpected.empty());
    }
    EXPECT_TRUE(conclusive) << "the machine never delivered the early Enter in time";
}

// A key with Alt held is a command in a site entry: Alt+F in Latitude
// degrees opens the File menu and shows no note. Before, the entry refused
// "f" as a typed letter and said what it takes.
TEST_F(KeyGuardTest, AltWithALetterInASiteEntryOpensTheMenuAndShowsNoNote)
{
    m_frame->m_LatDegText->SetFocus();
    Waits::Until([&] { return wxWindow::FindFocus() == m_frame->m_LatDegText; },
                 "the keyboard focus in Latitude degrees");
    ASSERT_EQ(wxWindow::FindFocus(), m_frame->m_LatDegText);
    const wxString latitude = m_frame->m_LatDegText->GetValue();
    bool menuShown = false;
    LogCapture log; // the note goes to the status field as a status message
    Steps steps;
    steps.When(
        "the window takes keys", [] { return true; },
        [&]
        {
            m_train = std::make_unique<KeyTrain>();
            m_train->Chord("Alt_L", "f");
            m_train->Start();
        });
    AwaitKeys(steps);
    steps.When(
        "the keys were taken", [] { return true; },
        [&]
        {
            menuShown = ShownMenu();
            m_train = std::make_unique<KeyTrain>();
            if (menuShown)
                m_train->Tap("Escape");
            m_train->Start();
        });
    AwaitKeys(steps);
    steps.When(
        "the menu was closed", [] { return !ShownMenu(); }, [] {});
    steps.Run([] {});
    EXPECT_TRUE(menuShown) << "Alt+F opened no menu";
    EXPECT_FALSE(log.Contains("a number")) << log.Dump();
    EXPECT_EQ(m_frame->m_LatDegText->GetValue(), latitude);
}

} // namespace
