// The main window through its real controls: defaults without preferences,
// the site entries and their queued recalculation, the view radio buttons,
// fonts and colours, and the menus item by item.
#include "Common/Colours.h"
#include "Pelorin/MainFrame.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

using namespace TestSupport;

namespace
{
// Drives a real, shown MainFrame with the events the toolkit would send and reads the result from
// its controls and members. The helpers put a focus, radio or menu event into the window and then
// let queued work run, so an expectation right after one sees the settled state. Recalculation is
// observed through m_calcs, which counts the ID_CALC button events reaching the frame.
// XDG_CONFIG_HOME points at a fresh temporary folder before the window is built, so no saved
// preferences are found. The last case does without the fixture because it changes the locale
// variables before constructing its own frame.
class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new MainFrame;
        m_frame->Show();
        Waits::Shown(*m_frame);
        // Bound after construction, so this handler is tried before those the frame set up for
        // itself and counts the event whether or not they pass it on.
        m_frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            if (e.GetId() == ID_CALC)
                ++m_calcs;
            // Without Skip the event would stop here: the count would rise but the frame's own
            // recalculation would not run.
            e.Skip();
        });
    }
    void TearDown() override
    {
        // Destroy only schedules the deletion of a top-level window, so the wait keeps it from
        // living on into the next case.
        m_frame->Destroy();
        Waits::Gone(m_frame);
    }

    // Moves the focus as the toolkit reports it, to the given control.
    void FocusMovesTo(wxWindow* control)
    {
        // The event goes straight to the frame, so no real keyboard focus is needed. What it sets
        // off is queued, hence the wait before anything is read.
        wxChildFocusEvent event(control);
        m_frame->ProcessWindowEvent(event);
        Waits::Queued();
    }

    // The event a click on a radio button sends.
    void Click(wxRadioButton* radio)
    {
        // SetValue sends no event of its own, so the state is set first and the event sent by
        // hand; a handler that reads the button then finds it selected.
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        event.SetInt(1);
        // Processed at the radio button, the command event climbs to the frame as a real click's
        // would.
        radio->ProcessWindowEvent(event);
        Waits::Queued();
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
        Waits::Queued();
    }

    // Must stay above m_xdg, whose initialiser reads its path. Both exist before SetUp creates the
    // frame.
    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    MainFrame* m_frame = nullptr;
    int m_calcs = 0;
};

// Compares the packed red, green and blue, so alpha plays no part. The channels are cast to int
// because they are bytes, which a stream would print as characters.
void ExpectColour(const wxColour& actual, const wxColour& expected)
{
    EXPECT_EQ(actual.GetRGB(), expected.GetRGB())
        << "Actual (" << int(actual.Red()) << "," << int(actual.Green()) << ","
        << int(actual.Blue()) << ")";
}
} // namespace

TEST_F(MainFrameTest, StartsAtTheDefaultsWithoutPreferences)
{
    MainFrame& f = *m_frame;
    EXPECT_EQ(f.m_LatDegText->GetValue(), "34");
    EXPECT_EQ(f.m_LatMinText->GetValue(), "0");
    EXPECT_EQ(f.m_LatSecText->GetValue(), "0");
    EXPECT_TRUE(f.m_SouthRadio->GetValue());
    EXPECT_EQ(f.m_LonDegText->GetValue(), "151");
    EXPECT_EQ(f.m_LonMinText->GetValue(), "0");
    EXPECT_EQ(f.m_LonSecText->GetValue(), "0");
    EXPECT_TRUE(f.m_EastRadio->GetValue());
    EXPECT_EQ(f.m_AltitudeText->GetValue(), "0");
    // The entries hold magnitudes and the radio buttons the sign: 34 with South selected is -34.0,
    // 151 with East is 151.0.
    EXPECT_DOUBLE_EQ(f.m_Latitude, -34.0);
    EXPECT_DOUBLE_EQ(f.m_Longitude, 151.0);
    EXPECT_TRUE(f.m_SiteName.empty());
    EXPECT_EQ(f.m_StationBox->GetStaticBox()->GetLabelText(), "Earth Station Coordinates:");
    EXPECT_TRUE(f.m_SiteIsDefault);

    EXPECT_TRUE(f.m_HorizonPlotRadio->GetValue());
    EXPECT_TRUE(f.m_ViewMenu->IsChecked(ID_STANDARD_PLOT));
    EXPECT_DOUBLE_EQ(f.m_AzLeft, -180);
    EXPECT_DOUBLE_EQ(f.m_AzRight, 180);
    EXPECT_DOUBLE_EQ(f.m_ElLower, 0);
    EXPECT_DOUBLE_EQ(f.m_ElUpper, 90);
    EXPECT_EQ(f.m_TrackHours, 24);
    EXPECT_EQ(f.m_TrackMinutes, 0);
    EXPECT_EQ(f.m_LabelStepMinutes, 1);
    EXPECT_EQ(f.m_LabelStepSeconds, 0);
    EXPECT_EQ(f.m_TrackLineWidth, 2);
    EXPECT_EQ(f.m_BackgroundType, 1);
    EXPECT_EQ(f.m_BackgroundLocation, 1);
    EXPECT_TRUE(f.m_StartMaximised);
    EXPECT_EQ(f.m_Title, "SATELLITE ORBIT VISIBLE FROM EARTH STATION");
    EXPECT_EQ(f.m_VersionText, "Pelorin version 1.5");
    EXPECT_FALSE(f.m_TLELoaded);
    EXPECT_FALSE(f.m_TrackPresent);

    EXPECT_TRUE(f.m_ShowHorizonCheck->GetValue());
    EXPECT_TRUE(f.m_ShowAntennaLimitsCheck->GetValue());
    EXPECT_TRUE(f.m_ShowTimeLabelsCheck->GetValue());
    EXPECT_FALSE(f.m_ShowHorizonLabelsCheck->GetValue());

    EXPECT_EQ(f.m_StatusBar->GetFieldsCount(), 4);
    EXPECT_EQ(f.m_StatusBar->GetId(), ID_STATUS_BAR);
    EXPECT_GE(f.GetMinSize().GetWidth(), 750);
    EXPECT_GE(f.GetMinSize().GetHeight(), 550);
    // Narrow enough for the window to fit a 1024 x 768 screen.
    EXPECT_GE(f.m_PlotPanel->GetMinSize().GetWidth(), 400);
    EXPECT_LE(f.m_PlotPanel->GetMinSize().GetWidth(), 520);
    EXPECT_GE(f.m_PlotPanel->GetMinSize().GetHeight(), 324);
}

TEST_F(MainFrameTest, TheChartSizeFieldHoldsFourDigitSizesBesideTheSizeGrip)
{
    // Before: the grip of a window that is not maximised took the end of the
    // field, and a chart 1000 pixels or more tall showed "(1423,1...".
    MainFrame& f = *m_frame;
    // The defaults have m_StartMaximised true, so this makes sure the window shown here is in the
    // state where a grip can cover the end of the field.
    ASSERT_FALSE(f.IsMaximized());
    wxRect field;
    ASSERT_TRUE(f.m_StatusBar->GetFieldRect(3, field));
    // The grip is taken to be as wide as the bar is high, and to need nothing when the bar lacks
    // the style. A field 120 pixels wide in a bar 22 high would leave 98 for the text.
    const int grip = f.m_StatusBar->HasFlag(wxSTB_SIZEGRIP) ? f.m_StatusBar->GetSize().GetHeight() : 0;
    EXPECT_GE(field.GetWidth() - grip, f.m_StatusBar->GetTextExtent("(8888,8888)").GetWidth());
}

TEST_F(MainFrameTest, DefaultColoursLeaveTheNorthMarksAlone)
{
    MainFrame& f = *m_frame;
    ExpectColour(f.m_Colours[8], ColourRed);
    // None of the defaults expected below is ColourBlue, so a colour the command fails to restore
    // shows up.
    for (wxColour& c : f.m_Colours)
        c = ColourBlue;
    f.m_BackTopColour = ColourBlue;
    f.m_BackBottomColour = ColourBlue;

    Command(ID_DEFAULT_COLOURS);

    const wxColour expected[8] = {ColourDarkBrown, ColourDarkGreen, ColourBlack, ColourBlack,
                                  ColourWhite,     ColourSkyBlue,   ColourGrey,  ColourRed};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        ExpectColour(f.m_Colours[i], expected[i]);
    }
    // Colour 8 was red at the start. Still being blue here shows that the command skipped it
    // rather than gave it its starting value.
    ExpectColour(f.m_Colours[8], ColourBlue);
    ExpectColour(f.m_BackTopColour, ColourWhite);
    ExpectColour(f.m_BackBottomColour, ColourWhite);
}

TEST_F(MainFrameTest, DefaultFontsRestoreFacesWeightsAndFactors)
{
    MainFrame& f = *m_frame;
    // Family, style and factors are all moved off their defaults first; a font the command missed
    // would fail on its face or its italic style, a factor on the 9.
    for (wxFont& font : f.m_Fonts)
        font = wxFont(wxFontInfo(10).Family(wxFONTFAMILY_ROMAN).Italic());
    for (double& factor : f.m_FontFactors)
        factor = 9;
    const wxColour before = f.m_Colours[4];

    Command(ID_DEFAULT_FONTS);

    const double factors[8] = {0.6, 0.6, 0.8, 1.2, 1.0, 2.0, 1.23, 2.5};
    const bool bold[12] = {true, true, false, false, false, true,
                           false, true, true, false, true, true};
    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        // There are twelve fonts but only eight factors to compare; fonts 8 to 11 have their scale
        // checked in the next loop.
        if (i < 8)
        {
            EXPECT_DOUBLE_EQ(f.m_FontFactors[i], factors[i]);
        }
        EXPECT_EQ(f.m_Fonts[i].GetFaceName(), "Arial");
        EXPECT_EQ(f.m_Fonts[i].GetWeight(), bold[i] ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        EXPECT_EQ(f.m_Fonts[i].GetStyle(), wxFONTSTYLE_NORMAL);
    }
    // Every font is scaled to the chart: its pixel height follows the
    // chart's height by its factor; fonts 8 to 11 by multiples of the
    // factors of fonts 2, 3, 1 and 0.
    const double scaled[12] = {0.6, 0.6, 0.8, 1.2, 1.0, 2.0, 1.23, 2.5,
                               0.8 * 1.2, 1.2 * 0.8, 0.6 * 0.83, 0.6 * 0.83};
    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        // A copy, so that scaling it leaves the font under test alone. Comparing pixel heights
        // with what ScaleFont gives on the same panel keeps the check independent of the chart's
        // size; font 10, for example, is scaled by 0.6 * 0.83 = 0.498.
        wxFont expected = f.m_Fonts[i];
        f.m_PlotPanel->ScaleFont(expected, scaled[i]);
        EXPECT_EQ(f.m_Fonts[i].GetPixelSize().GetHeight(), expected.GetPixelSize().GetHeight());
    }
    // The loop above would also pass if ScaleFont ignored its factor; 2.5 against 1.23 has to give
    // a visibly taller font.
    EXPECT_GT(f.m_Fonts[7].GetPixelSize().GetHeight(), f.m_Fonts[6].GetPixelSize().GetHeight());
    // Fonts 9 to 11 follow fonts 3, 1 and 0, scaled by their own factors.
    for (auto [derived, base] : {std::pair{9, 3}, std::pair{10, 1}, std::pair{11, 0}})
    {
        EXPECT_EQ(f.m_Fonts[derived].GetFaceName(), f.m_Fonts[base].GetFaceName());
        EXPECT_EQ(f.m_Fonts[derived].GetWeight(), f.m_Fonts[base].GetWeight());
    }
    // Restoring the fonts must not touch the colours.
    ExpectColour(f.m_Colours[4], before);
}

TEST_F(MainFrameTest, SplitsTheDecimalSiteIntoTheEntries)
{
    struct Case
    {
        double latitude, longitude;
        const char* latDeg;
        const char* latMin;
        const char* latSec;
        bool north;
        const char* lonDeg;
        const char* lonMin;
        const char* lonSec;
        bool east;
    };
    // In the first row 0.8688 degrees is 52.128 minutes, and 0.128 minutes is 7.68 seconds. In the
    // second, 10.9999999 leaves 59.99964 seconds, which rounds up and carries through the minutes
    // to 11 degrees; its longitude of -0.5 has 0 degrees, so only the West button keeps the sign.
    // Zero counts as north and east.
    const Case cases[] = {
        {-33.8688, 151.2093, "33", "52", "7.68", false, "151", "12", "33.48", true},
        // The seconds come to 60.000 and carry twice.
        {10.9999999, -0.5, "11", "0", "0", true, "0", "30", "0", false},
        {0, 0, "0", "0", "0", true, "0", "0", "0", true},
    };
    MainFrame& f = *m_frame;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.latitude);
        f.m_Latitude = c.latitude;
        f.m_Longitude = c.longitude;
        // Goes from the decimal members to the entries and radio buttons, the reverse of a
        // recalculation.
        f.SplitSiteCoordinates();
        EXPECT_EQ(f.m_LatDegText->GetValue(), c.latDeg);
        EXPECT_EQ(f.m_LatMinText->GetValue(), c.latMin);
        EXPECT_EQ(f.m_LatSecText->GetValue(), c.latSec);
        EXPECT_EQ(f.m_NorthRadio->GetValue(), c.north);
        EXPECT_EQ(f.m_SouthRadio->GetValue(), !c.north);
        EXPECT_EQ(f.m_LonDegText->GetValue(), c.lonDeg);
        EXPECT_EQ(f.m_LonMinText->GetValue(), c.lonMin);
        EXPECT_EQ(f.m_LonSecText->GetValue(), c.lonSec);
        EXPECT_EQ(f.m_EastRadio->GetValue(), c.east);
        EXPECT_EQ(f.m_WestRadio->GetValue(), !c.east);
    }
}

TEST_F(MainFrameTest, StationTitleShowsTheFirst22CharactersOfTheSiteName)
{
    MainFrame& f = *m_frame;
    f.m_SiteName = "Parkes Radio Observatory Dish"; // 29 characters
    f.m_SiteName += "X";
    // The name is now 30 characters long. "Parkes Radio " takes 13 of the 22 shown, which leaves
    // nine for "Observato".
    f.UpdateSiteLabel();
    EXPECT_EQ(f.m_StationBox->GetStaticBox()->GetLabelText(),
              "Earth Station Coordinates: (Parkes Radio Observato)");
    // An ampersand in a label marks a mnemonic, and GetLabelText strips such marks. It reads back
    // whole only if UpdateSiteLabel escaped it.
    f.m_SiteName = "R&D site";
    f.UpdateSiteLabel();
    EXPECT_EQ(f.m_StationBox->GetStaticBox()->GetLabelText(),
              "Earth Station Coordinates: (R&D site)");
    f.m_SiteName.clear();
    f.UpdateSiteLabel();
    EXPECT_EQ(f.m_StationBox->GetStaticBox()->GetLabelText(), "Earth Station Coordinates:");
}

TEST_F(MainFrameTest, OnlyAChangedEntryQueuesARecalculation)
{
    MainFrame& f = *m_frame;
    // Passing through entries that nobody edited must not queue anything.
    FocusMovesTo(f.m_LatMinText);
    FocusMovesTo(f.m_AltitudeText);
    EXPECT_EQ(m_calcs, 0);

    // ChangeValue sends no text event, unlike SetValue, so the edit can be noticed only when the
    // focus moves on.
    f.m_AltitudeText->ChangeValue("250");
    FocusMovesTo(f.m_LonDegText);
    EXPECT_EQ(m_calcs, 1);
    // The entry is in metres and the member in kilometres: 250 becomes 0.25.
    EXPECT_DOUBLE_EQ(f.m_AltitudeKm, 0.25);
    // The altitude alone ends the default-site mark; the site stays.
    EXPECT_FALSE(f.m_SiteIsDefault);
    EXPECT_DOUBLE_EQ(f.m_Latitude, -34.0);

    // The edit was used up by the first recalculation, so a further move adds none.
    FocusMovesTo(f.m_LonMinText);
    EXPECT_EQ(m_calcs, 1);
}

TEST_F(MainFrameTest, RecalculationNormalisesAFractionalDegreeEntry)
{
    MainFrame& f = *m_frame;
    f.m_SiteName = "Home";
    f.m_LatDegText->ChangeValue("33.5");
    f.m_LatMinText->ChangeValue("12");
    FocusMovesTo(f.m_LatSecText);
    EXPECT_EQ(m_calcs, 1);
    // The fraction of the degrees takes the place of the minutes entry: the result is 33.5, not
    // 33.5 + 12/60 = 33.7. South is still selected, so it is negative, and the entries are
    // refilled as 33, 30 and 0.
    EXPECT_DOUBLE_EQ(f.m_Latitude, -33.5);
    EXPECT_EQ(f.m_LatDegText->GetValue(), "33");
    EXPECT_EQ(f.m_LatMinText->GetValue(), "30");
    EXPECT_EQ(f.m_LatSecText->GetValue(), "0");
    // The site moved: its name goes.
    EXPECT_TRUE(f.m_SiteName.empty());
}

TEST_F(MainFrameTest, ALatitudeBeyondThePoleKeepsThePreviousSite)
{
    // Before: 90 degrees 30 minutes passed every field's range and became
    // latitude 90.5.
    MainFrame& f = *m_frame;
    // SetValue sends no event, so the member behind the radio button is set by hand; the one
    // recalculation counted below is then the focus move's.
    f.m_NorthRadio->SetValue(true);
    f.m_LatNorth = true;
    f.m_LatDegText->ChangeValue("90");
    f.m_LatMinText->ChangeValue("30");
    LogCapture log;
    FocusMovesTo(f.m_LatSecText);
    EXPECT_EQ(m_calcs, 1);
    // The recalculation ran but refused the result: the site keeps its values, and the entries and
    // the hemisphere are refilled from it.
    EXPECT_DOUBLE_EQ(f.m_Latitude, -34.0);
    EXPECT_DOUBLE_EQ(f.m_Longitude, 151.0);
    EXPECT_EQ(f.m_LatDegText->GetValue(), "34");
    EXPECT_EQ(f.m_LatMinText->GetValue(), "0");
    EXPECT_TRUE(f.m_SouthRadio->GetValue());
    EXPECT_TRUE(log.Contains(wxLOG_Message, "beyond the pole")) << log.Dump();
    // The refilled entries match the site: the next focus move is quiet.
    FocusMovesTo(f.m_LonDegText);
    EXPECT_EQ(m_calcs, 1);
}

TEST_F(MainFrameTest, ViewRadioButtonsSetTheViewAndTheAxisScale)
{
    MainFrame& f = *m_frame;
    // Values off the default scale, so that a reset to -180 and 90 can be told from a scale left
    // alone.
    f.m_AzLeft = -90;
    f.m_ElUpper = 45;
    Click(f.m_HorizonPlotRadio); // already the horizon chart: scale kept
    EXPECT_DOUBLE_EQ(f.m_AzLeft, -90);
    EXPECT_EQ(m_calcs, 1);

    Click(f.m_ZenithXOverYRadio);
    // The view is held in three flags: the zenith flag, the XY flag within it, and the axis order,
    // which is checked only for the two XY charts.
    EXPECT_TRUE(f.m_ZenithView && f.m_XYView && f.m_XOverY);
    EXPECT_DOUBLE_EQ(f.m_AzLeft, -180);
    EXPECT_DOUBLE_EQ(f.m_ElUpper, 90);
    EXPECT_TRUE(f.m_ViewMenu->IsChecked(ID_ZENITH_PLOT_XY1));

    Click(f.m_ZenithYOverXRadio);
    EXPECT_TRUE(f.m_ZenithView && f.m_XYView && !f.m_XOverY);
    EXPECT_TRUE(f.m_ViewMenu->IsChecked(ID_ZENITH_PLOT_XY2));

    Click(f.m_ZenithAzElRadio);
    EXPECT_TRUE(f.m_ZenithView && !f.m_XYView);
    EXPECT_TRUE(f.m_ViewMenu->IsChecked(ID_ZENITH_PLOT_AZEL));

    f.m_AzLeft = -90;
    Click(f.m_HorizonPlotRadio); // back from a full-sky view: default scale
    EXPECT_FALSE(f.m_ZenithView || f.m_XYView);
    EXPECT_DOUBLE_EQ(f.m_AzLeft, -180);
    EXPECT_TRUE(f.m_ViewMenu->IsChecked(ID_STANDARD_PLOT));
    // One recalculation for each of the five clicks, the first included although it changed no
    // view.
    EXPECT_EQ(m_calcs, 5);
}

TEST_F(MainFrameTest, HemisphereRadioMovesTheSiteAfterTheQueuedRecalculation)
{
    MainFrame& f = *m_frame;
    // The entries keep their magnitudes; only the sign changes, from -34 to 34 here and from 151
    // to -151 below.
    Click(f.m_NorthRadio);
    EXPECT_EQ(m_calcs, 1);
    EXPECT_DOUBLE_EQ(f.m_Latitude, 34.0);
    Click(f.m_WestRadio);
    EXPECT_DOUBLE_EQ(f.m_Longitude, -151.0);
    EXPECT_FALSE(f.m_SiteIsDefault);
}

TEST_F(MainFrameTest, EntriesAcceptOnlyTheirRanges)
{
    MainFrame& f = *m_frame;
    struct Case
    {
        wxTextCtrl* entry;
        double* member;
        const char* text;
        bool accepted;
    };
    // The limits themselves are accepted (90 and 360 degrees, 60 minutes) and anything past them
    // is refused, as are an empty entry and text that is no number. The altitude may be negative.
    const Case cases[] = {
        {f.m_LatDegText, &f.m_LatDeg, "90", true},      {f.m_LatDegText, &f.m_LatDeg, "90.5", false},
        {f.m_LatDegText, &f.m_LatDeg, "-1", false},     {f.m_LonDegText, &f.m_LonDeg, "360", true},
        {f.m_LonDegText, &f.m_LonDeg, "360.1", false},  {f.m_LatMinText, &f.m_LatMin, "60", true},
        {f.m_LonSecText, &f.m_LonSec, "61", false},     {f.m_LatSecText, &f.m_LatSec, "", false},
        {f.m_AltitudeText, &f.m_AltitudeM, "-120.5", true},
        {f.m_AltitudeText, &f.m_AltitudeM, "abc", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        *c.member = 7;
        c.entry->ChangeValue(c.text);
        // The validator is called directly, without a focus move or a recalculation. The member
        // was set to 7 beforehand, so a refused text that still reached it would show.
        const bool ok = c.entry->GetValidator()->TransferFromWindow();
        EXPECT_EQ(ok, c.accepted);
        if (!ok)
        {
            EXPECT_DOUBLE_EQ(*c.member, 7);
        }
    }
    f.m_LatMin = 30.5;
    f.m_LatSec = 30;
    // The other direction, from members to entries: a fraction is kept and a whole number is
    // written without a decimal point.
    f.TransferDataToWindow();
    EXPECT_EQ(f.m_LatMinText->GetValue(), "30.5");
    EXPECT_EQ(f.m_LatSecText->GetValue(), "30");
}

TEST(MainFrameLocale, AnUnknownLanguageStartsQuietly)
{
    // Before: the toolkit's "cannot set locale" error box came up at start.
    TempDir config;
    ScopedEnv xdg("XDG_CONFIG_HOME", config.Path().utf8_str());
    // LC_ALL overrides LANG, so both name the unknown locale. They and the log capture must be in
    // place before the frame is constructed, as that is the step being checked.
    ScopedEnv all("LC_ALL", "xx_XX.UTF-8");
    ScopedEnv lang("LANG", "xx_XX.UTF-8");
    LogCapture log;
    MainFrame* frame = new MainFrame;
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Dump();
    frame->Destroy();
    Waits::Gone(frame);
}
