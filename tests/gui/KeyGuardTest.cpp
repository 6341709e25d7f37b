// A window takes no answering key before it can have been read. Through the
// real main window and its real dialogs under a window manager, with keys
// sent by the X server and real time between them: Return pressed twice, or
// held, answers only the window it was pressed for, and the window that
// follows (a question, the track settings, a file chooser, the main window
// once a dialog has gone) stays as it was; a deliberate key still answers,
// keys typed at once are all taken, and Alt with a letter in a site entry
// opens the menu. Before, the second Return of a pair pressed OVERWRITE in
// "File already exists" before the question was even drawn. The same after
// a menu command that opens no window, in the main window; when the program
// was busy right after a window was shown; and, with the keyboard given by
// hand, when a window closes and the main window keeps the keyboard, or
// gets it back only late.
//
// A key counts as "too early" only when the program took it up within the
// guard's hold time after it was next idle after the window's change; when
// a loaded machine delivered it later than that, the run proves nothing
// either way and is run again. A deliberate key waits until the window has
// the keyboard and takes answering keys, so load only makes it later.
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
#include <gdk/gdkx.h>

#include <X11/Xatom.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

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

// A key taken up at `key` fell into the hold of a window changed (shown,
// left, given the keyboard) with the program next idle at `moment`: the
// guard had to hold it back. Later, it proves nothing.
bool InTheHold(Clock::time_point key, std::optional<Clock::time_point> moment)
{
    return !moment || key < *moment + KeyGuard::HoldTime;
}

// The program busy for 400 ms from its next turn, as with a large redraw
// or a command's long work: ahead of the events waiting and of every idle
// call, a test hook blocks its loop.
void BusyNext()
{
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer)
        {
            std::this_thread::sleep_for(Milliseconds(400));
            return gboolean(G_SOURCE_REMOVE);
        },
        nullptr, nullptr);
}

// A Return that waited while the program was busy right after a change (a
// menu's close, the keyboard's coming back), taken up at `key`, with
// "Map..." focused: the busy time makes it come the hold time after the
// change or later (held by the hold counted from the change itself, it would
// prove nothing), and a run counts once it fell into the hold counted from
// when the program was next idle, `idle`. Then it pressed nothing
// (`mapsAfterKey`), and a deliberate Return after it "Map..." once.
bool HeldTheKeyThatWaited(Clock::time_point key, std::optional<Clock::time_point> changed,
                          std::optional<Clock::time_point> idle, int mapsAfterKey, int maps)
{
    EXPECT_TRUE(changed && key - *changed >= KeyGuard::HoldTime)
        << "the key came within the hold counted from the change itself";
    if (!InTheHold(key, idle))
        return false;
    EXPECT_EQ(mapsAfterKey, 0) << "the key that waited pressed Map...";
    EXPECT_EQ(maps, 1) << "a deliberate Return did not press Map...";
    return true;
}

// A person's deliberate key comes no sooner than this after the program was
// last idle after a window's or a menu's change: well past every hold.
const Milliseconds LateKey(600);
// Every hold is over this long after that moment: the guard holds a key for
// 300 ms, and a hold of twice that keeps a person who has read the window
// waiting.
const Milliseconds HoldOver(400);

// What the key tests share: the windows' log, the keys sent, and the
// deliberate key a person presses once a window has been read.
class KeySteps : public ::testing::Test
{
protected:
    // Whether a person's deliberate key may be sent to the top-level
    // `window` now: it has the keyboard, the program takes answering keys
    // there, and LateKey has passed since the program was last idle after a
    // change, the latest moment a hold can count from; so a loaded machine
    // only makes the key later. Each look also pins the hold's length: a
    // window found still held HoldOver after that moment fails the test.
    bool TakesDeliberateKey(GtkWidget* window)
    {
        const auto quiet = m_windows.QuietSince();
        if (!quiet || !m_windows.MapSeen(window))
            return false;
        const auto since = std::chrono::duration_cast<Milliseconds>(Clock::now() - *quiet);
        const bool takes = KeyGuard::TakesAnsweringKeys(window);
        if (!takes && since >= HoldOver && !m_heldTooLong)
        {
            m_heldTooLong = true;
            ADD_FAILURE() << "a window was still held " << since.count()
                          << " ms after the program was idle";
        }
        return takes && gtk_window_is_active(GTK_WINDOW(window)) && since >= LateKey;
    }

    // A Return sent once `window()` takes a deliberate key, then received,
    // and `received` run; a window that has gone (null) gets none.
    void SendDeliberateKey(
        Steps& steps, const char* what, std::function<GtkWidget*()> window,
        std::function<void()> received = [] {})
    {
        steps.When(
            what,
            [this, window]
            {
                GtkWidget* const target = window();
                return !target || TakesDeliberateKey(target);
            },
            [this, window]
            {
                m_train = std::make_unique<KeyTrain>();
                if (window())
                    m_train->Tap("Return");
                m_train->Start();
            });
        steps.When(
            "the deliberate key was sent", [this] { return m_train->Done(); },
            [received]
            {
                ReceiveSentKeys();
                received();
            });
    }

    void AwaitKeys(Steps& steps)
    {
        steps.When(
            "the keys were sent", [this] { return m_train->Done(); }, [] { ReceiveSentKeys(); });
    }

    WindowLog m_windows;
    std::unique_ptr<KeyTrain> m_train;

private:
    bool m_heldTooLong = false;
};

class KeyGuardTest : public WithWindowManager<KeySteps>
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

    // Once `first` takes a deliberate key and `filled` says it holds what
    // the user typed into it, `key` (Return unless given) answers it and
    // `second` follows `gap` after, never before `first` has gone. The keys
    // are received before the step after.
    void PressTwice(Steps& steps, const wxString& first, std::function<bool(GtkWidget*)> filled,
                    const std::string& second, Milliseconds gap, const std::string& key = "Return")
    {
        steps.When(
            "the first window takes keys",
            [this, first, filled]
            {
                GtkWidget* const window = ShownWindow(first);
                return window && TakesDeliberateKey(window) && filled(window);
            },
            [this, first, second, gap, key]
            {
                m_train = std::make_unique<KeyTrain>();
                m_train->Tap(key).Tap(second, gap, &m_windows.Gate(first));
                m_train->Start();
            });
        AwaitKeys(steps);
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

    GtkWidget* Main() const { return m_frame->GetHandle(); }

    TempDir m_dir;
    MainFrame* m_frame = nullptr;
};

const Milliseconds Gaps[] = {Milliseconds(100), Milliseconds(250)};
constexpr int Runs = 3; // a run the machine delivered too late for is run again
// So is a run of which the program received fewer than the two keys of a
// pair: on a busy machine the keyboard may be on no window of ours when the
// second key comes (one window has closed and the window manager has not
// yet given the keyboard to the next), and the key goes elsewhere.

// Each save asks "File already exists" over a file that exists: the second
// key of a pair (Return, the keypad's Enter, ISO_Enter, or Space or the
// keypad's Space on the question's button) leaves the question open and the
// file as it was; a deliberate Return once the question has the keyboard,
// 600 ms after it was shown or got the keyboard, answers it (OVERWRITE).
TEST_F(KeyGuardTest, ASecondKeyLeavesTheOverwriteQuestionOpenAndTheFileAsItWas)
{
    LoadIss();
    // Xvfb's keyboard has no ISO_Enter and no keypad Space of its own.
    ASSERT_TRUE(KeyOnKeyboard("ISO_Enter")) << "no keycode could be given to ISO_Enter";
    ASSERT_TRUE(KeyOnKeyboard("KP_Space")) << "no keycode could be given to KP_Space";
    struct Case
    {
        const char* what;
        int command;
        const char* chooser;
        const char* file;
        const char* key; // the first of the pair
        const char* second;
    };
    const Case cases[] = {
        {"Save TLE Data", ID_SAVE_TLE, SaveTleChooser, "keep.tle", "Return", "Return"},
        {"Save TLE Data, then Space", ID_SAVE_TLE, SaveTleChooser, "keep.tle", "Return", "space"},
        {"Save TLE Data, then the keypad's Space", ID_SAVE_TLE, SaveTleChooser, "keep.tle",
         "Return", "KP_Space"},
        {"Save TLE Data by the keypad's Enter", ID_SAVE_TLE, SaveTleChooser, "keep.tle", "KP_Enter",
         "KP_Enter"},
        {"Save TLE Data by ISO_Enter", ID_SAVE_TLE, SaveTleChooser, "keep.tle", "ISO_Enter",
         "ISO_Enter"},
        {"Save Pointing List", ID_SAVE_LIST, "Select AzEl Output File Name...", "keep.csv",
         "Return", "Return"},
        {"Save Image", ID_SAVE_IMAGE, "Save AzEl Plot Image As...", "keep.png", "Return", "Return"},
        // The sort tool proposes the name of the file it read: the input.
        {"Sort a TLE File", ID_SORT_TLE, SaveTleChooser, "input.tle", "Return", "Return"},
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
            int lost = 0; // runs of which the program received fewer than two keys
            for (int run = 0; run < Runs && !conclusive; ++run)
            {
                WriteFile(path, sort ? IssText : "the file as it was\n");
                const FileState before = StateOf(path);
                m_windows.Clear();
                Dialogs dialogs;
                dialogs.Show(c.chooser).Show(Question);
                if (sort)
                    dialogs.Answer(LoadChooser, ChooseFile(path));
                PressCounter presses({c.key, c.second});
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
                PressTwice(steps, c.chooser, named, c.second, gap, c.key);
                steps.When(
                    "the pair was taken and the question shown",
                    [this] { return m_windows.MappedAt(Question).has_value(); },
                    [&]
                    {
                        questionOpen = ShownWindow(Question) != nullptr;
                        afterPair = StateOf(path);
                    });
                SendDeliberateKey(steps, "the question takes a deliberate key",
                                  [] { return ShownWindow(Question); });
                steps.When(
                    "the question was answered", [] { return !ShownWindow(Question); },
                    [&] { afterAnswer = StateOf(path); });
                steps.Run([&] { Command(c.command); });
                if (presses.Presses().size() < 2)
                {
                    ++lost; // a key reached no window of ours: run again
                    continue;
                }
                conclusive = InTheHold(presses.Presses()[1], m_windows.IdleAfterMapped(Question));
                if (!conclusive)
                    continue;
                EXPECT_TRUE(questionOpen) << "the second key answered the question";
                EXPECT_TRUE(afterPair == before) << "the file was replaced unseen";
                EXPECT_FALSE(afterAnswer == before) << "a deliberate Return did not answer";
                EXPECT_TRUE(dialogs.unexpected.empty());
            }
            EXPECT_TRUE(conclusive)
                << (lost == Runs ? "the program received no pair of keys"
                                 : "the machine never delivered the second key in time");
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
        int lost = 0; // runs of which the program received fewer than two keys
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
                "the pair was taken and the chooser shown",
                [this] { return m_windows.MappedAt(LoadChooser).has_value(); },
                [&]
                {
                    GtkWidget* const chooser = ShownWindow(LoadChooser);
                    chooserOpen = chooser != nullptr;
                    loaded = m_frame->m_TLEFileName;
                    if (chooser)
                        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
                });
            steps.Run([&] { Command(ID_LOAD_TLE); });
            if (presses.Presses().size() < 2)
            {
                ++lost; // a key reached no window of ours: run again
                continue;
            }
            conclusive = InTheHold(presses.Presses()[1], m_windows.IdleAfterMapped(LoadChooser));
            if (!conclusive)
                continue;
            EXPECT_TRUE(chooserOpen) << "the second key answered the file chooser";
            EXPECT_EQ(loaded, "") << "a file was loaded unchosen";
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
            EXPECT_TRUE(dialogs.unexpected.empty());
        }
        EXPECT_TRUE(conclusive) << (lost == Runs
                                        ? "the program received no pair of keys"
                                        : "the machine never delivered the second key in time");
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
            int lost = 0; // runs of which the program received fewer than two keys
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
                    "the pair was taken and the track settings shown",
                    [this] { return m_windows.MappedAt(TrackSettings).has_value(); },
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
                if (presses.Presses().size() < 2)
                {
                    ++lost; // a key reached no window of ours: run again
                    continue;
                }
                conclusive =
                    InTheHold(presses.Presses()[1], m_windows.IdleAfterMapped(TrackSettings));
                if (!conclusive)
                    continue;
                EXPECT_TRUE(trackOpen) << "the second key answered the track settings";
                EXPECT_EQ(satellite, "ISS (ZARYA)") << "a typed key was lost";
                EXPECT_FALSE(passDrawn);
                EXPECT_TRUE(dialogs.unexpected.empty());
            }
            EXPECT_TRUE(conclusive)
                << (lost == Runs ? "the program received no pair of keys"
                                 : "the machine never delivered the second key in time");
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
        int lost = 0; // runs of which the program received fewer than two keys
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
            if (presses.Presses().size() < 2)
            {
                ++lost; // a key reached no window of ours: run again
                continue;
            }
            conclusive = InTheHold(presses.Presses()[1], m_windows.IdleAfterGone(Options));
            if (!conclusive)
                continue;
            EXPECT_TRUE(dialogs.unexpected.empty()) << "the second key opened another window";
            EXPECT_TRUE(mapFocused);
        }
        EXPECT_TRUE(conclusive) << (lost == Runs
                                        ? "the program received no pair of keys"
                                        : "the machine never delivered the second key in time");
    }
}

// Right after the overwrite question maps, the program is busy for 400 ms,
// as with a large redraw (a test hook blocks its loop), and a Return sent
// 350 ms after the map reaches it only then: the key is held, since the
// hold counts from when the program was next idle, and the question stays
// open and the file as it was. A deliberate Return then answers.
TEST_F(KeyGuardTest, AReturnThatWaitedWhileTheProgramWasBusyAfterAMapIsHeld)
{
    LoadIss();
    const wxString path = m_dir.File("keep.tle");
    struct Busy
    {
        std::unique_ptr<KeyTrain>* train;
        bool started = false;
        static gboolean Mapped(GSignalInvocationHint*, guint, const GValue* params, gpointer data)
        {
            auto& busy = *static_cast<Busy*>(data);
            auto* const widget = static_cast<GtkWidget*>(g_value_get_object(&params[0]));
            const char* const title =
                GTK_IS_WINDOW(widget) ? gtk_window_get_title(GTK_WINDOW(widget)) : nullptr;
            if (busy.started || !title || wxString::FromUTF8(title) != Question)
                return TRUE;
            busy.started = true;
            *busy.train = std::make_unique<KeyTrain>();
            (*busy.train)->Tap("Return", Milliseconds(350));
            (*busy.train)->Start();
            BusyNext();
            return TRUE;
        }
    };
    bool conclusive = false;
    for (int run = 0; run < Runs && !conclusive; ++run)
    {
        WriteFile(path, "the file as it was\n");
        const FileState before = StateOf(path);
        m_windows.Clear();
        Dialogs dialogs;
        dialogs.Answer(SaveTleChooser, ChooseFile(path)).Show(Question);
        PressCounter presses({"Return"});
        Busy busy{&m_train};
        const guint signal = g_signal_lookup("map-event", GTK_TYPE_WIDGET);
        const gulong hook = g_signal_add_emission_hook(signal, 0, Busy::Mapped, &busy, nullptr);
        bool questionOpen = false;
        FileState afterKey, afterAnswer;
        Steps steps;
        steps.When(
            "the question was shown", [&busy] { return busy.started; }, [] {});
        AwaitKeys(steps);
        steps.When(
            "the key was taken", [] { return true; },
            [&]
            {
                questionOpen = ShownWindow(Question) != nullptr;
                afterKey = StateOf(path);
            });
        SendDeliberateKey(steps, "the question takes a deliberate key",
                          [] { return ShownWindow(Question); });
        steps.When(
            "the question was answered", [] { return !ShownWindow(Question); },
            [&] { afterAnswer = StateOf(path); });
        steps.Run([&] { Command(ID_SAVE_TLE); });
        g_signal_remove_emission_hook(signal, hook);
        ASSERT_GE(presses.Presses().size(), 1u);
        const auto mapped = m_windows.MappedAt(Question);
        ASSERT_TRUE(mapped);
        // Held by the hold's time counted from the map too, the key would
        // prove nothing; the busy time makes it come later than that.
        EXPECT_GE(presses.Presses()[0] - *mapped, KeyGuard::HoldTime);
        conclusive = InTheHold(presses.Presses()[0], m_windows.IdleAfterMapped(Question));
        if (!conclusive)
            continue;
        EXPECT_TRUE(questionOpen) << "the key that waited answered the question";
        EXPECT_TRUE(afterKey == before) << "the file was replaced unseen";
        EXPECT_FALSE(afterAnswer == before) << "a deliberate Return did not answer";
        EXPECT_TRUE(dialogs.unexpected.empty());
    }
    EXPECT_TRUE(conclusive) << "the machine never delivered the key in time";
}

// Return held for 1.5 s in the save dialog over a file that exists: the
// press answers the dialog, its repeats leave the question open and the
// file as it was; released and pressed again deliberately, Return answers
// the question.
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
            });
        SendDeliberateKey(steps, "the question takes a deliberate key",
                          [] { return ShownWindow(Question); });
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
// whole, and an Enter right after it does not choose yet; a deliberate
// Enter then chooses ISS (ZARYA).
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
        steps.When(
            "the keys were taken", [] { return true; },
            [&]
            {
                auto* const picker = dynamic_cast<SatSelectDlg*>(ShownWxDialog(Picker));
                pickerOpen = picker != nullptr;
                if (picker)
                    filter = picker->m_FilterText->GetValue();
            });
        SendDeliberateKey(steps, "the picker takes a deliberate key",
                          [] { return ShownWindow(Picker); });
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
        conclusive = InTheHold(presses.Presses()[0], m_windows.IdleAfterMapped(Picker));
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

// Where a widget's middle is on the screen.
std::pair<int, int> ScreenMiddle(GtkWidget* widget)
{
    GtkWidget* const top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0, left = 0, top_ = 0;
    gtk_widget_translate_coordinates(widget, top, gtk_widget_get_allocated_width(widget) / 2,
                                     gtk_widget_get_allocated_height(widget) / 2, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(top), &left, &top_);
    return {left + x, top_ + y};
}

const char* const WorldMap = "World Map - click to select new location.";

// The menu commands that open no window, each chosen as a user chooses it.
enum class Way
{
    Arrows,   // Alt+V, Down to the item, Return
    Mnemonic, // Alt+F, then the item's letter
    Click,    // a click on View, then one on the item
    Escape,   // Alt+V, then Escape: no command at all
};

struct Choice
{
    const char* what;
    Way way;
    int command;
    // Clear TLE Data leaves no pass, and without one the display options
    // take no keys: "Show Time Labels" cannot be focused after it.
    bool labelsAfter = true;
};

class KeyGuardMenuTest : public KeyGuardTest
{
protected:
    GtkWidget* Item(int command) const
    {
        return m_frame->GetMenuBar()->FindItem(command)->GetMenuItem();
    }

    static bool Selected(GtkWidget* item)
    {
        GtkWidget* const menu = gtk_widget_get_parent(item);
        return gtk_widget_get_mapped(item) && GTK_IS_MENU_SHELL(menu) &&
               gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu)) == item;
    }

    // The menu is opened and, but for the last key, the item reached; the
    // last key (Return, the letter or the click), then `then` (keys), are
    // sent once the item is there.
    void Choose(Steps& steps, const Choice& choice, const std::function<void(KeyTrain&)>& then)
    {
        GtkWidget* const item = Item(choice.command);
        steps.When(
            "the main window takes keys", [] { return true; },
            [this, choice]
            {
                m_train = std::make_unique<KeyTrain>();
                switch (choice.way)
                {
                case Way::Arrows:
                    m_train->Chord("Alt_L", "v");
                    for (int i = 0; i < 4; ++i)
                        m_train->Tap("Down", Milliseconds(30));
                    break;
                case Way::Mnemonic:
                    m_train->Chord("Alt_L", "f");
                    break;
                case Way::Escape:
                    m_train->Chord("Alt_L", "v");
                    break;
                case Way::Click:
                {
                    const auto [x, y] = ScreenMiddle(m_frame->m_ViewMenu->m_owner);
                    m_train->Click(x, y);
                    break;
                }
                }
                m_train->Start();
            });
        AwaitKeys(steps);
        steps.When(
            "the item is there to choose",
            [item, choice]
            { return choice.way == Way::Arrows ? Selected(item) : gtk_widget_get_mapped(item); },
            [this, item, choice, then]
            {
                m_train = std::make_unique<KeyTrain>();
                switch (choice.way)
                {
                case Way::Arrows:
                    m_train->Tap("Return");
                    break;
                case Way::Mnemonic:
                    m_train->Tap("c");
                    break;
                case Way::Escape:
                    m_train->Tap("Escape");
                    break;
                case Way::Click:
                {
                    const auto [x, y] = ScreenMiddle(item);
                    m_train->Click(x, y);
                    break;
                }
                }
                then(*m_train);
                m_train->Start();
            });
        AwaitKeys(steps);
    }

    void Focus(wxWindow* control)
    {
        control->SetFocus();
        Waits::Until([control] { return wxWindow::FindFocus() == control; },
                     "the keyboard focus on the control");
        ASSERT_EQ(wxWindow::FindFocus(), control);
    }
};

const Choice Choices[] = {
    {"View > Default Axis Scale by arrows and Return", Way::Arrows, ID_DEFAULT_AXES},
    {"File > Clear TLE Data by its letter", Way::Mnemonic, ID_CLEAR_TLE, false},
    {"View > Save Preferences by a click", Way::Click, ID_SAVE_PREFERENCES},
    {"the View menu closed by Escape", Way::Escape, ID_DEFAULT_AXES},
};

// A menu command that opens no window, or a menu closed by Escape, then
// Return 100 or 250 ms after its last key: the key does nothing in the main
// window, where "Map..." opens no map and "Show Time Labels" stays ticked; a
// deliberate Return after it presses the focused control. Before, the
// second key pressed it at once.
TEST_F(KeyGuardMenuTest, AReturnSoonAfterAMenuCommandDoesNothingInTheMainWindow)
{
    for (const Choice& choice : Choices)
    {
        for (const bool map : {true, false})
        {
            if (!map && !choice.labelsAfter)
                continue;
            for (const Milliseconds gap : Gaps)
            {
                SCOPED_TRACE(choice.what);
                SCOPED_TRACE(map ? "Map... focused" : "Show Time Labels focused");
                SCOPED_TRACE(gap.count());
                bool conclusive = false;
                for (int run = 0; run < Runs && !conclusive; ++run)
                {
                    // The display options take keys while a pass is drawn.
                    if (!m_frame->m_TrackPresent)
                        LoadIss();
                    wxCheckBox* const labels = m_frame->m_ShowTimeLabelsCheck;
                    labels->SetValue(true);
                    Focus(map ? static_cast<wxWindow*>(m_frame->m_MapButton) : labels);
                    m_windows.Clear();
                    int maps = 0;
                    Dialogs dialogs;
                    dialogs.Answer(WorldMap,
                                   [&maps](wxDialog*)
                                   {
                                       ++maps;
                                       return int(wxID_CANCEL);
                                   });
                    PressCounter presses({"Return"});
                    int mapsAfterPair = -1;
                    bool tickedAfterPair = false;
                    Steps steps;
                    Choose(steps, choice, [gap](KeyTrain& train) { train.Tap("Return", gap); });
                    steps.When(
                        "the keys were taken", [] { return true; },
                        [&]
                        {
                            mapsAfterPair = maps;
                            tickedAfterPair = labels->GetValue();
                        });
                    SendDeliberateKey(steps, "the main window takes a deliberate key",
                                      [this] { return Main(); });
                    steps.Run([] {});
                    ASSERT_TRUE(m_windows.IdleAfterMenuClosed()) << "no menu closed";
                    // The arrows' Return chose the item; the pair's key is the last but one.
                    const size_t pair = choice.way == Way::Arrows ? 2 : 1;
                    ASSERT_EQ(presses.Presses().size(), pair + 1);
                    conclusive =
                        InTheHold(presses.Presses()[pair - 1], m_windows.IdleAfterMenuClosed());
                    if (!conclusive)
                        continue;
                    if (map)
                    {
                        EXPECT_EQ(mapsAfterPair, 0) << "the second key pressed Map...";
                        EXPECT_EQ(maps, 1) << "a deliberate Return did not press Map...";
                    }
                    else
                    {
                        EXPECT_TRUE(tickedAfterPair) << "the second key unticked the box";
                        EXPECT_FALSE(labels->GetValue()) << "a deliberate Return did not untick";
                    }
                    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
                }
                EXPECT_TRUE(conclusive) << "the machine never delivered the second key in time";
            }
        }
    }
}

// Return held for 1.5 s from the menu item it chose, with "Map..." focused:
// the repeats that reach the main window do nothing; released and pressed
// again deliberately, Return presses "Map...".
TEST_F(KeyGuardMenuTest, AReturnHeldFromTheMenuDoesNothingUntilReleased)
{
    const Choice& choice = Choices[0];
    Focus(m_frame->m_MapButton);
    int maps = 0;
    Dialogs dialogs;
    dialogs.Answer(WorldMap,
                   [&maps](wxDialog*)
                   {
                       ++maps;
                       return int(wxID_CANCEL);
                   });
    PressCounter presses({"Return"});
    int mapsWhileHeld = -1;
    int repeats = 0;
    Steps steps;
    GtkWidget* const item = Item(choice.command);
    steps.When(
        "the main window takes keys", [] { return true; },
        [this]
        {
            m_train = std::make_unique<KeyTrain>();
            m_train->Chord("Alt_L", "v");
            for (int i = 0; i < 4; ++i)
                m_train->Tap("Down", Milliseconds(30));
            m_train->Start();
        });
    AwaitKeys(steps);
    steps.When(
        "the item is selected", [item] { return Selected(item); },
        [this]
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
            mapsWhileHeld = maps;
            repeats = presses.Repeats();
        });
    SendDeliberateKey(steps, "the main window takes a deliberate key", [this] { return Main(); });
    steps.Run([] {});
    const auto closed = m_windows.MenuClosedAt();
    ASSERT_TRUE(closed) << "no menu closed";
    // The key chose the item, so the menu closed while it was down.
    EXPECT_LT(*closed, presses.LastRelease());
    EXPECT_GE(repeats, 2) << "the server sent no repeats: the test proves nothing";
    EXPECT_EQ(mapsWhileHeld, 0) << "the held key pressed Map...";
    EXPECT_EQ(maps, 1) << "Return pressed again did not press Map...";
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// View > Default Axis Scale chosen by arrows and Return, with "Map..."
// focused, and the program busy for 400 ms right after the menu closed, as
// with a command's long work (a test hook blocks its loop): a Return sent
// 350 ms after the close reaches the program only then, and is held, since
// the hold counts from when the program was next idle. A deliberate Return
// then presses "Map...".
TEST_F(KeyGuardMenuTest, AReturnThatWaitedWhileTheProgramWasBusyAfterAMenuIsHeld)
{
    const Choice& choice = Choices[0];
    struct Busy
    {
        bool started = false;
        static gboolean Closed(GSignalInvocationHint*, guint, const GValue*, gpointer data)
        {
            auto& busy = *static_cast<Busy*>(data);
            if (!busy.started)
            {
                busy.started = true;
                BusyNext();
            }
            return TRUE;
        }
    };
    bool conclusive = false;
    for (int run = 0; run < Runs && !conclusive; ++run)
    {
        Focus(m_frame->m_MapButton);
        m_windows.Clear();
        int maps = 0;
        Dialogs dialogs;
        dialogs.Answer(WorldMap,
                       [&maps](wxDialog*)
                       {
                           ++maps;
                           return int(wxID_CANCEL);
                       });
        PressCounter presses({"Return"});
        Busy busy;
        const guint signal = g_signal_lookup("deactivate", GTK_TYPE_MENU_SHELL);
        const gulong hook = g_signal_add_emission_hook(signal, 0, Busy::Closed, &busy, nullptr);
        int mapsAfterKey = -1;
        Steps steps;
        Choose(steps, choice, [](KeyTrain& train) { train.Tap("Return", Milliseconds(350)); });
        steps.When(
            "the key was taken", [] { return true; }, [&] { mapsAfterKey = maps; });
        SendDeliberateKey(steps, "the main window takes a deliberate key",
                          [this] { return Main(); });
        steps.Run([] {});
        g_signal_remove_emission_hook(signal, hook);
        ASSERT_TRUE(busy.started) << "no menu closed";
        // The arrows' Return chose the item; the key that waited is the second.
        ASSERT_EQ(presses.Presses().size(), 3u);
        conclusive = HeldTheKeyThatWaited(presses.Presses()[1], m_windows.MenuClosedAt(),
                                          m_windows.IdleAfterMenuClosed(), mapsAfterKey, maps);
        EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
    }
    EXPECT_TRUE(conclusive) << "the machine never delivered the key in time";
}

// The keyboard goes only where the test gives it: the display has a window
// manager that says it takes requests for the keyboard (as the toolkit then
// sends them) but grants none, as one that keeps new windows from taking the
// keyboard does; nothing gives the keyboard back when a window closes.
class KeyGuardFocusByHandTest : public KeySteps
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ScopedWindowManager::Running());
        // Before the toolkit first asks what the window manager supports.
        m_display = XOpenDisplay(nullptr);
        ASSERT_TRUE(m_display);
        const Window root = DefaultRootWindow(m_display);
        m_check = XCreateSimpleWindow(m_display, root, 0, 0, 1, 1, 0, 0, 0);
        const auto atom = [this](const char* name) { return XInternAtom(m_display, name, False); };
        const Atom supportingCheck = atom("_NET_SUPPORTING_WM_CHECK");
        for (const Window window : {root, m_check})
            XChangeProperty(m_display, window, supportingCheck, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&m_check), 1);
        const char name[] = "none";
        XChangeProperty(m_display, m_check, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(name), 4);
        const Atom supported[] = {atom("_NET_ACTIVE_WINDOW")};
        XChangeProperty(m_display, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(supported), 1);
        // Keys reach the window under the pointer when no window has the
        // keyboard: the pointer stays clear of the program's windows, from
        // before the main window is shown. One shown under the pointer
        // while the toolkit knew of no window manager (the last one gone)
        // would count as having the keyboard by the pointer, through a
        // grab too.
        XWarpPointer(m_display, None, root, 0, 0, 0, 0,
                     DisplayWidth(m_display, DefaultScreen(m_display)) - 2,
                     DisplayHeight(m_display, DefaultScreen(m_display)) - 2);
        XSync(m_display, False);

        m_frame = new MainFrame;
        m_frame->m_StartMaximised = false;
        m_frame->SetSize(1000, 700);
        m_frame->Show();
        ASSERT_TRUE(Waits::Drawn(*m_frame));
        ASSERT_TRUE(GiveKeyboard(m_frame->GetHandle()));
        ASSERT_TRUE(WaitUntilKeyReady(*m_frame));
        m_focusIns = g_signal_connect(m_frame->GetHandle(), "focus-in-event",
                                      G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data)
                                                 {
                                                     ++*static_cast<int*>(data);
                                                     return FALSE;
                                                 }),
                                      &m_focusedIn);
        m_frame->m_MapButton->SetFocus();
        Waits::Until([&] { return wxWindow::FindFocus() == m_frame->m_MapButton; },
                     "the keyboard focus on the Map button");
        ASSERT_EQ(wxWindow::FindFocus(), m_frame->m_MapButton);
    }
    void TearDown() override
    {
        if (m_frame)
        {
            if (m_focusIns)
                g_signal_handler_disconnect(m_frame->GetHandle(), m_focusIns);
            m_frame->Destroy();
            Waits::Gone(m_frame);
        }
        if (m_display)
        {
            XDestroyWindow(m_display, m_check);
            XCloseDisplay(m_display);
        }
    }

    // The X server's keyboard focus to `window`, as a window manager gives
    // it; true once the program has seen it come.
    bool GiveKeyboard(GtkWidget* window)
    {
        XSetInputFocus(m_display, GDK_WINDOW_XID(gtk_widget_get_window(window)), RevertToParent,
                       CurrentTime);
        XSync(m_display, False);
        return Waits::Until([window] { return gtk_window_is_active(GTK_WINDOW(window)) != FALSE; },
                            "the window to have the keyboard");
    }

    // The world map answered by Cancel whenever "Map..." is pressed, counted.
    static void CountMaps(Dialogs& dialogs, int& maps)
    {
        dialogs.Show(Options).Answer(WorldMap,
                                     [&maps](wxDialog*)
                                     {
                                         ++maps;
                                         return int(wxID_CANCEL);
                                     });
    }

    void OpenOptions()
    {
        wxCommandEvent event(wxEVT_MENU, ID_OPTIONS);
        m_frame->ProcessWindowEvent(event);
    }

    // One Return, `after` from now.
    void SendReturn(Milliseconds after = Milliseconds(0))
    {
        m_train = std::make_unique<KeyTrain>();
        m_train->Tap("Return", after);
        m_train->Start();
    }

    GtkWidget* Main() const { return m_frame->GetHandle(); }

    // The keyboard taken by a grab from another client, as a window
    // manager's own window menu (Alt+Space) or any other program takes it,
    // and given back.
    void GrabKeyboard()
    {
        XGrabKeyboard(m_display, DefaultRootWindow(m_display), False, GrabModeAsync, GrabModeAsync,
                      CurrentTime);
        XSync(m_display, False);
    }
    void UngrabKeyboard()
    {
        XUngrabKeyboard(m_display, CurrentTime);
        XSync(m_display, False);
    }

    // The display options take keys, with OK focused.
    static bool OptionsReady()
    {
        GtkWidget* const options = ShownWindow(Options);
        if (!options || !KeyGuard::TakesAnsweringKeys(options))
            return false;
        wxWindow* const ok = ShownWxDialog(Options)->FindWindow(wxID_OK);
        ok->SetFocus();
        return wxWindow::FindFocus() == ok;
    }

    Display* m_display = nullptr;
    Window m_check = 0;
    MainFrame* m_frame = nullptr;
    int m_focusedIn = 0; // focus-in events of the main window
    gulong m_focusIns = 0;
};

// Return twice on OK of the display options, which never get the keyboard
// (the toolkit passes the main window's keys to a modal window): the
// options close and the main window, which kept the keyboard all along,
// gets no focus-in. The second key does nothing there; a deliberate Return
// after it presses "Map...". Only the hold of the windows left when one
// closes holds it.
TEST_F(KeyGuardFocusByHandTest, ASecondKeyDoesNothingInAWindowThatKeptTheKeyboard)
{
    for (const Milliseconds gap : Gaps)
    {
        SCOPED_TRACE(gap.count());
        bool conclusive = false;
        for (int run = 0; run < Runs && !conclusive; ++run)
        {
            m_windows.Clear();
            int maps = 0;
            Dialogs dialogs;
            CountMaps(dialogs, maps);
            PressCounter presses({"Return"});
            int mapsAfterPair = -1;
            int focusInsBefore = 0, focusInsAfter = 0;
            Steps steps;
            steps
                .When(
                    "the options take keys, the main window has the keyboard",
                    [this]
                    {
                        return OptionsReady() &&
                               gtk_window_is_active(GTK_WINDOW(m_frame->GetHandle())) &&
                               !gtk_window_is_active(GTK_WINDOW(ShownWindow(Options)));
                    },
                    [&]
                    {
                        focusInsBefore = m_focusedIn;
                        m_train = std::make_unique<KeyTrain>();
                        m_train->Tap("Return").Tap("Return", gap, &m_windows.Gate(Options));
                        m_train->Start();
                    })
                .When(
                    "the keys were sent", [this] { return m_train->Done(); },
                    [&]
                    {
                        ReceiveSentKeys();
                        mapsAfterPair = maps;
                        focusInsAfter = m_focusedIn;
                    });
            SendDeliberateKey(steps, "the main window takes a deliberate key",
                              [this] { return Main(); });
            steps.Run([this] { OpenOptions(); });
            ASSERT_EQ(presses.Presses().size(), 3u);
            conclusive = InTheHold(presses.Presses()[1], m_windows.IdleAfterGone(Options));
            if (!conclusive)
                continue;
            EXPECT_EQ(focusInsAfter, focusInsBefore) << "a focus-in came: the case is another";
            EXPECT_EQ(mapsAfterPair, 0) << "the second key pressed Map...";
            EXPECT_EQ(maps, 1) << "a deliberate Return did not press Map...";
            EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
        }
        EXPECT_TRUE(conclusive) << "the machine never delivered the second key in time";
    }
}

// Return on OK of the display options, given the keyboard, closes them, and
// the keyboard goes nowhere; the test gives it back to the main window
// 600 ms after the close, long after the hold of the close has ended, as a
// late window manager would. A Return 100 or 250 ms after that does
// nothing; a deliberate one after it presses "Map...". Only the hold of a
// window given the keyboard back holds it.
TEST_F(KeyGuardFocusByHandTest, AReturnSoonAfterTheKeyboardComesBackLateDoesNothing)
{
    for (const Milliseconds gap : Gaps)
    {
        SCOPED_TRACE(gap.count());
        bool conclusive = false;
        for (int run = 0; run < Runs && !conclusive; ++run)
        {
            m_windows.Clear();
            int maps = 0;
            Dialogs dialogs;
            CountMaps(dialogs, maps);
            PressCounter presses({"Return"});
            int mapsAfterPair = -1;
            bool activeAtClose = true;
            Steps steps;
            steps
                .When(
                    "the options take keys", [] { return OptionsReady(); },
                    [&]
                    {
                        GiveKeyboard(ShownWindow(Options));
                        SendReturn();
                    })
                .When(
                    "the key was sent", [this] { return m_train->Done(); },
                    [] { ReceiveSentKeys(); })
                .When(
                    "600 ms after the options closed",
                    [&]
                    {
                        const auto gone = m_windows.IdleAfterGone(Options);
                        return gone && Clock::now() - *gone >= Milliseconds(600);
                    },
                    [&]
                    {
                        activeAtClose =
                            gtk_window_is_active(GTK_WINDOW(m_frame->GetHandle())) != FALSE;
                        GiveKeyboard(m_frame->GetHandle());
                        SendReturn(gap);
                    })
                .When(
                    "the second key was sent", [this] { return m_train->Done(); },
                    [&]
                    {
                        ReceiveSentKeys();
                        mapsAfterPair = maps;
                    });
            SendDeliberateKey(steps, "the main window takes a deliberate key",
                              [this] { return Main(); });
            steps.Run([this] { OpenOptions(); });
            ASSERT_EQ(presses.Presses().size(), 3u);
            ASSERT_TRUE(m_windows.IdleAfterKeyboardIn()) << "the keyboard never came back";
            conclusive = InTheHold(presses.Presses()[1], m_windows.IdleAfterKeyboardIn());
            if (!conclusive)
                continue;
            EXPECT_FALSE(activeAtClose) << "the keyboard came back at once: the case is another";
            EXPECT_EQ(mapsAfterPair, 0) << "the second key pressed Map...";
            EXPECT_EQ(maps, 1) << "a deliberate Return did not press Map...";
            EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
        }
        EXPECT_TRUE(conclusive) << "the machine never delivered the second key in time";
    }
}

// The display options, shown but never given the keyboard (the toolkit
// passes the main window's keys to a modal window), and a window of ours
// shown over them closes; the test gives the options the keyboard 600 ms
// after the close, long after the hold of the close has ended. A Return
// 100 or 250 ms after that leaves the options open; a deliberate one after
// it presses OK. Only the hold of a window given the keyboard after a close
// holds it: the options had never had the keyboard.
TEST_F(KeyGuardFocusByHandTest, AReturnSoonAfterAWindowFirstGetsTheKeyboardAfterACloseDoesNothing)
{
    const char* const Other = "Another window";
    for (const Milliseconds gap : Gaps)
    {
        SCOPED_TRACE(gap.count());
        bool conclusive = false;
        for (int run = 0; run < Runs && !conclusive; ++run)
        {
            m_windows.Clear();
            int maps = 0;
            Dialogs dialogs;
            CountMaps(dialogs, maps);
            PressCounter presses({"Return"});
            GtkWidget* other = nullptr;
            bool openAfterPair = false, openAfterLast = true;
            Steps steps;
            steps
                .When(
                    "the options take keys", [] { return OptionsReady(); },
                    [&]
                    {
                        other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
                        gtk_window_set_title(GTK_WINDOW(other), Other);
                        gtk_widget_show(other);
                    })
                .When(
                    "the other window was shown",
                    [&] { return m_windows.MappedAt(Other).has_value(); },
                    [&]
                    {
                        gtk_widget_destroy(other);
                        other = nullptr;
                    })
                .When(
                    "600 ms after the other window closed",
                    [&]
                    {
                        const auto gone = m_windows.IdleAfterGone(Other);
                        return gone && Clock::now() - *gone >= Milliseconds(600);
                    },
                    [&]
                    {
                        GiveKeyboard(ShownWindow(Options));
                        SendReturn(gap);
                    })
                .When(
                    "the key was sent", [this] { return m_train->Done(); },
                    [&]
                    {
                        ReceiveSentKeys();
                        openAfterPair = ShownWindow(Options) != nullptr;
                    });
            SendDeliberateKey(
                steps, "the options take a deliberate key", [] { return ShownWindow(Options); },
                [&] { openAfterLast = ShownWindow(Options) != nullptr; });
            steps.Run([this] { OpenOptions(); });
            if (other)
                gtk_widget_destroy(other);
            ASSERT_GE(presses.Presses().size(), 1u);
            ASSERT_TRUE(m_windows.IdleAfterKeyboardIn()) << "the options never got the keyboard";
            conclusive = InTheHold(presses.Presses()[0], m_windows.IdleAfterKeyboardIn());
            if (!conclusive)
                continue;
            EXPECT_TRUE(openAfterPair)
                << "a key soon after the options got the keyboard pressed OK";
            // Once the options have closed, the last key reaches no window of ours.
            if (openAfterPair)
            {
                EXPECT_FALSE(openAfterLast) << "a deliberate Return did not press OK";
            }
            EXPECT_EQ(maps, 0);
            EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
        }
        EXPECT_TRUE(conclusive) << "the machine never delivered the key in time";
    }
}

// The keyboard taken from the main window and given back: by a grab of the
// keyboard, as a window manager's own window menu (Alt+Space) or any other
// program takes it, once with the Return that closes such a menu pressed
// during the grab and released after it; and by another program's window
// given the keyboard. A Return 100 or 250 ms after the keyboard came back
// does nothing in the main window, where "Map..." is focused, and neither
// does the release of the Return pressed elsewhere; a deliberate Return
// after it presses "Map...". Before, the main window took a Return at once when
// it got the keyboard back and no window of ours had closed.
TEST_F(KeyGuardFocusByHandTest, AReturnSoonAfterTheKeyboardComesBackFromElsewhereDoesNothing)
{
    enum class Away
    {
        Grab,        // XGrabKeyboard, then XUngrabKeyboard
        OtherWindow, // XSetInputFocus to a window of another client, then back
    };
    const struct
    {
        const char* what;
        Away away;
        bool returnDown; // Return pressed during the grab, released after it
    } cases[] = {
        {"a keyboard grab", Away::Grab, false},
        {"a keyboard grab closed by Return", Away::Grab, true},
        {"another program's window", Away::OtherWindow, false},
    };
    const Window root = DefaultRootWindow(m_display);
    GtkWidget* const main = m_frame->GetHandle();
    const Window mainWindow = GDK_WINDOW_XID(gtk_widget_get_window(main));
    for (const auto& c : cases)
    {
        for (const Milliseconds gap : Gaps)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(gap.count());
            bool conclusive = false;
            for (int run = 0; run < Runs && !conclusive; ++run)
            {
                m_windows.Clear();
                int maps = 0;
                Dialogs dialogs;
                CountMaps(dialogs, maps);
                PressCounter presses({"Return"});
                const Window other = XCreateSimpleWindow(m_display, root, 0, 0, 20, 20, 0, 0, 0);
                XMapWindow(m_display, other);
                XSync(m_display, False);
                int mapsAfterPair = -1;
                Steps steps;
                steps
                    .When(
                        "the main window takes keys",
                        [main] { return KeyGuard::TakesAnsweringKeys(main); },
                        [&]
                        {
                            m_train = std::make_unique<KeyTrain>();
                            if (c.away == Away::Grab)
                            {
                                GrabKeyboard();
                            }
                            else
                            {
                                XSetInputFocus(m_display, other, RevertToParent, CurrentTime);
                                XSync(m_display, False);
                            }
                            if (c.returnDown)
                                m_train->Press("Return");
                            m_train->Start();
                        })
                    .When(
                        "the keyboard has gone",
                        [this, main]
                        { return m_train->Done() && !gtk_window_is_active(GTK_WINDOW(main)); },
                        [&]
                        {
                            if (c.away == Away::Grab)
                            {
                                UngrabKeyboard();
                            }
                            else
                            {
                                XSetInputFocus(m_display, mainWindow, RevertToParent, CurrentTime);
                                XSync(m_display, False);
                            }
                            m_train = std::make_unique<KeyTrain>();
                            const Milliseconds released(c.returnDown ? 30 : 0);
                            if (c.returnDown)
                                m_train->Release("Return", released);
                            m_train->Tap("Return", gap - released);
                            m_train->Start();
                        })
                    .When(
                        "the keys were sent", [this] { return m_train->Done(); },
                        [&]
                        {
                            ReceiveSentKeys();
                            mapsAfterPair = maps;
                        });
                SendDeliberateKey(steps, "the main window takes a deliberate key",
                                  [this] { return Main(); });
                steps.Run([] {});
                XDestroyWindow(m_display, other);
                XSync(m_display, False);
                // A Return pressed during the grab went to the grab alone,
                // its release to the program; kept down past the server's
                // repeat delay by a machine too busy to end the grab sooner,
                // it repeated after the grab, and the run is another.
                ASSERT_GE(presses.Presses().size(), 2u);
                if (presses.Presses().size() > 2)
                    continue;
                ASSERT_EQ(presses.Releases(), c.returnDown ? 3 : 2);
                ASSERT_TRUE(m_windows.IdleAfterKeyboardIn()) << "the keyboard never came back";
                conclusive = InTheHold(presses.Presses()[0], m_windows.IdleAfterKeyboardIn());
                if (!conclusive)
                    continue;
                EXPECT_EQ(mapsAfterPair, 0)
                    << "a key soon after the keyboard came back pressed Map...";
                EXPECT_EQ(maps, 1) << "a deliberate Return did not press Map...";
                EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
            }
            EXPECT_TRUE(conclusive) << "the machine never delivered the key in time";
        }
    }
}

// Return pressed during a grab of the keyboard, as the Return that closes a
// window manager's own menu, and held 1.5 s after the grab has ended: the
// main window, given the keyboard back with the key down, takes none of the
// repeats the server sends for it once its repeat delay has passed, nor its
// release, and "Map..." stays unpressed; a deliberate Return after it
// presses "Map...". A repeat that reached the program within the hold of the
// keyboard's coming back proves nothing (the hold alone holds it back), so
// a run counts once the first repeat came after that hold.
TEST_F(KeyGuardFocusByHandTest, AReturnDownWhenTheKeyboardComesBackDoesNothingUntilReleased)
{
    GtkWidget* const main = Main();
    bool conclusive = false;
    for (int run = 0; run < Runs && !conclusive; ++run)
    {
        m_windows.Clear();
        int maps = 0;
        Dialogs dialogs;
        CountMaps(dialogs, maps);
        PressCounter presses({"Return"});
        int mapsAfterRelease = -1;
        int repeats = 0;
        // When the program was idle after the keyboard came back: the hold
        // began then or before.
        std::optional<Clock::time_point> idleAfterBack;
        Steps steps;
        steps
            .When(
                "the main window takes keys", [main] { return KeyGuard::TakesAnsweringKeys(main); },
                [&]
                {
                    GrabKeyboard();
                    m_train = std::make_unique<KeyTrain>();
                    m_train->Press("Return");
                    m_train->Start();
                })
            .When(
                "the keyboard has gone with Return down",
                [this, main] { return m_train->Done() && !gtk_window_is_active(GTK_WINDOW(main)); },
                [&]
                {
                    UngrabKeyboard();
                    m_train = std::make_unique<KeyTrain>();
                    m_train->Release("Return", Milliseconds(1500));
                    m_train->Start();
                })
            .When(
                "the key was released", [this] { return m_train->Done(); },
                [&]
                {
                    ReceiveSentKeys();
                    mapsAfterRelease = maps;
                    repeats = presses.Repeats();
                    idleAfterBack = m_windows.QuietSince();
                });
        SendDeliberateKey(steps, "the main window takes a deliberate key",
                          [this] { return Main(); });
        steps.Run([] {});
        ASSERT_TRUE(m_windows.KeyboardInAt()) << "the keyboard never came back";
        ASSERT_TRUE(idleAfterBack);
        ASSERT_GE(repeats, 2) << "the server sent no repeats: the test proves nothing";
        conclusive = presses.Presses()[0] >= *idleAfterBack + KeyGuard::HoldTime;
        if (!conclusive)
            continue;
        EXPECT_EQ(mapsAfterRelease, 0)
            << "the Return held when the keyboard came back pressed Map...";
        EXPECT_EQ(maps, 1) << "a deliberate Return did not press Map...";
        EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
    }
    EXPECT_TRUE(conclusive) << "no repeat reached the program after the hold";
}

// The keyboard given back from a grab, and the program busy for 400 ms
// right after the main window's focus-in, as with a large redraw (a test
// hook blocks its loop): a Return sent 350 ms after the focus-in reaches it
// only then, and is held, since the hold counts from when the program was
// next idle. A deliberate Return then presses "Map...".
TEST_F(KeyGuardFocusByHandTest,
       AReturnThatWaitedWhileTheProgramWasBusyAfterTheKeyboardCameBackIsHeld)
{
    struct Busy
    {
        std::unique_ptr<KeyTrain>* train;
        bool armed = false;
        bool started = false;
        static gboolean FocusedIn(GSignalInvocationHint*, guint, const GValue* params,
                                  gpointer data)
        {
            auto& busy = *static_cast<Busy*>(data);
            if (!busy.armed || busy.started || !GTK_IS_WINDOW(g_value_get_object(&params[0])))
                return TRUE;
            busy.started = true;
            *busy.train = std::make_unique<KeyTrain>();
            (*busy.train)->Tap("Return", Milliseconds(350));
            (*busy.train)->Start();
            BusyNext();
            return TRUE;
        }
    };
    GtkWidget* const main = Main();
    bool conclusive = false;
    for (int run = 0; run < Runs && !conclusive; ++run)
    {
        m_windows.Clear();
        int maps = 0;
        Dialogs dialogs;
        CountMaps(dialogs, maps);
        PressCounter presses({"Return"});
        Busy busy{&m_train};
        const guint signal = g_signal_lookup("focus-in-event", GTK_TYPE_WIDGET);
        const gulong hook = g_signal_add_emission_hook(signal, 0, Busy::FocusedIn, &busy, nullptr);
        int mapsAfterKey = -1;
        Steps steps;
        steps
            .When(
                "the main window takes keys", [main] { return KeyGuard::TakesAnsweringKeys(main); },
                [this] { GrabKeyboard(); })
            .When(
                "the keyboard has gone", [main] { return !gtk_window_is_active(GTK_WINDOW(main)); },
                [&]
                {
                    busy.armed = true;
                    UngrabKeyboard();
                })
            .When(
                "the key was sent", [&] { return busy.started && m_train->Done(); },
                [&]
                {
                    ReceiveSentKeys();
                    mapsAfterKey = maps;
                });
        SendDeliberateKey(steps, "the main window takes a deliberate key",
                          [this] { return Main(); });
        steps.Run([] {});
        g_signal_remove_emission_hook(signal, hook);
        ASSERT_TRUE(busy.started) << "the keyboard never came back";
        ASSERT_EQ(presses.Presses().size(), 2u);
        conclusive = HeldTheKeyThatWaited(presses.Presses()[0], m_windows.KeyboardInAt(),
                                          m_windows.IdleAfterKeyboardIn(), mapsAfterKey, maps);
        EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
    }
    EXPECT_TRUE(conclusive) << "the machine never delivered the key in time";
}

} // namespace
