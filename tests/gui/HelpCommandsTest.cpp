// The Help menu and the help-context command through the real window: keys
// reach the help book at the right section (the numbers are the ID entries
// of the book's contents), unknown topics are refused, the About box, and
// the update check against a version list served on the loopback interface.
#include "Common/AboutDialog.h"
#include "Common/DialogHelp.h"
#include "Common/Platform.h"
#include "Common/TLEData.h"
#include "Common/TLETrackSetDlg.h"
#include "Pelorin/MainApp.h"
#include "Pelorin/MainFrame.h"
#include "tests/gui/DialogAnswers.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

using namespace TestSupport;

namespace
{

// The help viewer's frame, when one is open.
wxHtmlHelpFrame* HelpFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxHtmlHelpFrame*>(window))
            if (!frame->IsBeingDeleted())
                return frame;
    return nullptr;
}

// "main.htm" of "file:/.../Pelorin.htb#zip:main.htm#anchor".
wxString EntryName(const wxString& location)
{
    int at = location.Find("#zip:");
    return (at == wxNOT_FOUND ? location : location.Mid(at + 5)).BeforeFirst('#');
}

class HelpCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program adds it at start-up; help books are zip archives.
        if (!wxFileSystem::HasHandlerForPath("book.htb#zip:index.htm"))
            wxFileSystem::AddHandler(new wxArchiveFSHandler);
        m_frame = new MainFrame;
        m_frame->Show();
        Waits::Shown(*m_frame);
    }
    void TearDown() override
    {
        CloseHelp();
        m_frame->Destroy();
        Waits::Gone(m_frame);
    }

    void CloseHelp()
    {
        if (wxHtmlHelpFrame* help = HelpFrame())
        {
            help->Close(true);
            Waits::Gone(help);
        }
    }

    void Command(int id, long extra = 0)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetExtraLong(extra);
        m_frame->ProcessWindowEvent(event);
        Waits::Queued();
    }

    // The page the help viewer shows, empty when it is not open.
    static wxString ShownPage()
    {
        wxHtmlHelpFrame* help = HelpFrame();
        if (!help || !help->GetHelpWindow() || !help->GetHelpWindow()->GetHtmlWindow())
            return wxString();
        return EntryName(help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage());
    }

    // The page the book's contents give for a section number.
    static wxString PageOfSection(int section)
    {
        wxHtmlHelpFrame* help = HelpFrame();
        if (!help)
            return "(no help open)";
        const wxHtmlHelpDataItems& items = help->GetController()->GetHelpData()->GetContentsArray();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].id == section)
                return EntryName(items[i].page);
        return "(no section)";
    }

    static wxString StartPage()
    {
        wxHtmlHelpFrame* help = HelpFrame();
        if (!help)
            return "(no help open)";
        return help->GetController()->GetHelpData()->GetBookRecArray()[0].GetStart();
    }

    // Keys as the user presses them, into the window that has the focus.
    // False when the display (shared with the tests running beside this
    // one) did not leave the keyboard focus with that window.
    static bool Press(int key, int modifiers, wxWindow* focus)
    {
        wxGetTopLevelParent(focus)->Raise();
        focus->SetFocus();
        if (!Waits::Until([focus] { return wxWindow::FindFocus() == focus; },
                          "the keyboard focus in the window"))
            return false;
        wxUIActionSimulator keys;
        keys.Char(key, modifiers);
        // The keys have reached the window and what they opened has run.
        Waits::DisplayCaughtUp();
        return HelpFrame() || wxWindow::FindFocus() == focus;
    }

    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    MainFrame* m_frame = nullptr;
};

TEST_F(HelpCommandsTest, CtrlF1OpensTheMainPageAndF1TheContents)
{
    if (!Press(WXK_F1, wxMOD_CONTROL, m_frame->m_AltitudeText))
        GTEST_SKIP() << "the display gives no keyboard focus";
    ASSERT_NE(HelpFrame(), nullptr) << "Ctrl+F1 did not reach the help";
    EXPECT_EQ(ShownPage(), PageOfSection(1));
    EXPECT_EQ(ShownPage(), "main.htm");

    CloseHelp();
    if (!Press(WXK_F1, 0, m_frame->m_AltitudeText))
        GTEST_SKIP() << "the display gives no keyboard focus";
    ASSERT_NE(HelpFrame(), nullptr) << "F1 did not reach the help";
    EXPECT_EQ(ShownPage(), StartPage()) << "no dialog open: the contents";
}

TEST_F(HelpCommandsTest, F1OnADialogOpensItsTopic)
{
    // The command that opens a dialog sets its topic (13: the city picker).
    m_frame->m_HelpContextId = 13;
    wxDialog dialog(m_frame, wxID_ANY, "Select City");
    wxButton* ok = new wxButton(&dialog, wxID_OK, "OK");
    DialogHelp::BindHelpKey(&dialog);
    dialog.Show();
    Waits::Shown(dialog);
    if (!Press(WXK_F1, 0, ok))
        GTEST_SKIP() << "the display gives no keyboard focus";
    ASSERT_NE(HelpFrame(), nullptr) << "F1 on the dialog did not reach the help";
    EXPECT_EQ(ShownPage(), PageOfSection(13));
    EXPECT_EQ(ShownPage(), "cities.htm");
    dialog.Hide();
}

TEST_F(HelpCommandsTest, F1InTheTrackSettingsOpensTheirTopic)
{
    // The ISS element set printed as the example of the two-line format in
    // the Wikipedia article "Two-line element set".
    TLEData tle;
    tle.name = "ISS (ZARYA)";
    tle.line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    m_frame->m_TLE = tle;
    ASSERT_TRUE(m_frame->m_Sat.SetTLE(tle));
    m_frame->m_TLELoaded = true;

    bool pressed = false;
    int topicWhileOpen = 0;
    wxString page, sectionPage;
    // Over a modal dialog the help viewer runs a modal loop of its own: this
    // reads its page and closes it from inside that loop.
    wxTimer closer;
    closer.Bind(wxEVT_TIMER,
                [&](wxTimerEvent&)
                {
                    if (wxHtmlHelpFrame* help = HelpFrame())
                    {
                        closer.Stop();
                        page = ShownPage();
                        sectionPage = PageOfSection(16);
                        help->Close(true);
                    }
                });
    // Runs inside the dialog's modal loop.
    m_frame->CallAfter(
        [&]
        {
            TLETrackSetDlg* dialog = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* d = dynamic_cast<TLETrackSetDlg*>(window))
                    dialog = d;
            if (!dialog)
                return;
            topicWhileOpen = m_frame->m_HelpContextId;
            Waits::Shown(*dialog);
            wxWindow* focus = wxWindow::FindFocus();
            if (!focus || wxGetTopLevelParent(focus) != dialog)
                focus = dialog->FindWindow(wxID_CANCEL);
            closer.Start(50);
            if (focus)
                pressed = Press(WXK_F1, 0, focus) || !page.empty();
            closer.Stop();
            dialog->EndModal(wxID_CANCEL);
        });
    Command(ID_TRACK_SETTINGS);
    EXPECT_EQ(topicWhileOpen, 16);
    EXPECT_EQ(m_frame->m_HelpContextId, 0) << "the topic ends with the dialog";
    if (!pressed)
        GTEST_SKIP() << "the display gives no keyboard focus";
    EXPECT_EQ(page, sectionPage);
    EXPECT_EQ(page, "tracksettings.htm");
}

// The same keys as the window's key hooks receive them, whoever has the
// keyboard focus of the display.
TEST_F(HelpCommandsTest, KeyHooksRouteF1AndCtrlF1)
{
    const auto hook = [](wxWindow* window, bool control)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_F1;
        key.m_controlDown = control;
        key.SetEventObject(window);
        window->ProcessWindowEvent(key);
        Waits::Queued();
    };
    hook(m_frame, true);
    EXPECT_EQ(ShownPage(), "main.htm");
    CloseHelp();
    hook(m_frame, false);
    EXPECT_EQ(ShownPage(), StartPage());
    CloseHelp();

    m_frame->m_HelpContextId = 16;
    wxDialog dialog(m_frame, wxID_ANY, "TLE Orbit Track Settings");
    DialogHelp::BindHelpKey(&dialog);
    hook(&dialog, false);
    EXPECT_EQ(ShownPage(), PageOfSection(16));
    EXPECT_EQ(ShownPage(), "tracksettings.htm");
}

TEST_F(HelpCommandsTest, TopicsOpenTheirSections)
{
    const struct
    {
        int context;
        long extra; // the page index a display-options page sends
        int section;
    } cases[] = {
        {16, 0, 16}, {4, 0, 4}, {-1, 0, 7}, // display options, first page
        {-1, 2, 9},                         // the "Fonts" page
        {-1, 4, 11},                        // the last page
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.section);
        m_frame->m_HelpContextId = c.context;
        Command(wxID_HELP_CONTEXT, c.extra);
        ASSERT_NE(HelpFrame(), nullptr);
        EXPECT_EQ(ShownPage(), PageOfSection(c.section));
        CloseHelp();
    }
    Command(ID_LICENCE);
    ASSERT_NE(HelpFrame(), nullptr);
    EXPECT_EQ(ShownPage(), PageOfSection(2));
}

TEST_F(HelpCommandsTest, UnknownTopicsAreRefused)
{
    const struct
    {
        int context;
        long extra;
        int reported;
    } cases[] = {
        {17, 0, 17},
        {-2, 0, -2},
        {-1, 10, 17}, // a display-options page beyond the last
        {-1, -8, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reported);
        m_frame->m_HelpContextId = c.context;
        LogCapture log;
        Command(wxID_HELP_CONTEXT, c.extra);
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        EXPECT_EQ(log.AtLevel(wxLOG_Error)[0].text,
                  wxString::Format("Unknown Help Topic %i.", c.reported));
        EXPECT_EQ(HelpFrame(), nullptr) << "nothing is shown";
    }
}

// ---- About ----------------------------------------------------------------------

class AnswerAbout : public wxExpectModalBase<AboutDialog, AnswerAbout>
{
public:
    explicit AnswerAbout(AboutDialog** seen) : m_seen(seen) {}

protected:
    int OnInvoked(AboutDialog* dialog) const override
    {
        *m_seen = dialog;
        EXPECT_EQ(dialog->GetTitle(), "About Pelorin...");
        EXPECT_EQ(dialog->programName, "Pelorin");
        EXPECT_EQ(dialog->versionText, "Pelorin version 1.5");
        EXPECT_TRUE(dialog->noticeText.StartsWith(wxString::FromUTF8("Copyright \xC2\xA9")));
        EXPECT_FALSE(dialog->splash) << "the About box waits for its OK button";
        return wxID_OK;
    }

private:
    AboutDialog** m_seen;
};

TEST_F(HelpCommandsTest, AboutShowsTheProgramsIdentity)
{
    AboutDialog* seen = nullptr;
    wxTEST_DIALOG(Command(wxID_ABOUT), AnswerAbout(&seen));
    EXPECT_NE(seen, nullptr);
}

// ---- Update check -------------------------------------------------------------------

class UpdateCheckTest : public HelpCommandsTest
{
protected:
    void SetUp() override
    {
        HelpCommandsTest::SetUp();
        Platform::SetOpenerHook(
            [this](Platform::OpenKind kind, const wxString& target)
            {
                m_opened.push_back({kind, target});
                return m_openSucceeds;
            });
    }
    void TearDown() override
    {
        Platform::SetOpenerHook({});
        HelpCommandsTest::TearDown();
    }

    // Runs the check against a list that names the given version.
    void CheckAgainst(const std::string& list)
    {
        LoopbackServer server(LoopbackServer::Answer, 200, list);
        m_frame->m_UpdateOptions.url = server.Url();
        m_frame->m_UpdateOptions.connectTimeoutMs = 2000;
        m_frame->m_UpdateOptions.totalTimeoutMs = 3000;
        Command(ID_CHECK_UPDATE);
    }

    struct OpenCall
    {
        Platform::OpenKind kind;
        wxString target;
    };
    // Proxies from the environment never see the loopback server.
    ScopedEnv m_noProxy{"no_proxy", "*"};
    ScopedEnv m_noProxyUpper{"NO_PROXY", "*"};
    std::vector<OpenCall> m_opened;
    bool m_openSucceeds = true;
};

TEST_F(UpdateCheckTest, SameOrOlderVersionIsUpToDateAndNonNumbersFindNothing)
{
    const struct
    {
        const char* list;
        const char* said;
    } cases[] = {
        {"Pelorin, 1.5\r\n", "Pelorin is up to date."},  // equal text
        {"Pelorin, 1.50\r\n", "Pelorin is up to date."}, // equal number
        {"Pelorin, 1.4\r\n", "Pelorin is up to date."},
        {"Pelorin, 1.6beta\r\n", "No updates found."},
        {"Pelorin, soon\r\n", "No updates found."},
        {"Pelorin, 1,6\r\n", "No updates found."},
        {"Other, 9.0\r\n", "No updates found."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.list);
        LogCapture log;
        wxTEST_DIALOG(CheckAgainst(c.list),
                      AnswerMessage(wxID_NO).Optional()); // fails the test below if shown
        ASSERT_EQ(log.Count(wxLOG_Message), 1) << log.Dump();
        EXPECT_EQ(log.AtLevel(wxLOG_Message)[0].text, c.said);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(UpdateCheckTest, VersionsCompareWithAPointUnderADecimalCommaLocale)
{
    ScopedNumericLocale comma("de_DE.UTF-8");
    ASSERT_TRUE(comma.Ok()) << "de_DE.UTF-8 is not installed";
    // Before, "1.50" was not a number under this locale: "No updates found.".
    LogCapture log;
    CheckAgainst("Pelorin, 1.50\r\n");
    ASSERT_EQ(log.Count(wxLOG_Message), 1) << log.Dump();
    EXPECT_EQ(log.AtLevel(wxLOG_Message)[0].text, "Pelorin is up to date.");

    AnswerMessage::Seen asked;
    wxTEST_DIALOG(CheckAgainst("Pelorin, 1.6\r\n"), AnswerMessage(wxID_NO, &asked));
    EXPECT_EQ(asked.caption, "Update Available");
}

TEST_F(UpdateCheckTest, NewerVersionOffersTheProductPage)
{
    AnswerMessage::Seen asked;
    LogCapture log;
    wxTEST_DIALOG(CheckAgainst("Tool, 2.0\r\nPelorin, 1.6\r\n"), AnswerMessage(wxID_YES, &asked));
    EXPECT_EQ(asked.message, "A newer version of Pelorin (1.6) is available.\n\nDo you want to go "
                             "online to download it?\n");
    EXPECT_EQ(asked.caption, "Update Available");
    EXPECT_TRUE(asked.style & wxYES_NO);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].kind, Platform::OpenKind::Browser);
    EXPECT_EQ(m_opened[0].target, MainApp::DefaultProductPage);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();

    m_opened.clear();
    wxTEST_DIALOG(CheckAgainst("Pelorin, 1.6\r\n"), AnswerMessage(wxID_NO));
    EXPECT_TRUE(m_opened.empty()) << "No opens nothing";
}

TEST_F(UpdateCheckTest, BrowserThatCannotStartIsReportedOnce)
{
    m_openSucceeds = false;
    LogCapture log;
    wxTEST_DIALOG(CheckAgainst("Pelorin, 2.0\r\n"), AnswerMessage(wxID_YES));
    ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
    EXPECT_EQ(log.AtLevel(wxLOG_Error)[0].text,
              wxString("Failed to open link in browser:\n") + MainApp::DefaultProductPage + "\n");
}

TEST_F(UpdateCheckTest, FailedTransfersGiveTheTwoErrorsAndNoVerdict)
{
    // Before, a failed transfer was followed by "No updates found.".
    for (bool refused : {false, true})
    {
        SCOPED_TRACE(refused ? "refused connection" : "404");
        std::unique_ptr<LoopbackServer> server;
        wxString url;
        if (refused)
        {
            LoopbackServer probe(LoopbackServer::Stall);
            url = wxString::Format("http://127.0.0.1:%d/soft/versions.txt", probe.Port());
        }
        else
        {
            server = std::make_unique<LoopbackServer>(LoopbackServer::Answer, 404,
                                                      "Pelorin, 9.9\r\n");
            url = server->Url();
        }
        m_frame->m_UpdateOptions.url = url;
        m_frame->m_UpdateOptions.connectTimeoutMs = 2000;
        m_frame->m_UpdateOptions.totalTimeoutMs = 3000;
        LogCapture log;
        wxTEST_DIALOG(Command(ID_CHECK_UPDATE), AnswerMessage(wxID_NO).Optional());
        ASSERT_EQ(log.Count(wxLOG_Error), 2) << log.Dump();
        EXPECT_EQ(log.AtLevel(wxLOG_Error)[1].text, "Network Error!\n\nURL:\n" + url);
        EXPECT_EQ(log.Count(wxLOG_Message), 0) << log.Dump();
        EXPECT_TRUE(m_opened.empty());
    }
}

} // namespace
