// The application object's start-up and exit, its log target and the help
// layer. Start-up runs on a MainApp made the running application for the
// test, then the test application comes back.
#include "Common/Platform.h"
#include "Pelorin/HelpController.h"
#include "Pelorin/MainApp.h"
#include "Pelorin/MainFrame.h"
#include "Pelorin/MyLogGui.h"
#include "tests/gui/ClipboardLock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/testing.h>
#include <wx/timer.h>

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
    wxTEST_DIALOG(m_log.Flush(), wxExpectModal<wxMessageDialog>(wxID_OK).Describe("warning box"));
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
