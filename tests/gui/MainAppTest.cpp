// The application object's start-up and exit, its log target and the help
// layer. Start-up runs on a MainApp made the running application for the
// test, then the test application comes back.
#include "Common/ITURTopo.h"
#include "Common/Platform.h"
#include "Pelorin/HelpController.h"
#include "Pelorin/MainApp.h"
#include "Pelorin/MainFrame.h"
#include "Pelorin/MyLogGui.h"
#include "tests/gui/ClipboardLock.h"
#include "tests/gui/WindowManager.h"
#include "tests/support/RunTool.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/testing.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace TestSupport;

namespace
{
// Makes a fresh MainApp the running application for its lifetime.
class ScopedMainApp
{
public:
    ScopedMainApp()
        : m_previous(wxApp::GetInstance()),
          m_previousName(wxTheApp->GetAppName())
    {
        m_app = new MainApp;
        wxApp::SetInstance(m_app);
    }
    ~ScopedMainApp()
    {
        Waits::Queued();
        // The application object's destructor may clear the instance.
        delete m_app;
        wxApp::SetInstance(m_previous);
        wxTheApp->SetAppName(m_previousName);
        Platform::SetBusyCursor(nullptr);
    }
    MainApp& App() { return *m_app; }

private:
    wxAppConsole* m_previous;
    wxString m_previousName;
    MainApp* m_app;
};

// Sets the clipboard to a known text.
void PutOnClipboard(const wxString& text)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

// Expects the error box and answers it, checking its buttons on the way.
class ErrorBoxExpectation : public wxExpectModalBase<wxMessageDialog>
{
public:
    explicit ErrorBoxExpectation(int answer)
        : m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_TRUE(dlg->GetMessageDialogStyle() & wxICON_ERROR);
        EXPECT_TRUE(dlg->GetMessageDialogStyle() & wxCANCEL_DEFAULT);
        // GTK shows its stock items ("gtk-copy", "gtk-ok") for stock ids.
        EXPECT_TRUE(dlg->GetOKLabel().Lower().Contains("copy")) << dlg->GetOKLabel();
        EXPECT_TRUE(dlg->GetCancelLabel().Lower().Contains("ok")) << dlg->GetCancelLabel();
        return m_answer;
    }

private:
    int m_answer;
};

// Expects the plain warning box: OK alone, not the error box's Copy and OK.
class WarningBoxExpectation
    : public wxExpectModalBase<wxMessageDialog, WarningBoxExpectation>
{
protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        const long style = dlg->GetMessageDialogStyle();
        EXPECT_TRUE(style & wxICON_WARNING);
        EXPECT_FALSE(style & wxICON_ERROR);
        EXPECT_TRUE(style & wxOK);
        EXPECT_FALSE(style & wxCANCEL) << "the error box's second button";
        EXPECT_FALSE(dlg->GetOKLabel().Lower().Contains("copy")) << dlg->GetOKLabel();
        EXPECT_EQ(dlg->GetMessage(), "Saved Preferences not found!");
        return wxID_OK;
    }
};

// Any modal dialog that is not a message box.
class NotAMessageBox : public wxExpectModalBase<wxDialog>
{
protected:
    int OnInvoked(wxDialog* dlg) const override
    {
        EXPECT_EQ(dynamic_cast<wxMessageDialog*>(dlg), nullptr);
        return wxID_OK;
    }
};

class MyLogGuiTest : public ::testing::Test
{
protected:
    void SetUp() override { m_previous = wxLog::SetActiveTarget(&m_log); }
    void TearDown() override { wxLog::SetActiveTarget(m_previous); }
    MyLogGui m_log;
    wxLog* m_previous = nullptr;
};
} // namespace

TEST_F(MyLogGuiTest, CopyPutsExactlyTheMessageOnTheClipboard)
{
    ClipboardLock lock;
    PutOnClipboard("before");
    wxLogError("Error - File not found:\n%s", "/tmp/x.tle");
    wxTEST_DIALOG(m_log.Flush(), ErrorBoxExpectation(wxID_OK));
    EXPECT_EQ(ClipboardText(), "Error - File not found:\n/tmp/x.tle");
}

TEST_F(MyLogGuiTest, EscAndEnterCloseWithoutCopying)
{
    // Both keys answer the default button, which is the dialog's Cancel
    // labelled "OK".
    ClipboardLock lock;
    PutOnClipboard("before");
    wxLogError("Error Writing to File:\n%s", "/tmp/y.csv");
    wxTEST_DIALOG(m_log.Flush(), ErrorBoxExpectation(wxID_CANCEL));
    EXPECT_EQ(ClipboardText(), "before");
}

TEST_F(MyLogGuiTest, WarningIsAPlainBoxWithOK)
{
    wxLogWarning("Saved Preferences not found!");
    // Before, any message box passed, the Copy/OK error box as well.
    wxTEST_DIALOG(m_log.Flush(), WarningBoxExpectation().Describe("warning box"));
}

TEST_F(MyLogGuiTest, TwoMessagesGiveTheStandardLogDialog)
{
    wxLogError("first");
    wxLogError("second");
    wxTEST_DIALOG(m_log.Flush(), NotAMessageBox());
}

TEST(MainApp, TraitsInstallTheCopyLogTarget)
{
    ScopedMainApp scoped;
    wxAppTraits* traits = scoped.App().CreateTraits();
    wxLog* target = traits->CreateLogTarget();
    EXPECT_NE(dynamic_cast<MyLogGui*>(target), nullptr);
    delete target;
    delete traits;
}

TEST(MainApp, StartUpShowsTheSplashThenTheWindowAndExitClosesHelp)
{
    TempDir dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.Path().utf8_str());
    ScopedMainApp scoped;
    MainApp& app = scoped.App();

    // Looks at the windows while the splash runs its own modal loop.
    bool frameShownDuringSplash = true;
    bool splashSeen = false;
    wxTimer probe;
    probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (app.m_Frame)
            frameShownDuringSplash = app.m_Frame->IsShown();
        for (wxWindow* w : wxTopLevelWindows)
            if (w != app.m_Frame && w->IsShown() && dynamic_cast<wxDialog*>(w))
                splashSeen = true;
    });
    probe.StartOnce(400);

    wxStopWatch watch;
    ASSERT_TRUE(app.OnInit());
    const long elapsed = watch.Time();

    ASSERT_NE(app.m_Frame, nullptr);
    EXPECT_TRUE(app.m_Frame->IsShown());
    EXPECT_EQ(wxTheApp->GetAppName(), "Pelorin");
    EXPECT_EQ(app.GetVendorName(), "Tellwater Software");
    EXPECT_EQ(app.m_ProgramFolder, Platform::ProgramFolder());
    EXPECT_EQ(&Platform::BusyCursor(), &app.m_BusyCursor);
    EXPECT_TRUE(app.m_BusyCursor.IsOk());
    EXPECT_NE(app.m_Help, nullptr);
    // The splash closes itself after about a second; only then the window.
    EXPECT_TRUE(splashSeen);
    EXPECT_FALSE(frameShownDuringSplash);
    EXPECT_GE(elapsed, 900);

    app.m_Frame->Close(true);
    Waits::Gone(app.m_Frame);
    app.OnExit();
    EXPECT_EQ(app.m_Help, nullptr);
}

TEST(MainApp, StartUpWithoutTheGridSaysWhereItGoesInTheStatusField)
{
    const wxString grid = ITURTopo::DefaultPath();
    if (wxFileName::FileExists(grid))
        GTEST_SKIP() << "a grid file lies beside the tests";
    TempDir dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.Path().utf8_str());
    ScopedMainApp scoped;
    MainApp& app = scoped.App();
    LogCapture log;
    ASSERT_TRUE(app.OnInit());
    // What the start queued has run once the window has painted.
    Waits::Shown(*app.m_Frame);

    // Before, the missing grid was an error box before anything else.
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    const std::vector<LogEntry> status = log.AtLevel(wxLOG_Status);
    ASSERT_FALSE(status.empty()) << log.Dump();
    EXPECT_EQ(status.back().text, "Height grid not found: " + grid)
        << "no later start-up step clears it\n" << log.Dump();
    EXPECT_FALSE(app.m_Frame->m_Topo->loaded);

    app.m_Frame->Close(true);
    Waits::Gone(app.m_Frame);
    app.OnExit();
}

TEST(MainApp, AGridFileThatIsThereButBadIsStillAnErrorAtStart)
{
    TempDir dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.Path().utf8_str());
    MainFrame* frame = new MainFrame;
    const wxString missing = dir.File("none.dat");
    const wxString shortFile = dir.File("short.dat");
    ASSERT_TRUE(WriteFile(shortFile, std::string(100, '\0')));
    {
        LogCapture log;
        frame->LoadStartupTopo(missing);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
        EXPECT_TRUE(log.Contains(wxLOG_Status, "Height grid not found: " + missing)) << log.Dump();
    }
    {
        LogCapture log;
        frame->LoadStartupTopo(shortFile);
        EXPECT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        EXPECT_TRUE(log.Contains(wxLOG_Error, "incompatible file size")) << log.Dump();
        EXPECT_EQ(log.Count(wxLOG_Status), 0) << log.Dump();
        EXPECT_FALSE(frame->m_Topo->loaded);
    }
    frame->Destroy();
    Waits::Gone(frame);
}

namespace
{
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& environment)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        // "NAME=value" sets, a bare "NAME" removes.
        for (const std::string& e : environment)
        {
            if (e.find('=') == std::string::npos)
                unsetenv(e.c_str());
            else
                putenv(const_cast<char*>(e.c_str()));
        }
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Whether the child has ended (it is then reaped: the status is gone).
bool Ended(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// The titles of the windows the window manager lists, for a failure message.
std::string ClientTitles()
{
    std::string titles;
    for (unsigned long window : Waits::Screen::Clients())
        titles += " \"" + Waits::Screen::Title(window) + "\"";
    return titles.empty() ? " none" : titles;
}

// Waits for the program's main window as a user first sees it: the only
// window listed (the splash, "About Pelorin...", has gone), given the keyboard, maximised when
// asked, painted and still. 0 when the program ended first or the window
// did not come.
unsigned long MainWindowAlone(pid_t pid, bool maximised, wxImage& screen)
{
    unsigned long window = 0;
    bool ended = false;
    const bool alone = Waits::Until(
        [&]
        {
            ended = Ended(pid);
            const std::vector<unsigned long> clients = Waits::Screen::Clients();
            window = !ended && clients.size() == 1 &&
                             Waits::Screen::Title(clients[0]).rfind("Pelorin", 0) == 0 &&
                             Waits::Screen::Active() == clients[0] &&
                             (!maximised || Waits::Screen::Maximised(clients[0]))
                         ? clients[0]
                         : 0;
            return ended || window != 0;
        },
        std::string("the main window alone, with the keyboard") +
            (maximised ? " and maximised" : ""),
        50);
    EXPECT_FALSE(ended) << "the program ended by itself";
    if (!alone)
        ADD_FAILURE() << "the windows listed:" << ClientTitles();
    if (ended || !alone)
        return 0;
    screen = Waits::Screen::SettledPicture(window, "the main window's picture to settle");
    return screen.IsOk() ? window : 0;
}

// Ends the program as a user does, with Alt+F4 (the window manager's key):
// its exit status, -1 when it did not end (it is then killed).
int CloseWithAltF4(pid_t pid)
{
    wxUIActionSimulator keys;
    keys.Char(WXK_F4, wxMOD_ALT);
    const int status = Waits::Exited(pid, "the program to end after Alt+F4");
    if (status == -1)
        kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    return status;
}
} // namespace

// The real program on a fresh HOME, as a new user starts it: after the
// splash the main window alone, and Alt+F4 ends it. The screenshot shows the
// status line with the grid's path.
TEST(MainApp, AFreshStartShowsTheWindowAloneAndAltF4EndsIt)
{
    const wxString program = Platform::ProgramFolder() + "/Pelorin";
    if (!wxFileName::FileExists(program))
        GTEST_SKIP() << "the program is not built beside the tests";
    if (wxFileName::FileExists(ITURTopo::DefaultPath()))
        GTEST_SKIP() << "a grid file lies beside the program";
    if (RunTool({"sh", "-c", "command -v openbox"}).empty())
        GTEST_SKIP() << "openbox is missing";

    TempDir home;
    ScopedWindowManager wm;
    const pid_t pelorin =
        Spawn({program.ToStdString()},
              {"HOME=" + home.Path().ToStdString(), "XDG_CONFIG_HOME", "NO_AT_BRIDGE=1"});
    ASSERT_GT(pelorin, 0);
    wxImage screen;
    const unsigned long window = MainWindowAlone(pelorin, false, screen);
    if (!window)
    {
        kill(pelorin, SIGKILL), waitpid(pelorin, nullptr, 0);
        FAIL() << "no main window alone";
    }
    SavePicture(screen, "fresh-start");

    EXPECT_EQ(CloseWithAltF4(pelorin), 0) << "Alt+F4 did not end the program";
    EXPECT_TRUE(wxFileName::FileExists(home.File(".config/Pelorin/Pelorin.ini")))
        << "the close handler saved the preferences";
}

TEST(HelpController, WithoutABookEachRequestSaysSoOnce)
{
    TempDir dir;
    HelpController help;
    help.Initialize(dir.File("Pelorin"));
    LogCapture log;
    EXPECT_FALSE(help.IsInstalled());
    EXPECT_TRUE(help.DisplaySection(1));
    EXPECT_TRUE(help.DisplayContents());
    EXPECT_EQ(log.Count(wxLOG_Message), 2) << log.Dump();
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    EXPECT_TRUE(log.Contains(wxLOG_Message, "No help book is installed."));
    EXPECT_TRUE(help.Quit());
}

namespace
{
// The face the font configuration draws for a font description, as the
// toolkit's text layer resolves it (its calls looked up in the running
// process: the tests do not link it themselves).
std::string ResolvedFace(const wxString& description)
{
    auto find = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    using Get = void* (*)();
    using Make = void* (*)(void*);
    using Parse = void* (*)(const char*);
    using Load = void* (*)(void*, const void*);
    using Family = const char* (*)(const void*);
    using Free = void (*)(void*);
    auto fontMap = reinterpret_cast<Get>(find("pango_cairo_font_map_get_default"));
    auto context = reinterpret_cast<Make>(find("pango_font_map_create_context"));
    auto parse = reinterpret_cast<Parse>(find("pango_font_description_from_string"));
    auto load = reinterpret_cast<Load>(find("pango_context_load_font"));
    auto describe = reinterpret_cast<Make>(find("pango_font_describe"));
    auto family = reinterpret_cast<Family>(find("pango_font_description_get_family"));
    auto freeDescription = reinterpret_cast<Free>(find("pango_font_description_free"));
    auto unref = reinterpret_cast<Free>(find("g_object_unref"));
    if (!fontMap || !context || !parse || !load || !describe || !family || !freeDescription ||
        !unref)
        return "(the text layer's calls were not found)";
    void* ctx = context(fontMap());
    void* wanted = parse(description.utf8_str());
    void* font = load(ctx, wanted);
    std::string face = "(no font)";
    if (font)
    {
        void* got = describe(font);
        face = family(got) ? family(got) : "";
        freeDescription(got);
        unref(font);
    }
    freeDescription(wanted);
    unref(ctx);
    return face;
}

// The width in pixels of the chart title in a picture of the screen with
// the window maximised: the first band of dark rows right of the control
// panel and below the menus, from its leftmost to its rightmost dark pixel.
int TitleWidth(const wxImage& screen)
{
    const int left = screen.GetWidth() / 3;
    auto dark = [&](int x, int y)
    { return screen.GetRed(x, y) < 80 && screen.GetGreen(x, y) < 80 && screen.GetBlue(x, y) < 80; };
    auto darkRow = [&](int y)
    {
        for (int x = left; x < screen.GetWidth(); ++x)
            if (dark(x, y))
                return true;
        return false;
    };
    int y = 50;
    while (y < screen.GetHeight() / 3 && !darkRow(y))
        ++y;
    int first = screen.GetWidth();
    int last = -1;
    for (; y < screen.GetHeight() / 3 && darkRow(y); ++y)
        for (int x = left; x < screen.GetWidth(); ++x)
            if (dark(x, y))
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last >= first ? last - first + 1 : 0;
}

wxString IniValue(const wxString& path, const wxString& key)
{
    wxFileConfig ini(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    return ini.Read(key, wxString());
}

// One run of the program on the home folder, maximised under the window
// manager: a picture of the screen, then View > Save Preferences through the
// keyboard, then Alt+F4.
struct ProgramRun
{
    int titleWidth = 0;
    wxString savedTitleFont;
};

ProgramRun RunAndSave(const wxString& program, const TempDir& home, const wxString& shotName)
{
    ProgramRun run;
    const wxString ini = home.File(".config/Pelorin/Pelorin.ini");
    const pid_t pelorin = Spawn({program.ToStdString()}, {"HOME=" + home.Path().ToStdString(),
                                                          "XDG_CONFIG_HOME", "NO_AT_BRIDGE=1"});
    EXPECT_GT(pelorin, 0);
    if (pelorin <= 0)
        return run;
    // A slow start (a busy machine, the sanitizers) may still be maximising
    // and scaling the fonts: the title is measured once the window is
    // maximised and two pictures agree.
    wxImage screen;
    if (!MainWindowAlone(pelorin, true, screen))
    {
        kill(pelorin, SIGKILL), waitpid(pelorin, nullptr, 0);
        return run;
    }
    run.titleWidth = TitleWidth(screen);
    SavePicture(screen, shotName);

    // View is the third menu; Save Preferences its sixth item, after the
    // four views and the default axis scale. Once the menu shows, it has
    // the keyboard and takes the keys in turn.
    const Waits::FileStamp before = Waits::Stamp(ini);
    const size_t popups = Waits::Screen::MappedPopups().size();
    wxUIActionSimulator keys;
    keys.Char('v', wxMOD_ALT);
    Waits::Until([&] { return Waits::Screen::MappedPopups().size() > popups; },
                 "the View menu to open", 20);
    for (int i = 0; i < 5; ++i)
        keys.Char(WXK_DOWN);
    keys.Char(WXK_RETURN);
    // The menu gives the keyboard back as it closes: Alt+F4 then reaches
    // the window manager.
    Waits::Until(
        [&]
        {
            return Waits::Stamp(ini) != before &&
                   Waits::Screen::MappedPopups().size() == popups;
        },
        "Save Preferences to write the preferences file and the menu to close", 20);
    run.savedTitleFont = IniValue(ini, "Font/Title");

    EXPECT_EQ(CloseWithAltF4(pelorin), 0) << "Alt+F4 did not end the program";
    return run;
}
} // namespace

// Save Preferences writes the chart fonts; the program started again reads
// them back and draws the title in the face it had before ("Arial", which
// the font configuration maps to its metric twin, read back as the interface
// face was a wider face and a wider title).
TEST(MainApp, ChartFontsKeepTheirFaceAfterSavePreferencesAndARestart)
{
    const wxString program = Platform::ProgramFolder() + "/Pelorin";
    ASSERT_TRUE(wxFileName::FileExists(program)) << "the program is not built beside the tests";
    ASSERT_FALSE(RunTool({"sh", "-c", "command -v openbox"}).empty()) << "openbox is missing";

    TempDir home;
    ProgramRun before;
    ProgramRun after;
    {
        ScopedWindowManager wm;
        before = RunAndSave(program, home, "fonts-before-save");
        after = RunAndSave(program, home, "fonts-after-restart");
    }

    ASSERT_FALSE(before.savedTitleFont.empty()) << "Save Preferences wrote no title font";
    ASSERT_FALSE(after.savedTitleFont.empty());
    EXPECT_TRUE(before.savedTitleFont.StartsWith("Arial")) << before.savedTitleFont;
    // What the second run held, as its own Save Preferences wrote it.
    EXPECT_EQ(ResolvedFace(after.savedTitleFont), ResolvedFace(before.savedTitleFont))
        << before.savedTitleFont << " came back as " << after.savedTitleFont;
    EXPECT_EQ(after.savedTitleFont.ToStdString(), before.savedTitleFont.ToStdString());
    EXPECT_GT(before.titleWidth, 200);
    EXPECT_EQ(after.titleWidth, before.titleWidth);
}
