// The note that says why a site entry refused a key, read whole in the
// status bar of a window as wide as a 1024 x 768 screen and wider: while it
// stands it takes the room of the satellite's, the file's and the chart
// size's fields, which come back with the next key that is taken.
#include "Pelorin/MainFrame.h"
#include "tests/gui/EntryKeys.h"
#include "tests/gui/StatusLog.h"
#include "tests/gui/WindowManager.h"
#include "tests/support/StationScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>

using namespace TestSupport;

namespace
{

class StatusNoteTest : public WithWindowManager<::testing::TestWithParam<int>>
{
protected:
    void SetUp() override { m_previousLog = wxLog::SetActiveTarget(new StatusLog); }
    void TearDown() override
    {
        if (m_frame)
        {
            m_frame->Destroy();
            Waits::Gone(m_frame);
        }
        delete wxLog::SetActiveTarget(m_previousLog);
    }

    // The window's inside as wide as the screen (as maximised there), a
    // satellite loaded from a file, so that every field of the status bar
    // has its text.
    MainFrame& Start(int width)
    {
        m_frame = new MainFrame;
        m_frame->m_StartMaximised = false;
        StationScene::LoadIss(*m_frame);
        m_frame->m_TLEFileName = "/srv/station/stations-2008.tle";
        m_frame->SetClientSize(width, 700);
        m_frame->Show();
        wxTheApp->SetTopWindow(m_frame);
        Waits::Shown(*m_frame);
        Waits::Until([this] { return !m_frame->m_StatusBar->GetStatusText(1).empty(); },
                     "the status bar to name the satellite");
        // Raised and given the keyboard by the window manager.
        m_frame->Raise();
        Waits::Until([this] { return m_frame->IsActive(); },
                     "the window manager to give the window the keyboard");
        return *m_frame;
    }

    // The bar painted as it stands now: its fields' ellipses are set by the
    // painting.
    void Paint()
    {
        wxStatusBar& bar = *m_frame->m_StatusBar;
        bar.Refresh();
        Waits::Drawn(bar);
    }

    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    MainFrame* m_frame = nullptr;
    wxLog* m_previousLog = nullptr;
};

INSTANTIATE_TEST_SUITE_P(ScreenWidths, StatusNoteTest, ::testing::Values(1024, 1366),
                         [](const ::testing::TestParamInfo<int>& p)
                         { return std::to_string(p.param); });

TEST_P(StatusNoteTest, ARefusedKeyInLatitudeDegreesShowsTheWholeNote)
{
    // Before, at 1024 x 768 the message field (the bar less 150, 200 and
    // about 130 pixels) showed the note cut: "...'-' first sele...".
    MainFrame& f = Start(GetParam());
    wxStatusBar& bar = *f.m_StatusBar;
    ASSERT_EQ(bar.GetClientSize().GetWidth(), GetParam());
    const wxString note = "Latitude degrees: a number from 0 to 90, up to 6 decimals after \".\"; "
                          "\"-\" first selects S";

    TypeInto(f.m_LatDegText, "3x");
    EXPECT_EQ(f.m_LatDegText->GetValue(), "3");
    ASSERT_EQ(bar.GetStatusText(0), note);
    Paint();
    wxRect message;
    ASSERT_TRUE(bar.GetFieldRect(0, message));
    const int textWidth = bar.GetTextExtent(note).GetWidth();
    // The text and its margins in the field, and the bar's painting (which
    // keeps clear of the size grip) cut nothing.
    EXPECT_GE(message.GetWidth(), textWidth + 2 * 2)
        << "a field of " << message.GetWidth() << " pixels for a note of " << textWidth;
    EXPECT_FALSE(bar.GetField(0).IsEllipsized()) << "the bar drew the note cut";
    for (int field = 1; field < 4; ++field)
        EXPECT_EQ(bar.GetStatusWidth(field), 0) << field;

    // A Tab leaves the note standing, and it keeps its room.
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_TAB);
    Waits::DisplayCaughtUp();
    EXPECT_EQ(bar.GetStatusText(0), note);
    EXPECT_EQ(bar.GetStatusWidth(1), 0);

    // The next key taken ends the note: the satellite, its file and the
    // chart size come back with their own room.
    TypeInto(f.m_LatDegText, "4");
    EXPECT_EQ(bar.GetStatusText(0), "");
    Paint();
    EXPECT_EQ(bar.GetStatusWidth(1), 150);
    EXPECT_EQ(bar.GetStatusWidth(2), 200);
    EXPECT_GT(bar.GetStatusWidth(3), 80);
    EXPECT_EQ(bar.GetStatusText(1), "ISS (ZARYA)");
    EXPECT_EQ(bar.GetStatusText(2), "stations-2008.tle");
    EXPECT_FALSE(bar.GetField(1).IsEllipsized());
}

TEST_P(StatusNoteTest, AnotherMessageGivesTheOtherFieldsTheirRoomBack)
{
    // A newer message in the field (an incomplete entry) replaces the note:
    // it takes no more than the message field's own room.
    MainFrame& f = Start(GetParam());
    wxStatusBar& bar = *f.m_StatusBar;
    TypeInto(f.m_LatDegText, "9x");
    ASSERT_EQ(bar.GetStatusWidth(1), 0);
    // The entry emptied and left.
    f.m_LatDegText->ChangeValue("");
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_TAB);
    Waits::Until([&] { return bar.GetStatusText(0).StartsWith("Site entry incomplete"); },
                 "the status field to say the site entry is incomplete");
    ASSERT_TRUE(bar.GetStatusText(0).StartsWith("Site entry incomplete")) << bar.GetStatusText(0);
    EXPECT_EQ(bar.GetStatusWidth(1), 150);
    EXPECT_EQ(bar.GetStatusWidth(2), 200);
}

} // namespace
