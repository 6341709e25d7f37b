// View > "Display Options..." through the real main window: the dialog is
// shown and worked through its controls, the colour, font and file choosers
// are answered, and the chart is looked at after OK: antenna limits, axis
// scale, background, colours and fonts, the horizon profile, the options
// saved with the preferences and read back by a new window.
#include "Common/Colours.h"
#include "Pelorin/ChartLayout.h"
#include "Pelorin/MainFrame.h"
#include "Pelorin/OptionsDlg.h"
#include "tests/gui/DialogDriver.h"
#include "tests/gui/OptionsDlgTestSupport.h"
#include "tests/gui/WindowManager.h"
#include "tests/gui/WindowPicture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace DialogDriver;
using namespace OptionsTest;
using namespace TestSupport;

namespace
{

// Four points as azimuth, elevation and an optional label; the third row has no label. None of the
// elevations is 30, so a later test can overwrite the file with 30s and tell a fresh read from
// kept points.
const char kProfile[] = "0,10,Hill\n90,20,Mast\n180,5\n270,15,Ridge\n";

// Each test gets its own main window, reading its preferences under a temporary XDG_CONFIG_HOME. A
// test hands Options() the steps to do inside the dialog; the call returns once the dialog is
// closed, and the test then looks at the frame's members and at the chart bitmap.
class OptionsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment variable is already set here, as the fixture's members are built before
        // SetUp runs. A window made any earlier would read the user's own preferences.
        m_frame = NewFrame();
        ASSERT_TRUE(WriteFile(m_dir.File("ridge.txt"), kProfile));
    }
    void TearDown() override
    {
        // Destroy() on a top-level window puts the deletion off until the event loop is idle. The
        // wait below lets that happen while the temporary directories and the environment variable
        // still exist.
        if (m_frame)
            m_frame->Destroy();
        Waits::Gone(m_frame);
    }

    // Also used for a second window in the same test. The caller has to end the window with
    // Destroy().
    MainFrame* NewFrame()
    {
        MainFrame* frame = new MainFrame;
        // Cleared before Show so that the size on the next line stands. A known size keeps charts
        // comparable pixel by pixel.
        frame->m_StartMaximised = false;
        frame->SetSize(1000, 700);
        frame->Show();
        Waits::Shown(*frame);
        return frame;
    }

    void Command(int id)
    {
        // The event is handled inside ProcessWindowEvent, not posted. For the modal options dialog
        // this call therefore lasts until the dialog has been closed, and what the dialog is to do
        // must be queued beforehand.
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
        Waits::Queued();
    }

    // Opens the dialog from the View menu; `steps` run inside it, and the
    // choosers they open are answered by the script's later steps.
    void Options(std::function<void(OptionsDlg&)> steps, DialogScript* script = nullptr)
    {
        // Made only when the caller passes no script, so that a single DialogScript serves the
        // call. A test whose steps open choosers passes its own, because the steps have to add
        // answers to the script that is running.
        std::optional<DialogScript> own;
        if (!script)
            own.emplace();
        DialogScript& s = script ? *script : *own;
        // First puts the options dialog ahead of answers the test queued with Then before calling,
        // so a chooser answer queued early still waits for its chooser.
        s.First(DriveOptions(steps));
        Command(ID_OPTIONS);
        // Answers left over also fail here: a chooser that was expected but did not open leaves
        // its step in the script.
        EXPECT_TRUE(s.Finished()) << "a scripted dialog was not shown";
    }

    // A click on a display check box of the control panel.
    void PanelTick(wxCheckBox* box, bool value)
    {
        // SetValue sends no event in wxWidgets, so the handler would not hear of the change. The
        // event below stands for the click and carries the new state in its int, where IsChecked()
        // looks.
        box->SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(value);
        box->GetEventHandler()->ProcessEvent(event);
        Waits::Queued();
    }

    // The conversion makes a separate image, so a chart taken before a dialog is not altered by
    // the redraw after it.
    wxImage Chart() const { return m_frame->m_PlotPanel->bitmap->ConvertToImage(); }

    // Pixels that differ between two charts in the 11 x 11 box round a pixel.
    static int Changed(const wxImage& a, const wxImage& b, int px, int py)
    {
        // At most 121 pixels count. Those outside the first image are skipped: round pixel 0,0
        // only 6 x 6 = 36 remain. The second image must be at least as large as the first, since
        // only the first one's size is tested.
        int count = 0;
        for (int y = py - 5; y <= py + 5; ++y)
            for (int x = px - 5; x <= px + 5; ++x)
                if (x >= 0 && y >= 0 && x < a.GetWidth() && y < a.GetHeight() &&
                    (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                     a.GetBlue(x, y) != b.GetBlue(x, y)))
                    ++count;
        return count;
    }
    // The same round a chart point (azimuth, elevation) of the last drawing.
    int ChangedAt(const wxImage& before, const wxImage& after, double az, double el) const
    {
        // The conversion follows the panel's present scale, so both images must come from the same
        // view, scale and size; otherwise the pixel means another place in the older one.
        int px = 0, py = 0;
        m_frame->m_PlotPanel->WorldToPixel(az, el, px, py);
        return Changed(before, after, px, py);
    }
    // Pixels of exactly this colour in the chart.
    int CountColour(const wxColour& colour) const
    {
        // Held in a local because GetData() points into the image; taken from a temporary, the
        // pointer would dangle after the statement.
        const wxImage image = Chart();
        const unsigned char* d = image.GetData();
        int count = 0;
        // The data are three bytes a pixel, red, green, blue, row after row without padding: pixel
        // 2 starts at byte 6. Blended edge pixels do not match, so the count is lower than the
        // area a viewer would see.
        for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
            if (d[3 * i] == colour.Red() && d[3 * i + 1] == colour.Green() &&
                d[3 * i + 2] == colour.Blue())
                ++count;
        return count;
    }
    void SaveChart(const wxString& name)
    {
        SavePicture(m_frame->m_PlotPanel->bitmap->ConvertToImage(), name);
    }

    // Declared before the environment variable, whose initialiser uses this path. Members are
    // destroyed in reverse order, so the variable goes first and the directory after it.
    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    TempDir m_dir;
    // Owned by wxWidgets and ended with Destroy(), not delete. The restart test puts its second
    // window here so that the helpers and TearDown work on that one.
    MainFrame* m_frame = nullptr;
};

// Types the Az-El limits on the Obstructions page.
void TypeAzEl(OptionsDlg& d, const char* left, const char* right, const char* lower,
              const char* upper)
{
    d.m_Notebook->SetSelection(OptionsDlg::PageObstructions);
    // The set is switched on before its fields are filled, the order a user has to follow too.
    Tick(d.m_ShowAzElLimitsCheck, true);
    Type(d.m_LimAzLeftText, left);
    Type(d.m_LimAzRightText, right);
    Type(d.m_LimElLowerText, lower);
    Type(d.m_LimElUpperText, upper);
}

} // namespace

TEST_F(OptionsWindowTest, AlwaysEnabledAndTitledAsTheViewOptions)
{
    // Runs the update handlers now instead of at the next idle time, so a handler that greys the
    // item would have done so before the check.
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxMenuItem* item = m_frame->GetMenuBar()->FindItem(ID_OPTIONS);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsEnabled());
    EXPECT_EQ(item->GetItemLabelText(), "Display Options...");
    DialogScript script;
    wxString title;
    int topic = 0;
    Options(
        [&](OptionsDlg& d)
        {
            title = d.GetTitle();
            // Read while the dialog is up, because the value is expected to be back at 0 once
            // Options returns.
            topic = m_frame->m_HelpContextId;
            Click(d.m_CancelButton);
        },
        &script);
    EXPECT_EQ(title, "Pelorin View Options");
    EXPECT_EQ(topic, -1) << "help topic while the dialog is open";
    EXPECT_EQ(m_frame->m_HelpContextId, 0);
}

TEST_F(OptionsWindowTest, AzElThenXYLimitsHatchTheChartsAndSwitchTheLimitsOn)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    // Taken before any limit is set, as the picture the hatched chart is compared with.
    const wxImage plain = Chart();
    Options(
        [&](OptionsDlg& d)
        {
            // The reach runs from -150 through 0 to 120, 270 degrees in all. What is left lies
            // behind the antenna on both sides of 180, so the hatching has to appear at both edges
            // of a -180 to 180 chart.
            TypeAzEl(d, "-150", "120", "5", "80");
            SavePicture(d, "options-flow-azel-limits");
            Click(d.m_OKButton);
        });
    EXPECT_TRUE(f.m_ShowAzElLimits);
    EXPECT_FALSE(f.m_ShowXYLimits);
    // Nothing in the steps touches this master switch; confirming a limit set is what turns it on.
    EXPECT_TRUE(f.m_ShowAntennaLimits);
    EXPECT_EQ(f.m_LimAzLeft, -150);
    EXPECT_EQ(f.m_LimAzRight, 120);
    EXPECT_EQ(f.m_LimElLower, 5);
    EXPECT_EQ(f.m_LimElUpper, 80);
    const wxImage hatched = Chart();
    SaveChart("options-chart-azel-limits");
    // Each point lies well inside its strip: 150 is midway between 120 and 180, and 2.5 midway
    // between 0 and 5. More than 5 changed pixels of 121 are enough, because hatching is lines
    // with gaps between them.
    EXPECT_GT(ChangedAt(plain, hatched, 150, 40), 5) << "120..180 not hatched";
    EXPECT_GT(ChangedAt(plain, hatched, -165, 40), 5) << "-180..-150 not hatched";
    EXPECT_GT(ChangedAt(plain, hatched, 0, 2.5), 5) << "below 5 not hatched";
    EXPECT_GT(ChangedAt(plain, hatched, 0, 86), 5) << "above 80 not hatched";
    // Exactly 0 is asked for inside the reach, so a redraw that shifted or recoloured anything
    // near these points would fail as well.
    EXPECT_EQ(ChangedAt(plain, hatched, -60, 40), 0) << "inside the reach hatched";
    EXPECT_EQ(ChangedAt(plain, hatched, 60, 40), 0) << "inside the reach hatched";

    // Limits off on the panel, then X-Y limits: they come back on.
    PanelTick(f.m_ShowAntennaLimitsCheck, false);
    ASSERT_FALSE(f.m_ShowAntennaLimits);
    Command(ID_ZENITH_PLOT_XY1);
    ASSERT_TRUE(f.m_ZenithView && f.m_XYView && f.m_XOverY);
    // A new picture to compare with, since the earlier ones show the horizon chart and their
    // pixels mean other directions.
    const wxImage sky = Chart();
    Options(
        [&](OptionsDlg& d)
        {
            EXPECT_EQ(d.m_Notebook->GetSelection(), OptionsDlg::PageObstructions)
                << "opens on the page of the last OK";
            // The Az-El box is still ticked from the first OK. Ticking X-Y has to untick it, as
            // the two sets exclude each other.
            Tick(d.m_ShowXYLimitsCheck, true);
            EXPECT_FALSE(d.m_ShowAzElLimitsCheck->GetValue());
            Type(d.m_LimXLowerText, "-60");
            Type(d.m_LimXUpperText, "60");
            Type(d.m_LimYLowerText, "-45");
            Type(d.m_LimYUpperText, "45");
            SavePicture(d, "options-flow-xy-limits");
            Click(d.m_OKButton);
        });
    EXPECT_TRUE(f.m_ShowXYLimits);
    EXPECT_FALSE(f.m_ShowAzElLimits);
    EXPECT_TRUE(f.m_ShowAntennaLimits);
    EXPECT_TRUE(f.m_ShowAntennaLimitsCheck->GetValue()) << "the panel box shows it";
    EXPECT_EQ(f.m_LimAzLeft, -150) << "the Az-El set keeps its values";
    const wxImage skyHatched = Chart();
    SaveChart("options-chart-xy-limits");
    const PlotPanel& p = *f.m_PlotPanel;
    // Nine tenths of the radius keeps the outer points near the rim but inside the circle. With a
    // radius of 300, r is 270 and r / 9 is 30, so the inner point lies 30 pixels right of and 30
    // below the centre.
    const int cx = p.polarCentreX, cy = p.polarCentreY, r = p.polarRadius * 9 / 10;
    EXPECT_EQ(Changed(sky, skyHatched, cx + r / 9, cy + r / 9), 0) << "inside the limits";
    // Both directions on both axes are looked at, so a limit left out on one side is not hidden by
    // the other three.
    for (auto [dx, dy] : {std::pair{r, 0}, std::pair{-r, 0}, std::pair{0, r}, std::pair{0, -r}})
        EXPECT_GT(Changed(sky, skyHatched, cx + dx, cy + dy), 5)
            << "outside the limits not hatched at " << dx << "," << dy;

    // Switching the set off leaves "Show Antenna Limits" as it was.
    Options(
        [&](OptionsDlg& d)
        {
            Tick(d.m_ShowXYLimitsCheck, false);
            Click(d.m_OKButton);
        });
    EXPECT_FALSE(f.m_ShowXYLimits);
    EXPECT_TRUE(f.m_ShowAntennaLimits);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
}

TEST_F(OptionsWindowTest, AzimuthScaleZeroTo360RedrawsTheHorizonChart)
{
    MainFrame& f = *m_frame;
    Options(
        [&](OptionsDlg& d)
        {
            d.m_Notebook->SetSelection(OptionsDlg::PageTitleScale);
            // Confirms the starting scale, so that the values found after OK are known to come
            // from the typing.
            EXPECT_EQ(d.m_AzLeftText->GetValue(), "-180");
            Type(d.m_AzLeftText, "0");
            Type(d.m_AzRightText, "360");
            // The line break has to come through the text field into m_Title unchanged.
            Type(d.m_TitleText, "Ground station\nsecond line");
            SavePicture(d, "options-flow-title-scale");
            Click(d.m_OKButton);
        });
    EXPECT_EQ(f.m_AzLeft, 0);
    EXPECT_EQ(f.m_AzRight, 360);
    EXPECT_EQ(f.m_Title, "Ground station\nsecond line");
    // m_AzLeft is the stored setting, while xMin belongs to the panel that draws. Checking both
    // tells a setting that was merely kept from one that reached the chart.
    EXPECT_EQ(f.m_PlotPanel->xMin, 0) << "the chart is drawn on the new scale";
    EXPECT_EQ(f.m_PlotPanel->xMax, 360);
    SaveChart("options-chart-scale-0-360");
}

// Fault mended: the azimuth ends went to the main window unchecked, so a
// scale the chart cannot draw was kept (and shown next time) while the chart
// silently drew -180..180.
TEST_F(OptionsWindowTest, AnAzimuthScaleTheChartCannotDrawIsResetAndReported)
{
    // The first four pairs are refused: reversed ends, equal ends, an end below -1080, and -400 to
    // 400, which spans 800 degrees. The last three are kept and mark the edges: a span of 720 is
    // still drawn, and so is a scale that starts at -1080 itself.
    struct Case
    {
        const char *left, *right;
        double keptLeft, keptRight;
    } cases[] = {
        {"200", "-50", -180, 180},      {"10", "10", -180, 180}, {"-1100", "0", -180, 180},
        {"-400", "400", -180, 180},     {"0", "360", 0, 360},    {"-360", "360", -360, 360},
        {"-1080", "-360", -1080, -360},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.left) + " / " + c.right);
        // A fresh capture for each pair, so a message from an earlier pair cannot satisfy the
        // checks below.
        LogCapture log;
        MainFrame& f = *m_frame;
        // One window serves all pairs. Without this the 0 to 360 kept by one pair would be the
        // starting scale of the next.
        f.m_AzLeft = -180;
        f.m_AzRight = 180;
        Options(
            [&](OptionsDlg& d)
            {
                Type(d.m_AzLeftText, c.left);
                Type(d.m_AzRightText, c.right);
                Click(d.m_OKButton);
            });
        EXPECT_EQ(f.m_AzLeft, c.keptLeft);
        EXPECT_EQ(f.m_AzRight, c.keptRight);
        // None of the accepted pairs is -180 to 180, so that result marks a refusal. The
        // comparison below then works both ways: a refused pair must be reported and an accepted
        // one must not.
        const bool reset = c.keptLeft == -180 && c.keptRight == 180;
        EXPECT_EQ(log.Contains(wxLOG_Status, "cannot be drawn"), reset) << log.Dump();
        if (reset)
        {
            EXPECT_TRUE(log.Contains(wxLOG_Status, "reset to -180 to 180")) << log.Dump();
        }
    }
}

TEST_F(OptionsWindowTest, ElevationScaleIsOrderedAndEqualEndsGoBackToTheDefault)
{
    // Reversed ends are swapped here, 60 and 30 becoming 30 to 60, whereas reversed azimuth ends
    // are reset. Equal ends give 0 to 90 even when both are 0.
    struct Case
    {
        const char *lower, *upper;
        double keptLower, keptUpper;
    } cases[] = {
        {"60", "30", 30, 60}, {"45", "45", 0, 90}, {"0", "0", 0, 90}, {"10", "80", 10, 80}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.lower) + " / " + c.upper);
        MainFrame& f = *m_frame;
        // Back to the full scale before each pair, as the same window is used throughout.
        f.m_ElLower = 0;
        f.m_ElUpper = 90;
        Options(
            [&](OptionsDlg& d)
            {
                Type(d.m_ElLowerText, c.lower);
                Type(d.m_ElUpperText, c.upper);
                Click(d.m_OKButton);
            });
        EXPECT_EQ(f.m_ElLower, c.keptLower);
        EXPECT_EQ(f.m_ElUpper, c.keptUpper);
    }
    // Untouched axis fields: the scale is left as it was.
    MainFrame& f = *m_frame;
    // Values other than the defaults, so that an OK which fell back to -180 or to 0 to 90 would be
    // noticed.
    f.m_AzLeft = -90;
    f.m_ElLower = 10;
    f.m_ElUpper = 80;
    Options([&](OptionsDlg& d) { Click(d.m_OKButton); });
    EXPECT_EQ(f.m_AzLeft, -90);
    EXPECT_EQ(f.m_ElLower, 10);
    EXPECT_EQ(f.m_ElUpper, 80);
}

TEST_F(OptionsWindowTest, CancelChangesNothingAndKeepsTheLastOkPage)
{
    MainFrame& f = *m_frame;
    Options(
        [&](OptionsDlg& d)
        {
            // A new window opens the dialog on this page. Confirming from another page gives the
            // second dialog something to remember.
            EXPECT_EQ(d.m_Notebook->GetSelection(), OptionsDlg::PageTitleScale);
            d.m_Notebook->SetSelection(OptionsDlg::PageColours);
            Click(d.m_OKButton);
        });
    EXPECT_EQ(f.m_LastOptionsPage, OptionsDlg::PageColours);
    const wxString title = f.m_Title;
    DialogScript script;
    Options(
        [&](OptionsDlg& d)
        {
            EXPECT_EQ(d.m_Notebook->GetSelection(), OptionsDlg::PageColours);
            d.m_Notebook->SetSelection(OptionsDlg::PageBackground);
            Type(d.m_TitleText, "not kept");
            Type(d.m_AzLeftText, "-90");
            Pick(d.m_GradientRadio);
            Tick(d.m_ShowAzElLimitsCheck, true);
            // The chooser is modal too and runs inside the Click below, so its answer has to be in
            // the script before the button is pressed.
            script.Then(ChooseColour(wxColour(1, 1, 1)));
            Click(d.m_ForeColourButton);
            Click(d.m_CancelButton);
        },
        &script);
    EXPECT_EQ(f.m_Title, title);
    EXPECT_EQ(f.m_AzLeft, -180);
    // 1 is the sky background. Had the gradient been taken over, this would be 3; an image file
    // gives 2.
    EXPECT_EQ(f.m_BackgroundType, 1);
    EXPECT_FALSE(f.m_ShowAzElLimits);
    EXPECT_NE(f.m_Colours[3], wxColour(1, 1, 1));
    // The dialog was cancelled on the Background page, so the page is recorded by OK and not by
    // turning pages.
    EXPECT_EQ(f.m_LastOptionsPage, OptionsDlg::PageColours);
    EXPECT_EQ(f.m_HelpContextId, 0);
}

TEST_F(OptionsWindowTest, BackgroundImageFallsBackToTheSkyWhenItCannotBeShown)
{
    // A GIF signature with no picture behind it. The file exists, so it must be reported as
    // unsupported and not as missing.
    ASSERT_TRUE(WriteFile(m_dir.File("picture.gif"), "GIF89a"));
    struct Case
    {
        wxString file;
        const char* message; // empty: none
    } cases[] = {
        {"", ""},
        {m_dir.File("picture.gif"), "Unsupported image file\n"},
        {m_dir.File("missing.png"), "Error - File not found:\n"},
    };
    // The case without a name has to come first. The window is shared and keeps the name of a file
    // it could not show, so a later case that does not browse would start with that name.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file.ToStdString());
        LogCapture log;
        MainFrame& f = *m_frame;
        DialogScript script;
        // The answer is queued just for the cases that press Browse; an unused one would fail the
        // Finished() check in Options.
        if (!c.file.empty())
            script.Then(ChooseFile(c.file));
        Options(
            [&](OptionsDlg& d)
            {
                d.m_Notebook->SetSelection(OptionsDlg::PageBackground);
                Pick(d.m_ImageFileRadio);
                if (!c.file.empty())
                    Click(d.m_BackBrowseButton);
                Click(d.m_OKButton);
            },
            &script);
        // The image choice was confirmed, yet the type is the sky again. The name is kept apart
        // from it, so the next look at the dialog can still show what was chosen.
        EXPECT_EQ(f.m_BackgroundType, 1);
        EXPECT_EQ(f.m_BackBitmap, nullptr);
        EXPECT_EQ(f.m_BackFilename, c.file) << "the chosen name stays";
        if (*c.message)
        {
            // The path is expected directly after the message, which ends in a line break, so it
            // stands on a line of its own.
            EXPECT_TRUE(log.Contains(wxLOG_Error, c.message + c.file)) << log.Dump();
        }
        else
        {
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
        }
    }
}

TEST_F(OptionsWindowTest, GradientAndColoursThroughTheChoosersThenSavedAndReadBack)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    wxImage picture(40, 30);
    // A single flat colour stays exactly the same when the picture is scaled, so its pixels can be
    // counted by exact match. PNG keeps it without loss.
    picture.SetRGB(wxRect(0, 0, 40, 30), 0, 200, 0);
    ASSERT_TRUE(picture.SaveFile(m_dir.File("green.png"), wxBITMAP_TYPE_PNG));

    // A gradient behind the whole chart, its colours and the foreground
    // from the colour chooser, and a new title font.
    const wxFont title(wxFontInfo(18).FaceName("Liberation Serif").Bold());
    DialogScript script;
    Options(
        [&](OptionsDlg& d)
        {
            d.m_Notebook->SetSelection(OptionsDlg::PageBackground);
            Pick(d.m_GradientRadio);
            Pick(d.m_FullBackgroundRadio);
            script.Then(ChooseColour(wxColour(250, 200, 0)));
            Click(d.m_TopColourButton);
            script.Then(ChooseColour(wxColour(0, 40, 160)));
            Click(d.m_BottomColourButton);
            SavePicture(d, "options-flow-gradient");
            d.m_Notebook->SetSelection(OptionsDlg::PageColours);
            script.Then(ChooseColour(wxColour(120, 0, 120)));
            Click(d.m_ForeColourButton);
            SavePicture(d, "options-flow-colours");
            d.m_Notebook->SetSelection(OptionsDlg::PageFonts);
            script.Then(ChooseFont(title));
            Click(d.m_TitleFontButton);
            SavePicture(d, "options-flow-fonts");
            Click(d.m_OKButton);
        },
        &script);
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(f.m_BackgroundType, 3);
    // 0 is the whole background and 1 the chart area alone, as picked by the radio buttons here
    // and in the second dialog.
    EXPECT_EQ(f.m_BackgroundLocation, 0);
    EXPECT_EQ(f.m_BackTopColour, wxColour(250, 200, 0));
    EXPECT_EQ(f.m_BackBottomColour, wxColour(0, 40, 160));
    // Entry 3 is the foreground colour. In the fonts below, entry 7 is the title font.
    EXPECT_EQ(f.m_Colours[3], wxColour(120, 0, 120));
    EXPECT_EQ(f.m_Fonts[7].GetFaceName(), "Liberation Serif");
    EXPECT_EQ(f.m_Fonts[7].GetWeight(), wxFONTWEIGHT_BOLD);
    SaveChart("options-chart-gradient");
    {
        // The top row of the chart is the gradient's top colour.
        const wxImage chart = Chart();
        // The middle column is compared at both ends. Blue runs from 0 at the top to 160 at the
        // bottom, and the wider tolerance at the bottom allows for a last row that stops a little
        // short of the end colour.
        const int x = chart.GetWidth() / 2;
        EXPECT_NEAR(chart.GetRed(x, 0), 250, 3);
        EXPECT_NEAR(chart.GetBlue(x, 0), 0, 3);
        const int y = chart.GetHeight() - 1;
        EXPECT_NEAR(chart.GetBlue(x, y), 160, 6);
    }

    // Then an image file, a second look: the gradient colours stay.
    script.Then(ChooseFile(m_dir.File("green.png")));
    Options(
        [&](OptionsDlg& d)
        {
            // The second dialog must open on the confirmed choice. The gradient colours are not
            // touched in it and are checked again after the restart.
            EXPECT_TRUE(d.m_GradientRadio->GetValue());
            Pick(d.m_ImageFileRadio);
            Pick(d.m_ChartOnlyRadio);
            Click(d.m_BackBrowseButton);
            Click(d.m_OKButton);
        },
        &script);
    ASSERT_EQ(f.m_BackgroundType, 2) << log.Dump();
    ASSERT_NE(f.m_BackBitmap, nullptr);
    EXPECT_EQ(f.m_BackFilename, m_dir.File("green.png"));
    // No other colour chosen in this test is 0, 200, 0, so a large count points to the picture.
    EXPECT_GT(CountColour(wxColour(0, 200, 0)), 1000) << "the image is not drawn";
    SaveChart("options-chart-image");

    // Options that are not preferences, changed before saving.
    f.m_Title = "not saved";
    f.m_AzLeft = 0;
    f.m_AzRight = 360;
    f.m_ShowAzElLimits = true;
    f.m_LimAzLeft = -100;
    f.m_HorizonFile = m_dir.File("ridge.txt");
    // Copied now, because the window it belongs to is gone when the factor is compared.
    const double titleFactor = f.m_FontFactors[7];
    Command(ID_SAVE_PREFERENCES);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();

    // A restart: a new main window reads the preferences file.
    m_frame->Destroy();
    Waits::Gone(m_frame);
    m_frame = NewFrame();
    MainFrame& g = *m_frame;
    EXPECT_EQ(g.m_BackgroundType, 2);
    EXPECT_EQ(g.m_BackgroundLocation, 1);
    EXPECT_EQ(g.m_BackFilename, m_dir.File("green.png"));
    EXPECT_NE(g.m_BackBitmap, nullptr);
    EXPECT_EQ(g.m_BackTopColour, wxColour(250, 200, 0));
    EXPECT_EQ(g.m_BackBottomColour, wxColour(0, 40, 160));
    EXPECT_EQ(g.m_Colours[3], wxColour(120, 0, 120));
    EXPECT_EQ(g.m_Fonts[7].GetFaceName(), "Liberation Serif");
    EXPECT_EQ(g.m_Fonts[7].GetWeight(), wxFONTWEIGHT_BOLD);
    // Compared with a tolerance because a number written to a file and read back may lose its last
    // digits.
    EXPECT_NEAR(g.m_FontFactors[7], titleFactor, 1e-9);
    // From here down the values are a new window's own starting values, which shows that the
    // changes made just before saving did not go into the file.
    EXPECT_EQ(g.m_Title, "SATELLITE ORBIT VISIBLE FROM EARTH STATION");
    EXPECT_EQ(g.m_AzLeft, -180);
    EXPECT_EQ(g.m_AzRight, 180);
    EXPECT_FALSE(g.m_ShowAzElLimits);
    EXPECT_EQ(g.m_LimAzLeft, 0);
    EXPECT_TRUE(g.m_HorizonFile.empty());
    EXPECT_GT(CountColour(wxColour(0, 200, 0)), 1000) << "the image is not drawn after restart";
    SaveChart("options-chart-after-restart");
}

TEST_F(OptionsWindowTest, FullSkyChartTakesItsOwnBackgroundColour)
{
    MainFrame& f = *m_frame;
    Command(ID_ZENITH_PLOT_AZEL);
    ASSERT_TRUE(f.m_ZenithView);
    // Entry 4 is the background of the horizon chart and entry 5 that of the full-sky chart. The
    // one button writes whichever belongs to the view on screen.
    const wxColour horizonBack = f.m_Colours[4];
    wxColour offered;
    DialogScript script;
    Options(
        [&](OptionsDlg& d)
        {
            // The second argument receives the colour the chooser was opened with, which shows
            // that the dialog also reads the full-sky entry and not just writes it.
            script.Then(ChooseColour(wxColour(20, 30, 40), &offered));
            Click(d.m_BackColourButton);
            Click(d.m_OKButton);
        },
        &script);
    EXPECT_EQ(offered, ColourSkyBlue);
    EXPECT_EQ(f.m_Colours[5], wxColour(20, 30, 40));
    EXPECT_EQ(f.m_Colours[4], horizonBack);
}

TEST_F(OptionsWindowTest, FontFactorsFollowAConfirmedFontOnly)
{
    MainFrame& f = *m_frame;
    double factors[8];
    std::copy(std::begin(f.m_FontFactors), std::end(f.m_FontFactors), factors);
    Options([&](OptionsDlg& d) { Click(d.m_OKButton); });
    // Compared exactly: with no font chosen the factors must be left alone, and even recalculating
    // them could shift the last digits.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f.m_FontFactors[i], factors[i]) << "factor " << i << " without a font chosen";

    // Given by pixel height, with width 0 leaving the width to the system, so the expected factor
    // does not depend on the screen's resolution.
    const wxFont axes(wxFontInfo(wxSize(0, 30)).Family(wxFONTFAMILY_SWISS));
    DialogScript script;
    Options(
        [&](OptionsDlg& d)
        {
            d.m_Notebook->SetSelection(OptionsDlg::PageFonts);
            script.Then(ChooseFont(axes));
            Click(d.m_AxesFontButton);
            Click(d.m_OKButton);
        },
        &script);
    const int maxPy = f.m_PlotPanel->bitmapBottom;
    // A factor is the font's pixel height in fiftieths of the chart height. On a chart 600 pixels
    // high, 30 pixels give 30 * 50 / 600 = 2.5, and drawing turns that back into 600 * 2.5 / 50 =
    // 30.
    EXPECT_NEAR(f.m_FontFactors[3], 30 * 50.0 / maxPy, 1e-9);
    EXPECT_EQ(f.m_Fonts[3].GetPixelSize().GetHeight(), 30) << "kept its size on the chart";
    // Confirming one font must leave these factors in step with the heights their own fonts have
    // now, so that the redraw does not change the other texts.
    for (int i : {0, 1, 5, 6, 7})
        EXPECT_NEAR(f.m_FontFactors[i], f.m_Fonts[i].GetPixelSize().GetHeight() * 50.0 / maxPy,
                    1e-9);
    // Font 9 has no choice of its own here: it follows the axes font at four fifths. With the
    // numbers above that is 600 * 2.5 * 0.8 / 50 = 24 pixels, and it is not made smaller than 4.
    EXPECT_EQ(f.m_Fonts[9].GetPixelSize().GetHeight(),
              std::max(4, PlotPanel::RoundHalfUp(maxPy * f.m_FontFactors[3] * 0.8 / 50)));
}

// Fault mended: switching the horizon option off kept the points, so ticking
// "Show Horizon" again drew a profile the header did not name, and Load
// Horizon asked about replacing data the user had switched off.
TEST_F(OptionsWindowTest, HorizonOptionOffDropsThePoints)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    {
        // In a block of its own, so that this script is gone before the later Options calls make
        // theirs.
        DialogScript script;
        script.Then(ChooseFile(m_dir.File("ridge.txt")));
        Options(
            [&](OptionsDlg& d)
            {
                d.m_Notebook->SetSelection(OptionsDlg::PageObstructions);
                Tick(d.m_UseHorizonCheck, true);
                Click(d.m_HorizonBrowseButton);
                Tick(d.m_ShowHorizonLabelsCheck, true);
                Click(d.m_OKButton);
            },
            &script);
    }
    ASSERT_GT(f.m_Horizon.count, 0u) << log.Dump();
    EXPECT_TRUE(f.m_UseHorizonFile);
    // The dialog steps tick the use of the file and its labels but not this flag; OK switches the
    // drawing on along with the file.
    EXPECT_TRUE(f.m_ShowHorizon);
    EXPECT_TRUE(f.m_ShowHorizonLabels);
    EXPECT_EQ(f.m_HorizonFile, m_dir.File("ridge.txt"));
    // Entry 0 is the colour the profile is drawn in. The same count has to be 0 at the end, which
    // holds as long as nothing else on the chart uses that colour.
    EXPECT_GT(CountColour(f.m_Colours[0]), 100) << "no horizon drawn";
    SaveChart("options-chart-horizon");

    // The option left on and OK: the file is read again from disk.
    ASSERT_TRUE(WriteFile(m_dir.File("ridge.txt"), "0,30\n180,30\n"));
    Options([&](OptionsDlg& d) { Click(d.m_OKButton); });
    ASSERT_GT(f.m_Horizon.count, 0u);
    for (const HorizonPoint& point : f.m_Horizon.points)
        EXPECT_EQ(point.elevation, 30) << "not read again from disk";

    Options(
        [&](OptionsDlg& d)
        {
            Tick(d.m_UseHorizonCheck, false);
            Click(d.m_OKButton);
        });
    EXPECT_FALSE(f.m_UseHorizonFile);
    EXPECT_FALSE(f.m_ShowHorizon);
    EXPECT_FALSE(f.m_ShowHorizonLabels);
    EXPECT_TRUE(f.m_HorizonFile.empty());
    EXPECT_EQ(f.m_Horizon.count, 0u);
    f.m_ShowHorizon = true; // "Show Horizon" ticked again
    // The flag was set directly, so the panel's controls are brought in line with it and the chart
    // is redrawn by hand. This is the state a click on the box would give.
    f.TransferDataToWindow();
    f.RedrawPlot();
    EXPECT_EQ(CountColour(f.m_Colours[0]), 0) << "a profile no header names is drawn";

    // Load Horizon goes straight to the file dialog: no question.
    DialogScript load;
    load.Then(ChooseFile(m_dir.File("ridge.txt")));
    Command(ID_LOAD_HORIZON);
    EXPECT_TRUE(load.Finished());
    // A question before the file dialog would be a second entry in the list of dialogs shown.
    EXPECT_EQ(load.shown.size(), 1u) << "asked about switched-off data";
}

// Fault mended: a re-read that yielded no point left the option on with a
// file name in the header and nothing drawn.
TEST_F(OptionsWindowTest, HorizonFileWithoutPointsOrNameSwitchesTheProfileOff)
{
    // One number is an azimuth without an elevation, so the row yields no point although the file
    // can be read.
    ASSERT_TRUE(WriteFile(m_dir.File("empty.txt"), "10\n"));
    struct Case
    {
        wxString file;
    } cases[] = {{""}, {m_dir.File("empty.txt")}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file.ToStdString());
        LogCapture log;
        MainFrame& f = *m_frame;
        // Set beforehand so that its clearing can be seen. A new value is needed for each case, as
        // the window is shared.
        f.m_ShowHorizonLabels = true;
        DialogScript script;
        if (!c.file.empty())
            script.Then(ChooseFile(c.file));
        Options(
            [&](OptionsDlg& d)
            {
                Tick(d.m_UseHorizonCheck, true);
                if (!c.file.empty())
                    Click(d.m_HorizonBrowseButton);
                Click(d.m_OKButton);
            },
            &script);
        EXPECT_FALSE(f.m_UseHorizonFile);
        EXPECT_FALSE(f.m_ShowHorizon);
        EXPECT_TRUE(f.m_HorizonFile.empty());
        EXPECT_EQ(f.m_Horizon.count, 0u);
        // With no name there is nothing to report, so the labels flag is looked at; with a file,
        // the user has to be told why the profile is off.
        if (c.file.empty())
        {
            EXPECT_FALSE(f.m_ShowHorizonLabels);
        }
        else
        {
            EXPECT_TRUE(log.Contains(wxLOG_Error, "Horizon File format error")) << log.Dump();
        }
    }
}

// Limits far beyond a turn are taken as typed; the chart reduces them, so
// neither chart hangs or overflows.
TEST_F(OptionsWindowTest, HugeLimitsAreTakenAndDrawnOnBothCharts)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    // Taking off 360 at a time, 1e9 would need about 2.8 million steps. At 1e300 a double does not
    // change at all when 360 is subtracted, so such a loop would not end, and the value is far
    // outside the range of an int.
    for (double huge : {1e9, 1e300})
    {
        SCOPED_TRACE(huge);
        f.m_ShowAzElLimits = true;
        f.m_ShowXYLimits = false;
        f.m_LimAzLeft = -huge;
        f.m_LimAzRight = huge;
        f.m_LimElLower = -huge;
        f.m_LimElUpper = huge;
        Options([&](OptionsDlg& d) { Click(d.m_OKButton); });
        // The value is as large as before, so opening and confirming the dialog neither limits it
        // nor reduces it to one turn.
        EXPECT_EQ(f.m_LimAzRight, huge);
        Command(ID_ZENITH_PLOT_AZEL);
        Command(ID_STANDARD_PLOT);
        f.m_LimXLower = -huge;
        f.m_LimXUpper = huge;
        // The Y ends are reversed on purpose, so the X-Y views also meet a lower limit above the
        // upper one.
        f.m_LimYLower = huge;
        f.m_LimYUpper = -huge;
        Options(
            [&](OptionsDlg& d)
            {
                Tick(d.m_ShowXYLimitsCheck, true);
                Click(d.m_OKButton);
            });
        EXPECT_TRUE(f.m_ShowXYLimits);
        EXPECT_EQ(f.m_LimXUpper, huge);
        Command(ID_ZENITH_PLOT_XY1);
        Command(ID_ZENITH_PLOT_XY2);
        // Back to the horizon chart, where the next round is to start.
        Command(ID_STANDARD_PLOT);
    }
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
}

namespace
{
// The controls of the window's tree (the window itself left out) that are
// shown and reach outside the area, named by kind, label and place; screen
// coordinates.
void ControlsOutside(wxWindow* window, const wxRect& area, const char* where,
                     std::vector<std::string>& faults)
{
    // Walks down the whole tree but compares every control with the same area, not with its
    // parent, so a control cut off by a panel that itself fits is not noticed by this test alone.
    for (wxWindow* child : window->GetChildren())
    {
        // A hidden control is left out together with everything inside it. Top-level children are
        // windows of their own and do not have to lie inside this one.
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        // Screen coordinates make controls at different depths comparable. The message turns them
        // back: with the area at 100,100, a control at 90,120 is named as being at -10,20.
        const wxRect rect = child->GetScreenRect();
        if (!area.Contains(rect))
            faults.push_back(
                wxString(child->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
                child->GetLabel().utf8_string() + "\" at " + std::to_string(rect.x - area.x) + "," +
                std::to_string(rect.y - area.y) + " size " + std::to_string(rect.width) + "x" +
                std::to_string(rect.height) + " outside " + where + " of " +
                std::to_string(area.width) + "x" + std::to_string(area.height));
        ControlsOutside(child, area, where, faults);
    }
}

wxRect ScreenClientArea(wxWindow* window)
{
    // The client size leaves out title bar and borders, so a control hidden under them counts as
    // outside.
    return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

// Every page in turn: each control inside its page and inside the dialog's
// client area, and the dialog on a 1024 x 768 screen.
std::vector<std::string> LayoutFaults(OptionsDlg& d, const char* mode)
{
    std::vector<std::string> faults;
    const wxSize outer = d.GetSize();
    if (outer.GetWidth() > 1024 || outer.GetHeight() > 768)
        faults.push_back(std::string(mode) + ": the dialog is " + std::to_string(outer.x) + "x" +
                         std::to_string(outer.y) + ", more than a 1024x768 screen");
    for (size_t page = 0; page < d.m_Notebook->GetPageCount(); ++page)
    {
        d.m_Notebook->SetSelection(page);
        // The dialog grows to the page shown.
        Waits::Settled(d);
        wxWindow* shown = d.m_Notebook->GetPage(page);
        std::vector<std::string> found;
        // The page is checked against itself first, then the whole dialog against its client area,
        // which also takes in the buttons below the pages. One control can be named by both.
        ControlsOutside(shown, ScreenClientArea(shown), "its page", found);
        ControlsOutside(&d, ScreenClientArea(&d), "the dialog's client area", found);
        for (const std::string& fault : found)
            faults.push_back(std::string(mode) + ", page \"" +
                             d.m_Notebook->GetPageText(page).utf8_string() + "\": " + fault);
    }
    // Leaves the Obstructions page showing, where the callers tick the limit boxes next. It is
    // also the page their OK records.
    d.m_Notebook->SetSelection(OptionsDlg::PageObstructions);
    Waits::Settled(d);
    return faults;
}
} // namespace

// Az-El limits ticked and confirmed, the dialog opened again and the X-Y
// limits ticked: the X-Y rows are taller than the greyed ones, and the dialog
// grows to hold them. The main window stands on the smallest screen.
TEST_F(OptionsWindowTest, EveryControlOfEveryPageLiesInsideTheDialogInBothLimitModes)
{
    m_frame->SetSize(1024, 768);
    Waits::Settled(*m_frame);
    // Gathered over all three dialogs and reported at the end, so that one run names every control
    // that does not fit.
    std::vector<std::string> faults;
    Options(
        [&](OptionsDlg& d)
        {
            for (const std::string& f : LayoutFaults(d, "as opened"))
                faults.push_back(f);
            Tick(d.m_ShowAzElLimitsCheck, true);
            // The rows change with the tick, and the new sizes count only after the layout has
            // been done.
            Waits::Settled(d);
            for (const std::string& f : LayoutFaults(d, "Az-El limits"))
                faults.push_back(f);
            Click(d.m_OKButton);
        });
    EXPECT_TRUE(m_frame->m_ShowAzElLimits);
    Options(
        [&](OptionsDlg& d)
        {
            EXPECT_TRUE(d.m_ShowAzElLimitsCheck->GetValue());
            for (const std::string& f : LayoutFaults(d, "Az-El limits, opened again"))
                faults.push_back(f);
            Tick(d.m_ShowXYLimitsCheck, true);
            Waits::Settled(d);
            for (const std::string& f : LayoutFaults(d, "X-Y limits"))
                faults.push_back(f);
            SavePicture(d, "options-obstructions-xy-limits-1024x768");
            Click(d.m_OKButton);
        });
    EXPECT_TRUE(m_frame->m_ShowXYLimits);
    Options(
        [&](OptionsDlg& d)
        {
            // Here the X-Y rows are there from the start, while above they came in through a tick;
            // the dialog must find its size both ways.
            for (const std::string& f : LayoutFaults(d, "X-Y limits, opened again"))
                faults.push_back(f);
            Click(d.m_CancelButton);
        });
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// A key a number field refuses is said in the note between Help and Cancel,
// and stays through Tab until a key changes a field's text; OK with a field
// it cannot take names the field there, shows its page and stays open.
// Before, 95 in El Upper Limit became 9 without a sign, and OK did nothing
// visible. Real keys, under a window manager that gives the keyboard.
TEST_F(OptionsWindowTest, TheNoteNamesARefusedKeyAndTheFieldOkCannotTake)
{
    // Made before the dialog opens and kept to the end of the test, since real keys reach a field
    // only when its window has the keyboard.
    ScopedWindowManager wm;
    // These must match the dialog's wording exactly. Only the elevation field has a range in its
    // text; the other two name just the decimals they accept.
    const wxString elUpper = "El Upper Limit: a number from 0 to 90, up to 3 decimals after \".\"";
    const wxString xLower = "X Lower Limit: a number, up to 2 decimals after \".\"";
    const wxString azLeft = "Az Left Limit: a number, up to 3 decimals after \".\"";
    bool stillOpen = false;
    Options(
        [&](OptionsDlg& d)
        {
            wxUIActionSimulator keys;
            // Each key has reached the dialog once the display has caught up.
            auto typeInto = [&](wxTextCtrl* field, const char* typed)
            {
                // The focus change is not immediate. Without the wait the first keys would go to
                // the field that had the focus before. A failed assertion ends this lambda alone,
                // and the steps after it still run.
                field->SetFocus();
                ASSERT_TRUE(Waits::Until([&] { return wxWindow::FindFocus() == field; },
                                         "the keyboard focus in the field"))
                    << "the display gives no keyboard focus";
                // With everything selected, the first key replaces the old text. An empty string
                // types nothing and leaves the selection for a Backspace to delete.
                field->SelectAll();
                for (const char* c = typed; *c; ++c)
                    keys.Char(*c);
                Waits::DisplayCaughtUp();
            };
            auto note = [&] { return d.m_NoteText->GetLabelText(); };
            EXPECT_EQ(note(), "");
            const wxRect help = d.m_HelpButton->GetRect();
            const wxRect cancel = d.m_CancelButton->GetRect();
            const wxRect line = d.m_NoteText->GetRect();
            EXPECT_GE(line.GetLeft(), help.GetRight()) << "the note right of Help";
            EXPECT_LE(line.GetRight(), cancel.GetLeft()) << "the note left of Cancel";

            d.m_Notebook->SetSelection(OptionsDlg::PageTitleScale);
            Waits::Settled(d);
            // 9 is taken; the 5 would make 95, above 90, and is refused, so 9 stays.
            typeInto(d.m_ElUpperText, "95");
            EXPECT_EQ(d.m_ElUpperText->GetValue(), "9");
            EXPECT_EQ(note(), elUpper);
            // The label has to be wide enough for its own text, or the end of the note would be
            // cut off although GetLabelText returns it whole.
            EXPECT_GE(d.m_NoteText->GetSize().GetWidth(),
                      d.m_NoteText->GetTextExtent(elUpper).GetWidth())
                << "the whole note is shown";
            SaveWindowPicture(d, "options-refusal-note");
            // Tab and the cursor keys change no text: the note stands.
            keys.Char(WXK_TAB);
            keys.Char(WXK_LEFT);
            Waits::DisplayCaughtUp();
            EXPECT_EQ(note(), elUpper);
            typeInto(d.m_ElLowerText, "5");
            EXPECT_EQ(note(), "") << "a key taken clears it";

            d.m_Notebook->SetSelection(OptionsDlg::PageObstructions);
            Tick(d.m_ShowXYLimitsCheck, true);
            Waits::Settled(d);
            // Brings the fields' enabled state up to date after the tick, since a greyed field
            // would take no keys.
            d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            ASSERT_TRUE(d.m_LimXLowerText->IsEnabled());
            // Two decimals are allowed, so the 4 is the key refused and the note names this field.
            typeInto(d.m_LimXLowerText, "1.234");
            EXPECT_EQ(d.m_LimXLowerText->GetValue(), "1.23");
            EXPECT_EQ(note(), xLower);
            keys.Char(WXK_BACK);
            Waits::DisplayCaughtUp();
            EXPECT_EQ(note(), "") << "Backspace changes the text";

            // An emptied field on another page: OK names it and shows it.
            d.m_Notebook->SetSelection(OptionsDlg::PageTitleScale);
            Waits::Settled(d);
            typeInto(d.m_AzLeftText, "");
            keys.Char(WXK_BACK);
            Waits::DisplayCaughtUp();
            ASSERT_EQ(d.m_AzLeftText->GetValue(), "");
            // OK is pressed from a page that does not hold the emptied field, so the dialog has to
            // turn the page itself.
            d.m_Notebook->SetSelection(OptionsDlg::PageColours);
            Waits::Settled(d);
            Click(d.m_OKButton);
            // The focus moves to the field OK names.
            Waits::DisplayCaughtUp();
            // Read before Cancel, which ends the dialog. The flag starts as false, so steps that
            // stop early fail the check at the end too.
            stillOpen = d.IsModal();
            EXPECT_EQ(note(), azLeft);
            EXPECT_EQ(d.m_Notebook->GetSelection(), int(OptionsDlg::PageTitleScale));
            EXPECT_EQ(wxWindow::FindFocus(), d.m_AzLeftText);
            // OK has left the dialog open, so without this the Options call would not return.
            Click(d.m_CancelButton);
        });
    EXPECT_TRUE(stillOpen) << "OK with an empty field closed the dialog";
}
