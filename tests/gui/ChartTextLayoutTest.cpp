// The texts of both charts over a grid of panel sizes: no two of the title,
// the header lines, the information block, the north legend, the TN and MN
// texts and the axis titles share a pixel, and none leaves the panel; on the
// full-sky charts the compass words and the rim numbers stay on the panel.
// Also the main window through the real window manager at common screen
// sizes, as pictures for a person to look at.
#include "Common/DateTimeUtils.h"
#include "Pelorin/MainFrame.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>

#include <map>
#include <vector>

using namespace TestSupport;

namespace
{

TLEData IssTle()
{
    TLEData tle;
    tle.name = "ISS (ZARYA)";
    tle.line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    return tle;
}

// An earth station in Cornwall: the magnetic declination there is a fraction
// of a degree, so the TN and MN marks stand almost on each other.
void SetUpStation(MainFrame& f, double hours)
{
    f.m_Latitude = 50.0480;
    f.m_Longitude = -5.1820;
    f.m_AltitudeKm = 0.1;
    f.m_SiteName = "Goonhilly Satellite Earth Station GHY"; // 37 characters
    f.m_TLE = IssTle();
    f.m_Sat.SetTLE(f.m_TLE);
    f.m_TLELoaded = true;
    f.m_TrackStart = PtimeToWxDateTime(f.m_Sat.GetEpoch(true));
    f.m_TrackHours = static_cast<int>(hours);
    f.m_Track.Calc(f.m_Sat, f.m_Latitude, f.m_Longitude, f.m_AltitudeKm, 0, hours * 60, 1);
    f.m_Labels.CalcPass(f.m_Sat, f.m_Latitude, f.m_Longitude, f.m_AltitudeKm, 0, hours * 60, 5);
    f.m_TrackPresent = true;
    for (int az = -180; az <= 180; az += 15)
        f.m_Horizon.AddPoint({static_cast<double>(az), 3 + (az + 180) % 40 / 4.0,
                              az % 60 == 0 ? "Ridge" : ""});
    f.m_Horizon.Normalise(true);
    f.m_HorizonFile = "/srv/station/Goonhilly-horizon.txt";
    f.m_ShowHorizon = true;
    f.m_ShowHorizonLabels = true;
    f.m_ShowAntennaLimits = true;
    f.m_ShowAzElLimits = true;
    f.m_LimAzLeft = -150;
    f.m_LimAzRight = 120;
    f.m_LimElLower = 5;
    f.m_LimElUpper = 80;
}

struct ViewCase
{
    const char* name;
    bool zenith, xy, xOverY;
};
const ViewCase kViews[] = {{"horizon", false, false, false},
                           {"sky-azel", true, false, false},
                           {"sky-x-over-y", true, true, true},
                           {"sky-y-over-x", true, true, false}};

bool StartsWith(const wxString& text, const char* start)
{
    return text.StartsWith(start);
}

// The texts whose boxes must stay apart.
bool LaidOutText(const MainFrame& f, const wxString& t)
{
    static const char* const starts[] = {
        "Latitude:",        "Site Altitude:",  "Site Name:",        "Antenna Limits",
        "       Azimuth:",  "       Elevation:", "       X Limits:", "       Y Limits:",
        "Time (UTC):",      "Satellite: ",     "Horizon File:",     "Zenith Sky Plot:",
        "MN = Magnetic",    "TN = True North", "Satellite Azimuth", "Satellite Elevation"};
    for (const char* s : starts)
        if (StartsWith(t, s))
            return true;
    return t == f.m_Title || t == f.m_VersionText || t == "TN" || t == "MN" ||
           t == "X over Y mount" || t == "Y over X mount";
}

// Compass words and the grid numbers of the full-sky chart.
bool RimText(const wxString& t)
{
    if (t == "North" || t == "East" || t == "South" || t == "West")
        return true;
    const wxString s = wxString(t).Trim(true).Trim(false);
    double v = 0;
    return !s.empty() && s.ToCDouble(&v);
}

class ChartTextLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f = new MainFrame;
        f->m_BackgroundType = 0;
    }
    void TearDown() override
    {
        f->Destroy();
        PumpEvents(20);
    }
    MainFrame* f = nullptr;
};

TEST_F(ChartTextLayoutTest, NoTextsOverlapOrLeaveThePanelAtAnySize)
{
    // Before: at 1920 x 1080 the information block's lines were drawn over
    // each other, the legend ran into the azimuth axis title, the title and
    // the header were cut at the panel's edges, TN and MN overlapped and
    // "East" left the maximised full-sky chart.
    SetUpStation(*f, 3);
    // Only the texts matter here: the layers that cost time and place no
    // text of the list are left out.
    f->m_ShowTimeLabels = false;
    f->m_ShowHorizonLabels = false;
    int failures = 0;
    const int maxReported = 25;
    PlotPanel& p = *f->m_PlotPanel;
    for (const ViewCase& view : kViews)
    {
        f->m_ZenithView = view.zenith;
        f->m_XYView = view.xy;
        f->m_XOverY = view.xOverY;
        for (int width = 600; width <= 1900 && failures < maxReported; width += 100)
            for (int height = 500; height <= 1200 && failures < maxReported; height += 20)
            {
                p.SetSize(0, 0, width, height);
                f->RedrawPlot();
                const wxRect panel(0, 0, width, height);
                std::vector<const PlotPanel::DrawnText*> laidOut;
                for (const PlotPanel::DrawnText& t : p.drawnTexts)
                {
                    const bool checked = LaidOutText(*f, t.text);
                    if (checked)
                        laidOut.push_back(&t);
                    if ((checked || (view.zenith && RimText(t.text))) && !panel.Contains(t.box))
                    {
                        ++failures;
                        ADD_FAILURE() << view.name << " " << width << "x" << height << ": \""
                                      << t.text << "\" leaves the panel";
                    }
                }
                for (std::size_t i = 0; i < laidOut.size(); ++i)
                    for (std::size_t j = i + 1; j < laidOut.size(); ++j)
                        if (laidOut[i]->box.Intersects(laidOut[j]->box))
                        {
                            ++failures;
                            ADD_FAILURE() << view.name << " " << width << "x" << height
                                          << ": \"" << laidOut[i]->text << "\" and \""
                                          << laidOut[j]->text << "\" overlap";
                        }
                // Every text of the list is there (none dropped to make room).
                const std::size_t expected = view.zenith ? 16 : 14;
                if (laidOut.size() != expected)
                {
                    ++failures;
                    ADD_FAILURE() << view.name << " " << width << "x" << height << ": "
                                  << laidOut.size() << " texts";
                }
            }
    }
}

// The texts the canvas records are where it drew them: a box of ink.
TEST_F(ChartTextLayoutTest, RecordedBoxesHoldTheDrawnText)
{
    PlotPanel& p = *f->m_PlotPanel;
    p.SetSize(0, 0, 400, 300);
    p.ResetBitmap();
    p.Clear(*wxWHITE);
    p.ResetScale();
    p.SetColour(*wxBLACK);
    p.SetTextSize(8);
    for (int angle : {0, 900, 450})
    {
        p.drawnTexts.clear();
        p.MoveToPixel(200, 150);
        p.alignH = 1;
        p.alignV = 1;
        p.textAngle = angle;
        const wxRect predicted = p.TextBox("Wagon");
        p.DrawText("Wagon");
        ASSERT_EQ(p.drawnTexts.size(), 1u);
        EXPECT_EQ(p.drawnTexts[0].box, predicted);
        const wxBitmap& b = *p.bitmap;
        const wxImage image =
            b.GetSubBitmap(wxRect(0, 0, b.GetWidth(), b.GetHeight())).ConvertToImage();
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) < 128)
                    ++(predicted.Contains(x, y) ? inside : outside);
        EXPECT_GT(inside, 20) << angle;
        EXPECT_EQ(outside, 0) << angle;
        p.Clear(*wxWHITE);
    }
}

// The main window at common screen sizes, through the window manager when
// there is one: pictures of both charts with a pass, a profile and labels.
TEST_F(ChartTextLayoutTest, PicturesOfTheWindowAtCommonScreenSizes)
{
    // The window fits a 1024 x 768 screen (its minimum was 1141 pixels wide).
    EXPECT_LE(f->GetMinSize().GetWidth(), 1024);
    EXPECT_LE(f->GetMinSize().GetHeight(), 768);
    EXPECT_LE(f->m_PlotPanel->GetMinSize().GetWidth(), 520);

    const struct
    {
        int width, height;
        bool maximise;
    } screens[] = {{1024, 768, false}, {1280, 960, false}, {1366, 768, false}, {1920, 1080, true}};
    const wxRect display = wxDisplay(0u).GetGeometry();
    for (const auto& s : screens)
        for (const ViewCase& view : {kViews[0], kViews[1]})
        {
            SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height << " " << view.name);
            if (s.width > display.GetWidth() || s.height > display.GetHeight())
                continue;
            // A window of its own for each picture, sized before it is shown.
            MainFrame* w = new MainFrame;
            SetUpStation(*w, 24);
            w->m_BackgroundType = 1;
            w->m_ZenithView = view.zenith;
            w->m_XYView = view.xy;
            w->SetSize(0, 0, s.width, s.height);
            if (s.maximise)
                w->Maximize(true);
            w->Show();
            PumpEvents(600);
            // Showing takes the view from the view buttons.
            w->m_ZenithView = view.zenith;
            w->m_XYView = view.xy;
            w->RedrawPlot();
            w->Update();
            PumpEvents(300);
            const wxRect rect = w->GetScreenRect().Intersect(display);
            wxBitmap picture(rect.GetWidth(), rect.GetHeight());
            {
                wxScreenDC screen;
                wxMemoryDC memory(picture);
                memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(),
                            rect.GetY());
            }
            const wxString path = wxString::Format("%s/window-%dx%d-%s.png", OutputDir(),
                                                   s.width, s.height, view.name);
            EXPECT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
            // The chart as the window drew it, whatever the screen shows.
            const wxBitmap& b = *w->m_PlotPanel->bitmap;
            EXPECT_TRUE(b.GetSubBitmap(wxRect(0, 0, b.GetWidth(), b.GetHeight()))
                            .SaveFile(wxString::Format("%s/window-%dx%d-%s-chart.png", OutputDir(),
                                                       s.width, s.height, view.name),
                                      wxBITMAP_TYPE_PNG));
            // The chart takes the room beside the control panel.
            EXPECT_GE(w->m_PlotPanel->GetSize().GetWidth(), 500);
            w->Destroy();
            PumpEvents(50);
        }
}

} // namespace
