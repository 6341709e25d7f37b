// The main window as a whole through its real controls: the pass computed
// from the site and the track settings, the chart redrawn after site changes
// and resizes, the background picture rules and the enable rules of the
// menus and the panel controls.
#include "Common/DateTimeUtils.h"
#include "Pelorin/MainFrame.h"
#include "tests/gui/WindowManager.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <cmath>

using namespace TestSupport;
namespace bpt = boost::posix_time;

namespace
{
// The ISS element set printed as the example of the two-line format in the
// Wikipedia article "Two-line element set" (epoch 2008-09-20 12:25:40.104 UTC).
TLEData IssTle()
{
    TLEData tle;
    tle.name = "ISS (ZARYA)";
    tle.line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    return tle;
}

class WindowLifeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f = new MainFrame;
        f->m_StartMaximised = false;
        f->SetSize(1000, 700);
        f->Show();
        Waits::Shown(*f);
    }
    void TearDown() override
    {
        f->Destroy();
        Waits::Gone(f);
    }

    // What the element-set commands will do: select the ISS and start its
    // track at the epoch (or the given offset from it, in milliseconds).
    void SelectIss(long offsetMs = 0)
    {
        f->m_TLE = IssTle();
        ASSERT_TRUE(f->m_Sat.SetTLE(f->m_TLE));
        f->m_TLELoaded = true;
        f->m_TrackStart = PtimeToWxDateTime(f->m_Sat.GetEpoch(false) + bpt::milliseconds(offsetMs));
    }

    void SetSite(double latitude, double longitude)
    {
        f->m_Latitude = latitude;
        f->m_Longitude = longitude;
        f->SplitSiteCoordinates();
    }

    void FocusMovesTo(wxWindow* control)
    {
        wxChildFocusEvent event(control);
        f->ProcessWindowEvent(event);
        Waits::Queued();
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        f->ProcessWindowEvent(event);
        Waits::Queued();
    }

    // Pixels of the chart close to the colour.
    int CountPixels(const wxColour& colour)
    {
        wxImage image = f->m_PlotPanel->bitmap->ConvertToImage();
        int count = 0;
        const unsigned char* p = image.GetData();
        for (int i = 0, n = image.GetWidth() * image.GetHeight(); i < n; ++i, p += 3)
            if (std::abs(p[0] - colour.Red()) < 30 && std::abs(p[1] - colour.Green()) < 30 &&
                std::abs(p[2] - colour.Blue()) < 30)
                ++count;
        return count;
    }

    bool MenuEnabled(int id)
    {
        bool listed = false;
        const bool enabled = f->MenuCommandEnabled(id, listed);
        EXPECT_TRUE(listed) << id;
        return enabled;
    }

    // The real item's state after the menus' update, which must agree with
    // the rule.
    bool ItemEnabled(int id)
    {
        f->DoMenuUpdates();
        wxMenuItem* item = f->GetMenuBar()->FindItem(id);
        EXPECT_NE(item, nullptr) << id;
        const bool enabled = item && item->IsEnabled();
        bool listed = false;
        EXPECT_EQ(enabled, f->MenuCommandEnabled(id, listed)) << id;
        return enabled;
    }

    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    MainFrame* f = nullptr;
};
} // namespace

// ---- The pass --------------------------------------------------------------------

TEST_F(WindowLifeTest, SiteChangeRecomputesThePassAndRedraws)
{
    // The first show computed the default site, without a satellite.
    EXPECT_FALSE(f->m_PassFailed);
    EXPECT_FALSE(f->m_TrackPresent);
    // A track colour nothing else on the chart has.
    f->m_Colours[7] = wxColour(255, 0, 255);
    f->m_BackgroundType = 0;
    f->RedrawPlot();
    EXPECT_EQ(CountPixels(f->m_Colours[7]), 0);

    SelectIss();
    f->m_LatDegText->ChangeValue("33.5");
    FocusMovesTo(f->m_LonDegText);

    EXPECT_DOUBLE_EQ(f->m_Latitude, -33.5);
    EXPECT_EQ(f->m_LatMinText->GetValue(), "30");
    EXPECT_TRUE(f->m_TrackPresent);
    EXPECT_FALSE(f->m_PassFailed);
    EXPECT_FALSE(f->m_Labels.m_List.empty());
    EXPECT_GT(f->m_Track.maxElevation, 0);
    EXPECT_GT(CountPixels(f->m_Colours[7]), 100) << "the track is drawn";

    // A site where the ISS never rises: a computed pass with nothing in it.
    f->m_LatDegText->ChangeValue("89");
    FocusMovesTo(f->m_LonDegText);
    EXPECT_FALSE(f->m_PassFailed);
    EXPECT_FALSE(f->m_TrackPresent);
    EXPECT_TRUE(f->m_Track.points.empty());
    EXPECT_TRUE(f->m_Labels.m_List.empty());
    EXPECT_TRUE(f->m_ShowTimeLabels);
    EXPECT_FALSE(MenuEnabled(ID_SAVE_LIST));
    EXPECT_EQ(CountPixels(f->m_Colours[7]), 0) << "the empty chart shows no track";

    // Before, such a pass stopped every later recalculation.
    f->m_LatDegText->ChangeValue("34");
    FocusMovesTo(f->m_LonDegText);
    EXPECT_TRUE(f->m_TrackPresent);
    EXPECT_TRUE(MenuEnabled(ID_SAVE_LIST));
}

TEST_F(WindowLifeTest, BelowTheHorizonIsComputedWithTheIndicatorClear)
{
    SelectIss();
    SetSite(-89, 151);
    bool above = true;
    EXPECT_TRUE(f->CalcTrack(f->m_Sat, above));
    EXPECT_FALSE(above);
    EXPECT_TRUE(f->m_Track.points.empty());
    EXPECT_TRUE(f->m_Labels.m_List.empty());

    SetSite(-34, 151);
    EXPECT_TRUE(f->CalcTrack(f->m_Sat, above));
    EXPECT_TRUE(above);
}

TEST_F(WindowLifeTest, AFailedComputationWaitsForConfirmedSettings)
{
    SelectIss();
    f->m_Sat.valid = false;
    bool above = true;
    EXPECT_FALSE(f->CalcTrack(f->m_Sat, above));
    EXPECT_FALSE(above);
    EXPECT_FALSE(f->m_TrackPresent);

    // A start that is no time cannot be propagated: the recalculation marks
    // the pass failed and later site changes leave it alone.
    SelectIss();
    f->m_TrackStart = wxDateTime();
    f->Recalculate(true);
    EXPECT_TRUE(f->m_PassFailed);
    EXPECT_FALSE(f->m_TrackPresent);
    SelectIss();
    f->m_Latitude = -35;
    f->SplitSiteCoordinates();
    f->Recalculate(true);
    EXPECT_FALSE(f->m_TrackPresent);
}

TEST_F(WindowLifeTest, TrackStartCountsWholeSecondsFromTheEpoch)
{
    const struct
    {
        long offsetMs;
        double t0; // minutes of the first propagated sample
        bool movedToEpoch;
    } cases[] = {
        {30900, 0.5, false}, // 30.9 s: the fraction is dropped
        {61000, 1.0, false},
        {-3600000, 0.0, true}, // an hour before the epoch starts at it
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.offsetMs);
        SelectIss(c.offsetMs);
        bool above = false;
        ASSERT_TRUE(f->CalcTrack(f->m_Sat, above));
        ASSERT_FALSE(f->m_Sat.t.empty());
        // The first sample lies on the first whole UTC second at or after the
        // start (and the epoch), the second that its label names.
        EXPECT_NEAR(f->m_Sat.t.front(), c.t0, 1.0 / 60.0);
        const double sampleSeconds =
            (f->m_Sat.elements.epoch - 2440587.5) * 86400.0 + f->m_Sat.t.front() * 60.0;
        EXPECT_NEAR(sampleSeconds, std::round(sampleSeconds), 1e-3);
        const bpt::time_duration fromEpoch =
            WxDateTimeToPtime(f->m_TrackStart) - f->m_Sat.GetEpoch(false);
        // The window's start carries whole seconds.
        if (c.movedToEpoch)
            EXPECT_LT(std::abs(fromEpoch.total_milliseconds()), 1000);
        else
            EXPECT_NEAR(fromEpoch.total_milliseconds(), c.offsetMs, 1000);
    }
}

TEST_F(WindowLifeTest, LabelAzimuthsFollowTheSiteHemisphere)
{
    const struct
    {
        double latitude;
        double low, high; // the range every label lies in
        bool wraps;       // some labels beyond the other range's end
    } cases[] = {{-34, -180, 180, true}, {34, 0, 360, true}, {0, 0, 360, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.latitude);
        SelectIss();
        SetSite(c.latitude, 151);
        bool above = false;
        ASSERT_TRUE(f->CalcTrack(f->m_Sat, above));
        ASSERT_TRUE(above);
        bool beyond = false;
        for (const AzElLabel& label : f->m_Labels.m_List)
        {
            EXPECT_GE(label.m_Az, c.low);
            EXPECT_LE(label.m_Az, c.high);
            beyond = beyond || (c.low < 0 ? label.m_Az < 0 : label.m_Az > 180);
        }
        EXPECT_EQ(beyond, c.wraps);
        // The chart track always holds -180..180.
        for (const AzElPoint& point : f->m_Track.points)
            EXPECT_LE(point.azimuth, 180);
    }
}

// ---- The chart frame -------------------------------------------------------------

TEST_F(WindowLifeTest, ResizeRedrawsAtTheNewSizeWithRescaledFonts)
{
    auto expectChartFollowsPanel = [this]()
    {
        const wxSize panel = f->m_PlotPanel->GetClientSize();
        ASSERT_TRUE(f->m_PlotPanel->bitmap);
        EXPECT_EQ(f->m_PlotPanel->bitmap->GetSize(), panel);
        const int title = std::max(4, int(std::lround((panel.GetHeight() - 1) * 2.5 / 50)));
        EXPECT_EQ(f->m_Fonts[7].GetPixelSize().GetHeight(), title);
    };

    f->SetSize(1200, 860);
    // The panel's paint at the new size asks for the refresh that redraws.
    Waits::Settled(*f);
    Waits::Queued();
    expectChartFollowsPanel();

    // Before, a redraw that came before the panel's refresh kept the old
    // font heights on the new bitmap.
    f->m_PlotPanel->SetSize(f->m_PlotPanel->GetSize() - wxSize(200, 300));
    f->RedrawPlot();
    expectChartFollowsPanel();
}

TEST_F(WindowLifeTest, GradientBackgroundOverTheWholePanel)
{
    f->m_BackgroundType = 3;
    f->m_BackgroundLocation = 0;
    f->m_BackTopColour = wxColour(255, 0, 0);
    f->m_BackBottomColour = wxColour(0, 0, 255);
    f->RedrawPlot();
    const wxImage image = f->m_PlotPanel->bitmap->ConvertToImage();
    const int h = image.GetHeight();
    EXPECT_GT(image.GetRed(1, 1), 200);
    EXPECT_LT(image.GetBlue(1, 1), 60);
    EXPECT_GT(image.GetBlue(1, h - 2), 200);
    EXPECT_LT(image.GetRed(1, h - 2), 60);
}

TEST_F(WindowLifeTest, BackgroundImageLoadRules)
{
    TempDir dir;
    wxImage picture(8, 8);
    picture.SetRGB(wxRect(0, 0, 8, 8), 10, 200, 30);
    ASSERT_TRUE(picture.SaveFile(dir.File("sky.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(picture.SaveFile(dir.File("sky.jpeg"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(WriteFile(dir.File("broken.png"), "not a picture at all"));
    ASSERT_TRUE(WriteFile(dir.File("notes.txt"), "text"));

    const struct
    {
        wxString path;
        bool loads;
        const char* message; // the one error logged, with the path after it
    } cases[] = {
        {"", false, nullptr},
        {dir.File("sky.png"), true, nullptr},
        {dir.File("missing.png"), false, "Error - File not found:\n"},
        {dir.File("sky.jpeg"), false, "Unsupported image file\n"},
        {dir.File("notes.txt"), false, "Unsupported image file\n"},
        // Before, a file that did not decode left an invalid bitmap that
        // asserted on every redraw, and the toolkit's own messages.
        {dir.File("broken.png"), false, "Unsupported image file\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.utf8_string());
        LogCapture log;
        f->m_BackFilename = c.path;
        f->LoadBackBitmap();
        EXPECT_EQ(f->m_BackBitmap != nullptr, c.loads);
        if (f->m_BackBitmap)
        {
            EXPECT_TRUE(f->m_BackBitmap->IsOk());
        }
        if (c.message)
        {
            ASSERT_EQ(log.Entries().size(), 1u) << log.Dump();
            EXPECT_EQ(log.Entries()[0].level, wxLOG_Error);
            EXPECT_TRUE(log.Entries()[0].text.StartsWith(wxString(c.message) + c.path))
                << log.Dump();
        }
        else
        {
            EXPECT_TRUE(log.Entries().empty()) << log.Dump();
        }
        f->m_BackgroundType = 2;
        f->m_BackgroundLocation = 0;
        f->RedrawPlot();
    }
    f->m_BackFilename = dir.File("sky.png");
    f->LoadBackBitmap();
    f->RedrawPlot();
    EXPECT_GT(CountPixels(wxColour(10, 200, 30)), 1000) << "the picture fills the panel";
}

// ---- Enable rules ------------------------------------------------------------------

TEST_F(WindowLifeTest, MenuItemsFollowTheState)
{
    f->DoMenuUpdates();
    // Right after start the site is the default site.
    EXPECT_FALSE(f->m_ToolsMenu->IsEnabled(ID_SET_DEFAULT_SITE));
    EXPECT_TRUE(f->m_ViewMenu->IsEnabled(ID_SAVE_PREFERENCES));
    EXPECT_TRUE(f->m_ViewMenu->IsEnabled(ID_LOAD_PREFERENCES));
    f->m_LatDegText->ChangeValue("12");
    FocusMovesTo(f->m_LonDegText);
    f->DoMenuUpdates();
    EXPECT_TRUE(f->m_ToolsMenu->IsEnabled(ID_SET_DEFAULT_SITE));

    // Before, only the rule was checked, never the items in the menus.
    for (int id : {ID_LOAD_TLE, ID_LOAD_HORIZON, ID_DOWNLOAD_TLE, ID_SORT_TLE})
        EXPECT_TRUE(ItemEnabled(id)) << id;
    for (int id : {ID_SAVE_TLE, ID_CLEAR_TLE, ID_TRACK_SETTINGS, ID_SAVE_IMAGE, ID_SAVE_LIST})
        EXPECT_FALSE(ItemEnabled(id)) << id;
    bool listed = true;
    f->MenuCommandEnabled(ID_DEFAULT_FONTS, listed);
    EXPECT_FALSE(listed);

    f->m_UseHorizonFile = true;
    EXPECT_TRUE(ItemEnabled(ID_SAVE_IMAGE)) << "a horizon profile in use and shown";
    f->m_ShowHorizon = false;
    EXPECT_FALSE(ItemEnabled(ID_SAVE_IMAGE));

    SelectIss();
    f->Recalculate(true);
    for (int id : {ID_SAVE_TLE, ID_CLEAR_TLE, ID_TRACK_SETTINGS, ID_SAVE_IMAGE, ID_SAVE_LIST})
        EXPECT_TRUE(ItemEnabled(id)) << id;
}

TEST_F(WindowLifeTest, AnIncompleteSiteEntryIsNamedAndBlocksTheSaves)
{
    // Before, with the latitude degrees empty an altitude typed as 250 was
    // ignored in silence and a saved list gave the old altitude.
    SelectIss();
    f->Recalculate(true);
    ASSERT_TRUE(ItemEnabled(ID_SAVE_LIST));
    const double altitude = f->m_AltitudeM;
    f->m_LatDegText->ChangeValue("");
    f->m_AltitudeText->ChangeValue("250");
    EXPECT_EQ(f->IncompleteSiteEntry(), "Latitude");
    {
        LogCapture log;
        FocusMovesTo(f->m_LonDegText);
        const std::vector<LogEntry> status = log.AtLevel(wxLOG_Status);
        ASSERT_FALSE(status.empty()) << log.Dump();
        EXPECT_EQ(status.back().text, "Site entry incomplete: Latitude");
    }
    EXPECT_EQ(f->m_AltitudeM, altitude) << "the transfer stops at the empty entry";
    EXPECT_FALSE(ItemEnabled(ID_SAVE_LIST));
    EXPECT_FALSE(ItemEnabled(ID_SAVE_IMAGE));

    f->m_LatDegText->ChangeValue("34");
    f->m_AltitudeText->ChangeValue("abc");
    EXPECT_EQ(f->IncompleteSiteEntry(), "Altitude");
    f->m_AltitudeText->ChangeValue("250");
    f->m_LonSecText->ChangeValue("61");
    EXPECT_EQ(f->IncompleteSiteEntry(), "Longitude") << "out of range";
    f->m_LonSecText->ChangeValue("0");
    EXPECT_EQ(f->IncompleteSiteEntry(), "");
    {
        LogCapture log;
        FocusMovesTo(f->m_LatDegText);
        EXPECT_FALSE(log.Contains(wxLOG_Status, "Site entry incomplete")) << log.Dump();
    }
    EXPECT_EQ(f->m_AltitudeM, 250.0);
    EXPECT_TRUE(ItemEnabled(ID_SAVE_LIST));
    EXPECT_TRUE(ItemEnabled(ID_SAVE_IMAGE));
}

TEST_F(WindowLifeTest, PanelControlsFollowTheState)
{
    auto update = [this]() { f->UpdateWindowUI(wxUPDATE_UI_RECURSE); };
    update();
    EXPECT_FALSE(f->m_ShowTimeLabelsCheck->IsEnabled());
    EXPECT_FALSE(f->m_ShowHorizonCheck->IsEnabled());
    EXPECT_FALSE(f->m_ShowHorizonLabelsCheck->IsEnabled());
    EXPECT_FALSE(f->m_ShowAntennaLimitsCheck->IsEnabled());
    EXPECT_TRUE(f->m_ZenithAzElRadio->IsEnabled());

    SelectIss();
    f->Recalculate(true);
    f->m_Horizon.AddPoint({10, 5, ""});
    f->m_ShowXYLimits = true;
    update();
    EXPECT_TRUE(f->m_ShowTimeLabelsCheck->IsEnabled());
    EXPECT_TRUE(f->m_ShowHorizonCheck->IsEnabled());
    EXPECT_TRUE(f->m_ShowHorizonLabelsCheck->IsEnabled());
    EXPECT_TRUE(f->m_ShowAntennaLimitsCheck->IsEnabled());
}

// ---- Maximised and back ------------------------------------------------------------

namespace
{
// A window made as the program makes it, shown under the window manager.
class MaximiseTest : public ::testing::Test
{
protected:
    MainFrame* Start(const std::string& ini)
    {
        if (!ini.empty())
        {
            EXPECT_TRUE(wxMkdir(m_config.Path() + "/Pelorin"));
            EXPECT_TRUE(WriteFile(m_config.File("Pelorin/Pelorin.ini"), ini));
        }
        f = new MainFrame;
        f->Show();
        Settle();
        return f;
    }
    void TearDown() override
    {
        if (f)
            f->Destroy();
        Waits::Gone(f);
    }
    // Waits for the window manager to answer a change of state, and the
    // window's own answer to it.
    void Settle()
    {
        Waits::Settled(*f);
        Waits::Queued();
    }
    void Restore()
    {
        f->Maximize(false);
        Settle();
    }

    ScopedWindowManager m_wm;
    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    MainFrame* f = nullptr;
};
} // namespace

// The chart's title height for the window's present chart panel.
int TitleHeight(MainFrame& f)
{
    return f.m_Fonts[7].GetPixelSize().GetHeight();
}

// A fresh start is maximised; leaving that state gave back the layout size
// (the smallest the window can be, chart texts scaled down to match). It
// gives the size the window starts with.
TEST_F(MaximiseTest, WithoutAStoredSizeTheWindowComesBackToItsStartSize)
{
    Start("");
    ASSERT_TRUE(f->IsMaximized()) << "the window manager did not maximise the window";
    const int maximisedTitle = TitleHeight(*f);
    Restore();
    ASSERT_FALSE(f->IsMaximized());
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxSize start(area.GetWidth() * 9 / 10, area.GetHeight() * 9 / 10);
    EXPECT_EQ(f->GetSize(), start)
        << "the layout size is " << f->GetMinSize().x << "x" << f->GetMinSize().y;
    EXPECT_EQ(f->m_PlotPanel->bitmap->GetSize(), f->m_PlotPanel->GetClientSize());
    EXPECT_GE(TitleHeight(*f), maximisedTitle * 8 / 10) << "maximised " << maximisedTitle;
    // Closed now, the start size is the one stored.
    MainFrame* closing = f;
    f->Close(true);
    f = nullptr;
    Waits::Gone(closing);
    wxFileConfig ini(wxEmptyString, wxEmptyString, m_config.File("Pelorin/Pelorin.ini"),
                     wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(ini.ReadLong("INIT/LAST_X", -1), start.GetWidth());
    EXPECT_EQ(ini.ReadLong("INIT/LAST_Y", -1), start.GetHeight());
    EXPECT_FALSE(ini.ReadBool("INIT/MAX", true));
}

// With a stored size the window comes back to it; resized and maximised
// again, it comes back to the new size. Neither is the start size, so that
// a window given the start size on leaving the maximised state fails here.
// (A window shown at its stored size is given it back by the window manager
// itself: the first leave then has nothing to mend, and only the case
// without a stored size above sees the mend at work.)
TEST_F(MaximiseTest, TheWindowComesBackToItsLastNormalSize)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxSize start(area.GetWidth() * 9 / 10, area.GetHeight() * 9 / 10);
    const wxSize stored(1300, 900), resized(1250, 850);
    ASSERT_NE(stored, start);
    ASSERT_NE(resized, start);
    Start("[INIT]\nLAST_X=1300\nLAST_Y=900\nMAX=1\n");
    ASSERT_TRUE(f->IsMaximized()) << "the window manager did not maximise the window";
    Restore();
    ASSERT_FALSE(f->IsMaximized());
    EXPECT_EQ(f->GetSize(), stored);
    f->SetSize(resized);
    Settle();
    ASSERT_EQ(f->GetSize(), resized);
    f->Maximize(true);
    Settle();
    ASSERT_TRUE(f->IsMaximized());
    EXPECT_NE(f->GetSize(), resized) << "maximised";
    Restore();
    ASSERT_FALSE(f->IsMaximized());
    EXPECT_EQ(f->GetSize(), resized);
}
