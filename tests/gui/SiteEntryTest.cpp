// The site entries typed into through the real keyboard: a longitude beyond
// 180 degrees turns round to the same meridian (header, pointing list and
// default site show it), also when it comes from the preferences; a minus
// sign first in a degrees entry picks the hemisphere; a refused key says in
// the status field what the entry takes, until a key is taken.
#include "Common/Platform.h"
#include "Pelorin/MainFrame.h"
#include "tests/gui/DialogAnswers.h"
#include "tests/gui/EntryKeys.h"
#include "tests/gui/StatusLog.h"
#include "tests/gui/WindowManager.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/numformatter.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>

using namespace TestSupport;

namespace
{
// Xvfb gives the keyboard focus to no window by itself: a window manager
// does.
class SiteEntryTest : public WithWindowManager<>
{
protected:
    void SetUp() override
    {
        m_previousLog = wxLog::SetActiveTarget(new StatusLog);
        Platform::SetOpenerHook([](Platform::OpenKind, const wxString&) { return true; });
    }
    void TearDown() override
    {
        Platform::SetOpenerHook({});
        if (m_frame)
            m_frame->Destroy();
        Waits::Gone(m_frame);
        delete wxLog::SetActiveTarget(m_previousLog);
    }

    MainFrame& Start()
    {
        m_frame = new MainFrame;
        m_frame->m_StartMaximised = false;
        m_frame->SetSize(1000, 700);
        m_frame->Show();
        wxTheApp->SetTopWindow(m_frame);
        Waits::Shown(*m_frame);
        m_frame->Raise();
        Waits::Until([this] { return m_frame->IsActive(); },
                     "the window manager to give the window the keyboard");
        return *m_frame;
    }

    // Tab, as the user leaves the entry.
    void LeaveEntry()
    {
        wxUIActionSimulator keyboard;
        keyboard.Char(WXK_TAB);
        Waits::DisplayCaughtUp();
    }

    wxString Status() const { return m_frame->m_StatusBar->GetStatusText(0); }
    bool Refusal() const { return Status().Contains(": a number"); }

    wxString DrawnText(const wxString& containing) const
    {
        for (const PlotPanel::DrawnText& t : m_frame->m_PlotPanel->drawnTexts)
            if (t.text.Contains(containing))
                return t.text;
        return wxString();
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
        Waits::Queued();
    }

    wxString IniPath() const { return m_config.File("Pelorin/Pelorin.ini"); }

    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    TempDir m_dir;
    MainFrame* m_frame = nullptr;
    wxLog* m_previousLog = nullptr;
};

const wxString Degree = wxString::FromUTF8("\xC2\xB0");

} // namespace

// ---- A longitude beyond 180 degrees ---------------------------------------------

TEST_F(SiteEntryTest, LongitudeBeyond180TurnsRoundWhenTheEntryIsLeft)
{
    // Before, 200 degrees 10' 55" W stayed as typed: the header showed it
    // and the pointing list wrote -200.181944.
    MainFrame& f = Start();
    ASSERT_TRUE(f.m_EastRadio->GetValue()); // 151 E

    // Each entry left is taken at once: the degrees come last.
    TypeInto(f.m_LonMinText, "10");
    TypeInto(f.m_LonSecText, "55");
    TypeInto(f.m_LonDegText, "-200"); // the minus picks W
    EXPECT_TRUE(f.m_WestRadio->GetValue());
    EXPECT_EQ(f.m_LonDegText->GetValue(), "200");
    LeaveEntry();

    EXPECT_NEAR(f.m_Longitude, 159 + 49 / 60.0 + 5 / 3600.0, 1e-9);
    EXPECT_TRUE(f.m_LonEast);
    EXPECT_TRUE(f.m_EastRadio->GetValue());
    EXPECT_EQ(f.m_LonDegText->GetValue(), "159");
    EXPECT_EQ(f.m_LonMinText->GetValue(), "49");
    EXPECT_EQ(f.m_LonSecText->GetValue(), "5");

    const wxString header = DrawnText("Longitude:");
    EXPECT_TRUE(header.Contains("159" + Degree + " 49' 5")) << header;
    EXPECT_TRUE(header.Contains("\" E")) << header;
    EXPECT_FALSE(header.Contains("200")) << header;

    // One time label is a list to save.
    AzElLabel label;
    label.m_Az = 12.34;
    label.m_El = 5.0;
    label.m_Time = "2024-03-05 06:07:08";
    f.m_Labels.m_SatName = "SAT 1";
    f.m_Labels.m_LabelStep = 1.0;
    f.m_Labels.m_List.push_back(label);
    f.m_LastPath = m_dir.Path();
    const wxString list = m_dir.File("list.csv");
    wxTEST_DIALOG(Command(ID_SAVE_LIST), AnswerFile(list));
    EXPECT_NE(ReadFile(list).find("\"Longitude:\",159.818056\n"), std::string::npos)
        << ReadFile(list);

    Command(ID_SET_DEFAULT_SITE);
    EXPECT_NE(ReadFile(IniPath()).find("LON=159.818055"), std::string::npos) << ReadFile(IniPath());
}

TEST_F(SiteEntryTest, EveryWayIntoTheEntriesTurnsTheLongitudeRound)
{
    MainFrame& f = Start();
    const struct
    {
        const char* degrees;
        bool west; // W selected
        double longitude;
        const char* shown;
        bool east;
    } cases[] = {
        {"180", true, -180, "180", false}, // the edge stays as it is
        {"180", false, 180, "180", true},
        {"180.5", false, -179.5, "179", false},
        {"359.5", true, 0.5, "0", true},
        {"360", true, 0, "0", true}, // the meridian 0 is east, not -0
        {"200", false, -160, "160", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.degrees) + (c.west ? " W" : " E"));
        f.m_LonDegText->ChangeValue(c.degrees);
        f.m_LonMinText->ChangeValue("0");
        f.m_LonSecText->ChangeValue("0");
        (c.west ? f.m_WestRadio : f.m_EastRadio)->SetValue(true);
        f.m_LonEast = !c.west;
        // Calc, as the hemisphere buttons and a focus change queue it.
        wxCommandEvent calc(wxEVT_BUTTON, ID_CALC);
        f.ProcessWindowEvent(calc);
        EXPECT_DOUBLE_EQ(f.m_Longitude, c.longitude);
        if (c.longitude == 0)
        {
            EXPECT_FALSE(std::signbit(f.m_Longitude));
        }
        EXPECT_EQ(f.m_LonDegText->GetValue(), c.shown);
        EXPECT_EQ(f.m_LonEast, c.east);
        EXPECT_EQ(f.m_EastRadio->GetValue(), c.east);
    }
}

TEST_F(SiteEntryTest, ALongitudeBeyond180FromThePreferencesTurnsRoundAndKeepsItsName)
{
    wxFileName::Mkdir(m_config.File("Pelorin"), 0777, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(WriteFile(IniPath(), "[DEFAULT]\nNAME=Far Home\nLAT=-34\nLON=-200.181944\n"
                                     "ALTM=10\n"));
    MainFrame& f = Start();
    EXPECT_NEAR(f.m_Longitude, 159.818056, 1e-9);
    EXPECT_TRUE(f.m_EastRadio->GetValue());
    EXPECT_EQ(f.m_LonDegText->GetValue(), "159");
    EXPECT_EQ(f.m_LonMinText->GetValue(), "49");
    // The place is where the name was given: the name stays.
    EXPECT_EQ(f.m_SiteName, "Far Home");
    EXPECT_TRUE(f.m_SiteIsDefault);
    EXPECT_TRUE(DrawnText("Longitude:").Contains("159" + Degree)) << DrawnText("Longitude:");
}

// ---- Keys the entries take and refuse ----------------------------------------------

TEST_F(SiteEntryTest, AMinusFirstInADegreesEntryPicksTheHemisphere)
{
    // Before, -33.8688 with N selected gave 33 degrees 52' N.
    MainFrame& f = Start();
    f.m_Latitude = 34;
    f.SplitSiteCoordinates();
    f.Recalculate(true);
    ASSERT_TRUE(f.m_NorthRadio->GetValue());

    TypeInto(f.m_LatDegText, "-33.8688");
    EXPECT_EQ(f.m_LatDegText->GetValue(), "33.8688");
    EXPECT_TRUE(f.m_SouthRadio->GetValue());
    EXPECT_FALSE(Refusal()) << Status();
    LeaveEntry();
    EXPECT_NEAR(f.m_Latitude, -33.8688, 1e-12);
    EXPECT_EQ(f.m_LatDegText->GetValue(), "33");
    EXPECT_EQ(f.m_LatMinText->GetValue(), "52");
    EXPECT_EQ(f.m_LatSecText->GetValue(), "7.68");
    EXPECT_TRUE(f.m_SouthRadio->GetValue());

    // S stays S; the longitude's minus picks W.
    TypeInto(f.m_LatDegText, "-10");
    EXPECT_TRUE(f.m_SouthRadio->GetValue());
    TypeInto(f.m_LonDegText, "-20");
    EXPECT_TRUE(f.m_WestRadio->GetValue());
    LeaveEntry();
    EXPECT_NEAR(f.m_Latitude, -(10 + 52 / 60.0 + 7.68 / 3600), 1e-12);
    EXPECT_NEAR(f.m_Longitude, -20, 1e-12);
    // The altitude takes a minus as its sign.
    TypeInto(f.m_AltitudeText, "-12.5");
    EXPECT_EQ(f.m_AltitudeText->GetValue(), "-12.5");
    EXPECT_FALSE(Refusal()) << Status();
}

TEST_F(SiteEntryTest, ARefusedKeySaysWhatTheEntryTakesUntilAKeyIsTaken)
{
    // Before, 95 gave 9 and 50,5 gave 50 without a sign.
    MainFrame& f = Start();
    const wxString latDegrees =
        "Latitude degrees: a number from 0 to 90, up to 6 decimals after \".\"; "
        "\"-\" first selects S";
    const wxString minutes =
        "Latitude minutes: a number from 0 to 60, up to 6 decimals after \".\"";
    const struct
    {
        wxTextCtrl* entry;
        const char* keys;
        const char* kept;
        wxString status;
    } cases[] = {
        {f.m_LatDegText, "95", "9", latDegrees},
        {f.m_LatDegText, "1x", "1", latDegrees},
        {f.m_LatMinText, "50,5", "50", minutes},
        {f.m_LatMinText, "5-", "5", minutes}, // a minus after the start
        {f.m_LonDegText, "12-", "12",
         "Longitude degrees: a number from 0 to 360, up to 6 decimals after \".\"; "
         "\"-\" first selects W"},
        {f.m_LonSecText, "-", "",
         "Longitude seconds: a number from 0 to 60, up to 6 decimals after \".\""},
        {f.m_AltitudeText, "1.1234567", "1.123456",
         "Altitude (m): a number, up to 6 decimals after \".\""},
        {f.m_AltitudeText, "1.5.", "1.5", "Altitude (m): a number, up to 6 decimals after \".\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        TypeInto(c.entry, c.keys);
        EXPECT_EQ(c.entry->GetValue(), c.kept);
        EXPECT_EQ(Status(), c.status);
    }

    // The next key taken clears it; Backspace is taken too.
    TypeInto(f.m_LatDegText, "95");
    EXPECT_EQ(Status(), latDegrees);
    TypeInto(f.m_LatDegText, "8");
    EXPECT_EQ(Status(), "");
    TypeInto(f.m_LatDegText, "1a");
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_BACK);
    Waits::DisplayCaughtUp();
    EXPECT_EQ(f.m_LatDegText->GetValue(), "");
    EXPECT_EQ(Status(), "");
}

// Before, the Tab that took the 9 of "95" also cleared the note, so the
// site moved from 50 to 9 degrees with no sign left.
TEST_F(SiteEntryTest, ARefusalStandsThroughTabTheHemisphereAndTheFocusUntilAnEdit)
{
    MainFrame& f = Start();
    f.m_Latitude = 50;
    f.SplitSiteCoordinates();
    f.Recalculate(true);
    const wxString latDegrees =
        "Latitude degrees: a number from 0 to 90, up to 6 decimals after \".\"; "
        "\"-\" first selects S";
    TypeInto(f.m_LatDegText, "95");
    ASSERT_EQ(f.m_LatDegText->GetValue(), "9");
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_LEFT);
    Waits::DisplayCaughtUp();
    EXPECT_EQ(Status(), latDegrees) << "a cursor key";
    LeaveEntry();
    EXPECT_NEAR(f.m_Latitude, 9, 1e-12) << "the site moved";
    EXPECT_EQ(Status(), latDegrees) << "Tab";

    // The hemisphere button, clicked as the user does.
    const wxRect south = f.m_SouthRadio->GetScreenRect();
    keyboard.MouseMove(south.GetLeft() + south.GetHeight() / 2,
                       south.GetTop() + south.GetHeight() / 2);
    Waits::DisplayCaughtUp();
    keyboard.MouseClick();
    Waits::DisplayCaughtUp();
    EXPECT_TRUE(f.m_SouthRadio->GetValue());
    EXPECT_NEAR(f.m_Latitude, -9, 1e-12);
    EXPECT_EQ(Status(), latDegrees) << "the hemisphere button";

    // A minus first picks the hemisphere and changes no text.
    TypeInto(f.m_LonDegText, "-");
    EXPECT_EQ(Status(), latDegrees) << "a minus that picks W";
    f.m_AltitudeText->SetFocus();
    Waits::Until([&] { return wxWindow::FindFocus() == f.m_AltitudeText; },
                 "the keyboard focus in the altitude entry");
    EXPECT_EQ(Status(), latDegrees) << "the focus moving on";

    TypeInto(f.m_AltitudeText, "7");
    EXPECT_EQ(Status(), "") << "a key that changes an entry's text";
}

TEST_F(SiteEntryTest, TheNewerOfTheTwoEntryMessagesShows)
{
    MainFrame& f = Start();
    // A refusal, then the focus leaves an incomplete entry: that says so.
    TypeInto(f.m_LatDegText, "x");
    EXPECT_TRUE(Status().StartsWith("Latitude degrees: ")) << Status();
    f.m_LatDegText->ChangeValue("");
    LeaveEntry();
    EXPECT_EQ(Status(), "Site entry incomplete: Latitude");
    // A key taken elsewhere leaves that message standing.
    TypeInto(f.m_AltitudeText, "5");
    EXPECT_EQ(Status(), "Site entry incomplete: Latitude");
    // A refusal after it shows in its place.
    TypeInto(f.m_AltitudeText, "z");
    EXPECT_EQ(Status(), "Altitude (m): a number, up to 6 decimals after \".\"");
}

TEST_F(SiteEntryTest, TheMessageNamesTheLocaleDecimalSeparator)
{
    // The window takes the user's locale from the environment.
    ASSERT_TRUE(wxLocale::IsAvailable(wxLANGUAGE_GERMAN))
        << "de_DE.UTF-8 is needed: apt-get install locales, then locale-gen";
    ScopedEnv german("LC_ALL", "de_DE.UTF-8");
    MainFrame& f = Start();
    ASSERT_EQ(wxNumberFormatter::GetDecimalSeparator(), ',');
    TypeInto(f.m_LatMinText, "12.");
    EXPECT_EQ(f.m_LatMinText->GetValue(), "12");
    EXPECT_EQ(Status(), "Latitude minutes: a number from 0 to 60, up to 6 decimals after \",\"");
    TypeInto(f.m_LatMinText, "12,5");
    EXPECT_EQ(f.m_LatMinText->GetValue(), "12,5");
    EXPECT_FALSE(Refusal()) << Status();
}
