// The horizon chart and the full-sky charts drawn by the real main window:
// pictures of all four views for a person to look at, and pixel probes of
// the layers (track breaks, horizon shape and labels, antenna-limit
// hatching, north marks).
#include "Common/Colours.h"
#include "Common/DateTimeUtils.h"
#include "Common/DegreeSign.h"
#include "Common/MagneticDeclination.h"
#include "Common/MathHelpers.h"
#include "Pelorin/MainFrame.h"
#include "tests/support/StationScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace TestSupport;

namespace
{

const int kWidth = 1200;
const int kHeight = 800;

// The ISS element set printed as the example of the two-line format in the
// Wikipedia article "Two-line element set" (epoch 2008-09-20 12:25:40 UTC).
TLEData IssTle()
{
    TLEData tle;
    tle.name = "ISS (ZARYA)";
    tle.line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    return tle;
}

enum class View
{
    Horizon,
    SkyAzEl,
    XOverY,
    YOverX
};

class ChartsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f = new MainFrame;
        f->m_PlotPanel->SetSize(0, 0, kWidth, kHeight);
        f->m_PlotPanel->ResetBitmap();
        f->ScaleFonts();
        // Plain white behind the plot, so that probes see only the layers.
        f->m_BackgroundType = 0;
    }
    void TearDown() override
    {
        f->Destroy();
        Waits::Gone(f);
    }

    void SetView(View view)
    {
        f->m_ZenithView = view != View::Horizon;
        f->m_XYView = view == View::XOverY || view == View::YOverX;
        f->m_XOverY = view == View::XOverY;
    }

    // A day of the ISS from its epoch, labels every minute.
    void ComputePass(double hours = 24)
    {
        f->m_TLE = IssTle();
        ASSERT_TRUE(f->m_Sat.SetTLE(f->m_TLE));
        f->m_TLELoaded = true;
        f->m_TrackStart = PtimeToWxDateTime(f->m_Sat.GetEpoch(true));
        f->m_TrackHours = static_cast<int>(hours);
        ASSERT_TRUE(f->m_Track.Calc(f->m_Sat, f->m_Latitude, f->m_Longitude, f->m_AltitudeKm, 0,
                                    hours * 60, 1.0 / 6));
        ASSERT_TRUE(f->m_Labels.CalcPass(f->m_Sat, f->m_Latitude, f->m_Longitude,
                                         f->m_AltitudeKm, 0, hours * 60, 1));
        f->m_TrackPresent = true;
    }

    void AddProfile()
    {
        const struct
        {
            double az, el;
            const char* label;
        } points[] = {{-180, 4, ""},       {-120, 8, "Ridge"}, {-100, 12, "Ridge"},
                      {-60, 3, ""},        {-20, 6, "Mast"},   {10, 2, ""},
                      {60, 9, "Building"}, {80, 14, "Building"}, {120, 5, ""},
                      {180, 4, ""}};
        for (const auto& q : points)
            f->m_Horizon.AddPoint({q.az, q.el, q.label});
        f->m_Horizon.Normalise(true);
        f->m_HorizonFile = "/srv/station/Horizon.txt";
        f->m_ShowHorizonLabels = true;
    }

    wxImage Draw()
    {
        f->RedrawPlot();
        return Snapshot();
    }

    // What the chart panel's bitmap holds now (a sub-bitmap, so that
    // drawing after the last conversion is seen).
    wxImage Snapshot() const
    {
        const wxBitmap& b = *f->m_PlotPanel->bitmap;
        return b.GetSubBitmap(wxRect(0, 0, b.GetWidth(), b.GetHeight())).ConvertToImage();
    }

    wxPoint Pixel(double az, double el) const
    {
        wxPoint q;
        f->m_PlotPanel->WorldToPixel(az, el, q.x, q.y);
        return q;
    }

    // Pixels in the box round (x, y) (half-width and half-height given)
    // that pass the test.
    static int Count(const wxImage& image, wxPoint centre, int halfW, int halfH,
                     const std::function<bool(unsigned char, unsigned char, unsigned char)>& test)
    {
        int n = 0;
        for (int y = centre.y - halfH; y <= centre.y + halfH; ++y)
            for (int x = centre.x - halfW; x <= centre.x + halfW; ++x)
                if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
                    test(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)))
                    ++n;
        return n;
    }
    static bool Dark(unsigned char r, unsigned char g, unsigned char b)
    {
        return r < 100 && g < 100 && b < 100;
    }
    static bool Red(unsigned char r, unsigned char g, unsigned char b)
    {
        return r > 200 && g < 80 && b < 80;
    }
    static bool Magenta(unsigned char r, unsigned char g, unsigned char b)
    {
        return r > 200 && g < 80 && b > 200;
    }
    static bool Green(unsigned char r, unsigned char g, unsigned char b)
    {
        return g > 90 && r < 60 && b < 60;
    }
    static bool Brown(unsigned char r, unsigned char g, unsigned char b)
    {
        return std::abs(r - 95) < 12 && std::abs(g - 67) < 12 && std::abs(b - 46) < 12;
    }

    MainFrame* f = nullptr;
};

TEST_F(ChartsTest, PicturesOfAllFourViewsWithProfileLimitsAndLabels)
{
    // Before, this only counted red pixels, which the red TN and MN marks
    // give without any track, and never looked at the hatching.
    AddProfile();
    f->m_BackgroundType = 1;
    f->m_ShowTimeLabels = true;
    const struct
    {
        View view;
        const char* name;
    } views[] = {{View::Horizon, "horizon"},
                 {View::SkyAzEl, "sky-azel"},
                 {View::XOverY, "sky-x-over-y"},
                 {View::YOverX, "sky-y-over-x"}};
    const wxPoint all(kWidth / 2, kHeight / 2);
    for (bool xy : {false, true})
    {
        f->m_ShowAzElLimits = !xy;
        f->m_ShowXYLimits = xy;
        StationScene::SetAzElLimits(*f);
        StationScene::SetXYLimits(*f);
        for (const auto& v : views)
        {
            SCOPED_TRACE(::testing::Message() << v.name << (xy ? " xy" : " az-el"));
            SetView(v.view);
            f->m_Track.points.clear();
            f->m_Labels.m_List.clear();
            f->m_TrackPresent = false;
            f->m_ShowAntennaLimits = true;
            const int marksOnly = Count(Draw(), all, kWidth / 2, kHeight / 2, Red);
            ComputePass();
            f->m_ShowAntennaLimits = false;
            const wxImage unlimited = Draw();
            f->m_ShowAntennaLimits = true;
            const wxImage image = Draw();
            SavePicture(image,
                        wxString::Format("chart-%s-%s", v.name, xy ? "xy-limits" : "azel-limits"));

            // The marks are red without a pass; the track adds its own red.
            EXPECT_GT(marksOnly, 0);
            EXPECT_GT(Count(image, all, kWidth / 2, kHeight / 2, Red), marksOnly + 300);

            // Hatching changes the picture outside the reach only.
            auto changed = [&](double az, double el) {
                const wxPoint at = Pixel(az, el);
                int n = 0;
                for (int y = at.y - 5; y <= at.y + 5; ++y)
                    for (int x = at.x - 5; x <= at.x + 5; ++x)
                        n += image.GetRed(x, y) != unlimited.GetRed(x, y) ||
                             image.GetGreen(x, y) != unlimited.GetGreen(x, y) ||
                             image.GetBlue(x, y) != unlimited.GetBlue(x, y);
                return n;
            };
            const bool xOverY = f->m_XOverY;
            auto look = [&](double x, double y) {
                double az = 0;
                double el = 0;
                XYToAzEl(x, y, az, el, xOverY);
                return std::make_pair(az > 180 ? az - 360 : az, el);
            };
            std::vector<std::pair<double, double>> inside, outside;
            if (xy)
            {
                inside = {look(20, 20), look(-30, 30), look(40, -50)};
                outside = {look(-75, 10), look(10, -80), look(70, 10)};
            }
            else
            {
                inside = {{4, 40}, {-86, 40}, {64, 30}};
                outside = {{164, 40}, {4, 85}, {-44, 2.5}};
            }
            for (const auto& q : inside)
                EXPECT_EQ(changed(q.first, q.second), 0) << "inside at " << q.first << ", " << q.second;
            for (const auto& q : outside)
                EXPECT_GT(changed(q.first, q.second), 10) << "outside at " << q.first << ", " << q.second;
        }
    }
    EXPECT_EQ(f->m_EpochYearText,
              wxString::Format("%i", static_cast<int>(CMagneticDeclination::GetCurrentYear())));
}

TEST_F(ChartsTest, HatchingFollowsTheReachWhicheverWayItLies)
{
    f->m_ShowAzElLimits = true;
    const struct
    {
        double latitude, left, right, lower, upper;
        std::vector<double> hatched, clear; // azimuths probed at elevation 45
    } cases[] = {
        // Southern site, reach through north: -180..-90 and 90..180 hatched.
        {-34, -90, 90, 0, 90, {-135, 135}, {-45, 0, 45}},
        // Northern site: the same limits mean the same reach (the left limit
        // was once taken as 270 and the left side left unhatched).
        {34, -90, 90, 0, 90, {-135, 135}, {-45, 45}},
        // A reach through south hatches the northern half only.
        {34, 90, -90, 0, 90, {-45, 45}, {-135, 135}},
        // Both elevation limits above the top of the scale: nothing in reach
        // (this was once drawn above the plot area, out of sight).
        {-34, 0, 0, 95, 100, {-135, -45, 45, 135}, {}},
        // Upper limit 30: above it hatched, across the reach only.
        {-34, -90, 90, 0, 30, {-45, 45, -135}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.latitude << " " << c.left << ".." << c.right
                                          << " el " << c.lower << ".." << c.upper);
        f->m_Latitude = c.latitude;
        f->m_LimAzLeft = c.left;
        f->m_LimAzRight = c.right;
        f->m_LimElLower = c.lower;
        f->m_LimElUpper = c.upper;
        const wxImage image = Draw();
        // Boxes between the grid lines (every 30 degrees, every 10 degrees).
        for (double az : c.hatched)
            EXPECT_GT(Count(image, Pixel(az + 4, 45), 8, 8, Dark), 5) << "azimuth " << az;
        for (double az : c.clear)
            EXPECT_EQ(Count(image, Pixel(az + 4, 45), 8, 8, Dark), 0) << "azimuth " << az;
    }
}

TEST_F(ChartsTest, XYLimitsAtTheirExtremesHatchNothing)
{
    for (View view : {View::Horizon, View::SkyAzEl, View::XOverY})
    {
        SCOPED_TRACE(static_cast<int>(view));
        SetView(view);
        f->m_ShowXYLimits = false;
        const wxImage plain = Draw();
        f->m_ShowXYLimits = true;
        const wxImage limited = Draw();
        PlotPanel& p = *f->m_PlotPanel;
        int differing = 0;
        for (int y = p.plotTop; y <= p.plotBottom; ++y)
            for (int x = p.plotLeft; x <= p.plotRight; ++x)
                differing += plain.GetRed(x, y) != limited.GetRed(x, y) ||
                             plain.GetGreen(x, y) != limited.GetGreen(x, y);
        // The header gains its limits line; the plot stays as it was.
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(ChartsTest, XYLimitsHatchBeyondTheirAngles)
{
    f->m_ShowXYLimits = true;
    f->m_LimXLower = -30; // west of about azimuth 240 low down: out of reach
    f->m_LimXUpper = 90;
    SetView(View::Horizon);
    wxImage image = Draw();
    EXPECT_GT(Count(image, Pixel(-86, 5), 8, 8, Dark), 5);
    EXPECT_EQ(Count(image, Pixel(94, 5), 8, 8, Dark), 0);
    SetView(View::SkyAzEl);
    image = Draw();
    EXPECT_GT(Count(image, Pixel(-86, 5), 6, 6, Dark), 5);
    EXPECT_EQ(Count(image, Pixel(94, 5), 6, 6, Dark), 0);
}

TEST_F(ChartsTest, FullSkyLimitsOfAnySizeAreReducedToOneTurn)
{
    SetView(View::SkyAzEl);
    f->m_ShowAzElLimits = true;
    f->m_LimAzLeft = -90 - 3600; // the same reach as -90..90
    f->m_LimAzRight = 90 + 7200;
    f->m_LimElUpper = 90;
    const wxImage image = Draw();
    EXPECT_GT(Count(image, Pixel(175, 45), 6, 6, Dark), 5);
    EXPECT_EQ(Count(image, Pixel(5, 45), 6, 6, Dark), 0);
}

TEST_F(ChartsTest, PassThroughSouthIsBrokenOnBothCharts)
{
    f->m_Track.points = {{170, 30}, {175, 30}, {-175, 30}, {-170, 30}, {0, -90}, {10, 20}, {20, 20}};
    f->m_Latitude = 34;
    SetView(View::Horizon);
    wxImage image = Draw();
    EXPECT_GT(Count(image, Pixel(172, 30), 1, 3, Red), 0);
    EXPECT_EQ(Count(image, Pixel(0, 30), 3, 3, Red), 0) << "no line across the chart";
    EXPECT_EQ(Count(image, Pixel(15, 25), 3, 3, Red), 0) << "no line across the gap marker";
    SetView(View::SkyAzEl);
    image = Draw();
    EXPECT_GT(Count(image, Pixel(172, 30), 2, 2, Red), 0);
    EXPECT_EQ(Count(image, Pixel(180, 30), 2, 2, Red), 0);
}

TEST_F(ChartsTest, TrackAndMarksFollowAnAxisScaleFromZeroTo360)
{
    // The western half once vanished on such a scale: azimuths stayed in -180..180.
    f->m_AzLeft = 0;
    f->m_AzRight = 360;
    f->m_Track.points = {{-100, 30}, {-90, 30}, {-80, 30}};
    f->m_Colours[8] = ColourMagenta;
    const wxImage image = Draw();
    EXPECT_GT(Count(image, Pixel(270, 30), 1, 3, Red), 0);
    f->DrawNorthMarks(-10);
    const wxImage marks = Snapshot();
    EXPECT_GT(Count(marks, Pixel(350, 2), 2, 2, Magenta), 0);
}

TEST_F(ChartsTest, MagneticNorthMarkStandsAtTheDeclination)
{
    f->m_Colours[8] = ColourMagenta;
    // Horizon chart: 12.3 degrees east, right of true north.
    Draw();
    PlotPanel& p = *f->m_PlotPanel;
    p.dc->SetBrush(*wxWHITE_BRUSH);
    p.dc->SetPen(*wxWHITE_PEN);
    p.dc->DrawRectangle(p.plotLeft, p.plotTop, p.plotRight - p.plotLeft, p.plotBottom - p.plotTop);
    f->DrawNorthMarks(12.3);
    wxImage image = Snapshot();
    const int row = Pixel(0, 2).y;
    std::vector<int> columns;
    for (int x = p.plotLeft; x < p.plotRight; ++x)
        if (Magenta(image.GetRed(x, row), image.GetGreen(x, row), image.GetBlue(x, row)))
            columns.push_back(x);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0], Pixel(0, 2).x);
    EXPECT_EQ(columns[1], Pixel(12.3, 2).x);

    // Full-sky chart: -10 degrees puts MN west of TN at the bottom (north) of the disc.
    SetView(View::SkyAzEl);
    Draw();
    f->DrawNorthMarks(-10);
    image = Snapshot();
    const wxPoint tn = Pixel(0, 2);
    const wxPoint mn = Pixel(-10, 2);
    EXPECT_GT(tn.y, p.polarCentreY);
    EXPECT_LT(mn.x, tn.x);
    EXPECT_GT(Count(image, mn, 1, 1, Magenta), 0);
    EXPECT_GT(Count(image, tn, 1, 1, Magenta), 0);
}

TEST_F(ChartsTest, HorizonLabelsAtTheEndsOfEachRun)
{
    const struct
    {
        double az;
        const char* label;
    } points[] = {{-60, "A"}, {-30, "A"}, {0, "B"}, {30, ""}, {60, ""}};
    for (const auto& q : points)
        f->m_Horizon.AddPoint({q.az, 10, q.label});
    f->m_Horizon.Normalise(false);
    f->m_ShowHorizonLabels = true;
    const wxImage image = Draw();
    const int h = f->m_PlotPanel->dc->GetCharHeight();
    for (const auto& q : points)
    {
        // The text reads upward from the point, centred on its azimuth.
        wxPoint at = Pixel(q.az, 10);
        at.y -= 3 * h / 2;
        const int green = Count(image, at, h / 2, 3 * h / 2, Green);
        if (*q.label)
            EXPECT_GT(green, 3) << q.az;
        else
            EXPECT_EQ(green, 0) << q.az;
    }
}

TEST_F(ChartsTest, HorizonShapeOnBothCharts)
{
    // A profile over a quarter of the sky only, flat at 20 degrees.
    for (double az = 30; az <= 120; az += 10)
        f->m_Horizon.AddPoint({az, 20, ""});
    f->m_Horizon.Normalise(true);
    SetView(View::Horizon);
    wxImage image = Draw();
    // The first point belongs to the outline (it was once left out, cutting
    // a wedge off the shape's left end).
    EXPECT_GT(Count(image, Pixel(31, 18), 1, 1, Brown), 0);
    EXPECT_EQ(Count(image, Pixel(0, 10), 3, 3, Brown), 0);
    SetView(View::SkyAzEl);
    image = Draw();
    EXPECT_GT(Count(image, Pixel(75, 10), 3, 3, Brown), 0);
    // Outside the profile's span the disc stays clear (it was once filled).
    EXPECT_EQ(Count(image, Pixel(250, 10), 3, 3, Brown), 0);
    EXPECT_TRUE(f->m_Horizon.range360);
    SetView(View::Horizon);
    Draw();
    EXPECT_FALSE(f->m_Horizon.range360);
}

TEST_F(ChartsTest, UnusableAxisScaleFallsBackToTheDefault)
{
    const struct
    {
        double left, right, lower, upper;
        bool azimuthKept, elevationKept;
    } cases[] = {{10, 10, 0, 90, false, true},         {100, -100, 10, 50, false, true},
                 {-1e9, 1e9, 0, 90, false, true},       {NAN, 180, 0, 90, false, true},
                 {-180, 180, 45, 45, true, false},      {-100, 100, 0, INFINITY, true, false},
                 {0, 360, -10, 100, true, true}};
    ComputePass(2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.left << " " << c.right << " " << c.lower << " "
                                          << c.upper);
        f->m_AzLeft = c.left;
        f->m_AzRight = c.right;
        f->m_ElLower = c.lower;
        f->m_ElUpper = c.upper;
        Draw();
        EXPECT_EQ(f->m_AzLeft, c.azimuthKept ? c.left : -180);
        EXPECT_EQ(f->m_AzRight, c.azimuthKept ? c.right : 180);
        EXPECT_EQ(f->m_ElLower, c.elevationKept ? c.lower : 0);
        EXPECT_EQ(f->m_ElUpper, c.elevationKept ? c.upper : 90);
    }
}

TEST_F(ChartsTest, DefaultAxisScaleCommand)
{
    f->m_AzLeft = -100;
    f->m_AzRight = 100;
    f->m_ElLower = 10;
    f->m_ElUpper = 50;
    wxCommandEvent event(wxEVT_MENU, ID_DEFAULT_AXES);
    f->OnDefaultAxes(event);
    EXPECT_EQ(f->m_AzLeft, -180);
    EXPECT_EQ(f->m_AzRight, 180);
    EXPECT_EQ(f->m_ElLower, 0);
    EXPECT_EQ(f->m_ElUpper, 90);
}

} // namespace

namespace
{

// Which azimuths (every 5 degrees, probed between the grid lines) the
// horizon profile fills low above the horizon.
TEST_F(ChartsTest, TheNorthTextsNeverTouch)
{
    // Before: when the boxes of "TN" and "MN" only met, the two were drawn
    // side by side with no gap and read as one word, "MNTN".
    SetView(View::Horizon);
    f->m_PlotPanel->SetSize(0, 0, 1024, 700);
    PlotPanel& p = *f->m_PlotPanel;
    f->m_Latitude = 50;
    int seen = 0;
    for (double lon = -30; lon <= 30; lon += 0.5)
    {
        f->m_Longitude = lon;
        f->RedrawPlot();
        const PlotPanel::DrawnText* tn = nullptr;
        const PlotPanel::DrawnText* mn = nullptr;
        for (const PlotPanel::DrawnText& t : p.drawnTexts)
        {
            if (t.text == "TN")
                tn = &t;
            else if (t.text == "MN")
                mn = &t;
        }
        ASSERT_TRUE(tn && mn) << lon;
        // At least one clear column between the two boxes.
        EXPECT_FALSE(mn->box.Intersects(tn->box.Inflate(1, 0)))
            << "longitude " << lon << ": TN at " << tn->box.GetLeft() << ".." << tn->box.GetRight()
            << ", MN at " << mn->box.GetLeft() << ".." << mn->box.GetRight();
        ++seen;
    }
    EXPECT_GT(seen, 100);
}

TEST_F(ChartsTest, ALongSatelliteNameLeavesTheAzimuthTitleCentred)
{
    // Before: a 300-character name was cut with "...", but the name took the
    // room up to the TN/MN legend and the azimuth axis title moved right,
    // off the plot's centre. A name takes the room of its first 24
    // characters and "..." at most: the texts stand as for a name of 25.
    SetView(View::Horizon);
    ComputePass(3);
    PlotPanel& p = *f->m_PlotPanel;
    const wxString title = "Satellite Azimuth (" + DegreeSign + "TN)";
    auto drawn = [&](const wxString& prefix)
    {
        for (const PlotPanel::DrawnText& t : p.drawnTexts)
            if (t.text.StartsWith(prefix))
                return t;
        return PlotPanel::DrawnText{};
    };
    const wxSize sizes[] = {{527, 702},  {760, 560},  {1000, 650},
                            {1200, 800}, {1700, 900}, {1900, 980}};
    for (const wxSize& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        p.SetSize(0, 0, size.x, size.y);
        f->m_TLE.name = wxString('N', 25);
        f->RedrawPlot();
        const wxRect shortName = drawn(title).box;
        ASSERT_FALSE(shortName.IsEmpty());
        const int plotCentre = (p.WorldToPixelX(f->m_AzLeft) + p.WorldToPixelX(f->m_AzRight)) / 2;
        EXPECT_LE(std::abs(shortName.GetLeft() + shortName.GetWidth() / 2 - plotCentre), 2);

        f->m_TLE.name = wxString('N', 300);
        f->RedrawPlot();
        const PlotPanel::DrawnText name = drawn("Satellite: N");
        EXPECT_TRUE(name.text.EndsWith("N...")) << name.text;
        EXPECT_EQ(drawn(title).box, shortName)
            << "the title at " << drawn(title).box.GetLeft() << ", not " << shortName.GetLeft();
        EXPECT_FALSE(name.box.Intersects(shortName));
    }
}

class ProfileFillTest : public ChartsTest
{
protected:
    std::vector<int> FilledAzimuths(bool zenith)
    {
        SetView(zenith ? View::SkyAzEl : View::Horizon);
        const wxImage image = Draw();
        std::vector<int> filled;
        for (int az = -180; az < 180; az += 5)
        {
            const double probe = az + 2.5;
            // Low on the horizon chart, below the arrow heads of the north marks.
            const wxPoint at = Pixel(probe, zenith ? 4 : 2);
            if (Count(image, at, 1, 1, Brown) >= 5)
                filled.push_back(az);
        }
        return filled;
    }
    static std::vector<int> Range(int from, int to) // [from, to) in steps of 5
    {
        std::vector<int> r;
        for (int az = from; az < to; az += 5)
            r.push_back(az > 175 ? az - 360 : az);
        std::sort(r.begin(), r.end());
        return r;
    }
};

TEST_F(ProfileFillTest, TheGapBackToTheFirstPointIsFilledOnlyWhenNoWiderThanTheSteps)
{
    // Before: a profile at 5..355 was left open across north (full-sky chart)
    // and across the seam (horizon chart), and a building from 170 to 190
    // filled the whole width of the horizon chart.
    const struct
    {
        const char* name;
        std::vector<double> azimuths;
        std::vector<int> filled; // probed azimuths, -180..175
    } cases[] = {
        {"5..355 in steps of 10", {}, Range(-180, 180)},
        {"-10..10", {-10, 0, 10}, Range(-10, 10)},
        {"170..190", {170, 180, 190}, Range(170, 190)},
        {"0..360 with a point at 0", {}, Range(-180, 180)},
        // Before: the one step wider than the others (140..180) was left open.
        {"-180..180 with uneven steps",
         {-180, -150, -120, -90, -60, -30, 0, 30, 60, 75, 110, 140, 180},
         Range(-180, 180)},
    };
    for (const auto& c : cases)
    {
        std::vector<double> azimuths = c.azimuths;
        if (azimuths.empty())
        {
            const bool shifted = std::string(c.name).front() == '5';
            for (int az = shifted ? 5 : 0; az <= (shifted ? 355 : 360); az += 10)
                azimuths.push_back(az);
        }
        for (bool zenith : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << c.name << (zenith ? " full sky" : " horizon"));
            f->m_Horizon.Clear();
            for (double az : azimuths)
                f->m_Horizon.AddPoint({az, 10, ""});
            f->m_Horizon.Normalise(true);
            EXPECT_EQ(FilledAzimuths(zenith), c.filled);
        }
    }
}

TEST_F(ProfileFillTest, AnAxisScaleFromZeroTo360ShowsABuildingAcrossNorthAtBothEnds)
{
    f->m_AzLeft = 0;
    f->m_AzRight = 360;
    for (double az : {-10.0, 0.0, 10.0})
        f->m_Horizon.AddPoint({az, 10, ""});
    f->m_Horizon.Normalise(false);
    const wxImage image = Draw();
    EXPECT_GE(Count(image, Pixel(5, 4), 1, 1, Brown), 5);
    EXPECT_GE(Count(image, Pixel(355, 4), 1, 1, Brown), 5);
    EXPECT_EQ(Count(image, Pixel(180, 4), 3, 3, Brown), 0);
}

} // namespace
