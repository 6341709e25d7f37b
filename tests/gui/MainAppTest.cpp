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
#include "tests/support/RunTool.h"
#include "tests/support/TestSupport.h"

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
#include <chrono>
#include <string>
#include <thread>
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
        PumpEvents(20);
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

wxString ClipboardText()
{
    wxString text;
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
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
    PumpEvents(50);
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
    PumpEvents(200);

    // Before, the missing grid was an error box before anything else.
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    const std::vector<LogEntry> status = log.AtLevel(wxLOG_Status);
    ASSERT_FALSE(status.empty()) << log.Dump();
    EXPECT_EQ(status.back().text, "Height grid not found: " + grid)
        << "no later start-up step clears it\n" << log.Dump();
    EXPECT_FALSE(app.m_Frame->m_Topo->loaded);

    app.m_Frame->Close(true);
    PumpEvents(50);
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
    PumpEvents(20);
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

// The exit status, or -1 when the child is still running after the wait.
int WaitFor(pid_t pid, int milliseconds)
{
    for (int waited = 0; waited <= milliseconds; waited += 50)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

// The top-level client windows the window manager lists.
std::vector<std::string> ClientNames()
{
    std::vector<std::string> names;
    const std::string list = RunTool({"xprop", "-root", "_NET_CLIENT_LIST"});
    size_t at = 0;
    while ((at = list.find("0x", at)) != std::string::npos)
    {
        const size_t end = list.find_first_not_of("0123456789abcdefx", at);
        const std::string id = list.substr(at, end - at);
        // A window listed may close before it is asked (the splash does):
        // xprop then prints nothing, and it is left out.
        std::string name = RunTool({"xprop", "-id", id, "WM_NAME"});
        if (!name.empty())
            names.push_back(std::move(name));
        at = end;
    }
    return names;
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
    if (RunTool({"sh", "-c", "command -v openbox && command -v import && command -v xprop"})
            .empty())
        GTEST_SKIP() << "openbox, imagemagick's import or xprop is missing";

    TempDir home;
    const pid_t wm = Spawn({"openbox", "--sm-disable"}, {});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const pid_t pelorin =
        Spawn({program.ToStdString()},
              {"HOME=" + home.Path().ToStdString(), "XDG_CONFIG_HOME", "NO_AT_BRIDGE=1"});
    ASSERT_GT(pelorin, 0);
    // The splash stays a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    EXPECT_EQ(WaitFor(pelorin, 0), -1) << "the program ended by itself";

    const wxString shot = OutputDir() + "/fresh-start.png";
    RunTool({"import", "-window", "root", shot.ToStdString()});
    CheckPicture(shot);
    const std::vector<std::string> clients = ClientNames();
    ASSERT_EQ(clients.size(), 1u) << "a dialog over the window";
    EXPECT_NE(clients[0].find("Pelorin"), std::string::npos) << clients[0];

    wxUIActionSimulator keys;
    keys.Char(WXK_F4, wxMOD_ALT);
    const int status = WaitFor(pelorin, 5000);
    if (status == -1)
        kill(pelorin, SIGKILL), waitpid(pelorin, nullptr, 0);
    EXPECT_EQ(status, 0) << "Alt+F4 did not end the program";
    EXPECT_TRUE(wxFileName::FileExists(home.File(".config/Pelorin/Pelorin.ini")))
        << "the close handler saved the preferences";
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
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
// keyboard when asked, then Alt+F4.
struct ProgramRun
{
    int titleWidth = 0;
    wxString savedTitleFont;
};

ProgramRun RunAndSave(const wxString& program, const TempDir& home, const wxString& shotName)
{
    ProgramRun run;
    const pid_t pelorin = Spawn({program.ToStdString()}, {"HOME=" + home.Path().ToStdString(),
                                                          "XDG_CONFIG_HOME", "NO_AT_BRIDGE=1"});
    EXPECT_GT(pelorin, 0);
    if (pelorin <= 0)
        return run;
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    EXPECT_EQ(WaitFor(pelorin, 0), -1) << "the program ended by itself";
    // A slow start (a busy machine, the sanitizers) may still be maximising
    // and scaling the fonts: the title is measured once two pictures agree.
    const wxString shot = OutputDir() + "/" + shotName + ".png";
    for (int tries = 0; tries < 20; ++tries)
    {
        RunTool({"import", "-window", "root", shot.ToStdString()});
        wxImage screen;
        const int width = screen.LoadFile(shot, wxBITMAP_TYPE_PNG) ? TitleWidth(screen) : 0;
        if (width > 0 && width == run.titleWidth)
            break;
        run.titleWidth = width;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    CheckPicture(shot);

    // View is the third menu; Save Preferences its sixth item, after the
    // four views and the default axis scale.
    wxUIActionSimulator keys;
    keys.Char('v', wxMOD_ALT);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int i = 0; i < 5; ++i)
    {
        keys.Char(WXK_DOWN);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    keys.Char(WXK_RETURN);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    run.savedTitleFont = IniValue(home.File(".config/Pelorin/Pelorin.ini"), "Font/Title");

    keys.Char(WXK_F4, wxMOD_ALT);
    const int status = WaitFor(pelorin, 5000);
    if (status == -1)
        kill(pelorin, SIGKILL), waitpid(pelorin, nullptr, 0);
    EXPECT_EQ(status, 0) << "Alt+F4 did not end the program";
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
    ASSERT_FALSE(RunTool({"sh", "-c", "command -v openbox && command -v import"}).empty())
        << "openbox or imagemagick's import is missing";

    TempDir home;
    const pid_t wm = Spawn({"openbox", "--sm-disable"}, {});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    const ProgramRun before = RunAndSave(program, home, "fonts-before-save");
    const ProgramRun after = RunAndSave(program, home, "fonts-after-restart");
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);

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
