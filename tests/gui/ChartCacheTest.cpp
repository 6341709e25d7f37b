// The chart's unchanging layers kept between redraws: a redraw that takes
// them from the cache gives the same pixels as one that draws everything,
// after a site change, a resize, an options change and a background change.
#include "Common/Colours.h"
#include "Common/DateTimeUtils.h"
#include "Pelorin/MainFrame.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>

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

struct ViewCase
{
    const char* name;
    bool zenith, xy, xOverY;
};
const ViewCase kViews[] = {{"horizon", false, false, false},
                           {"sky-azel", true, false, false},
                           {"sky-x-over-y", true, true, true},
                           {"sky-y-over-x", true, true, false}};

class ChartCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f = new MainFrame;
        Resize(1000, 700);
        f->m_TLE = IssTle();
        ASSERT_TRUE(f->m_Sat.SetTLE(f->m_TLE));
        f->m_TLELoaded = true;
        f->m_TrackStart = PtimeToWxDateTime(f->m_Sat.GetEpoch(true));
        f->m_TrackHours = 24;
        for (int az = -180; az <= 180; az += 15)
            f->m_Horizon.AddPoint({static_cast<double>(az), 3 + (az + 180) % 40 / 4.0,
                                   az % 60 == 0 ? "Ridge" : ""});
        f->m_Horizon.Normalise(true);
        f->m_HorizonFile = "/srv/station/Horizon.txt";
        f->m_ShowHorizon = true;
        f->m_ShowHorizonLabels = true;
        f->m_ShowTimeLabels = true;
        f->m_ShowAntennaLimits = true;
        f->m_LimAzLeft = -150;
        f->m_LimAzRight = 120;
        f->m_LimElLower = 5;
        f->m_LimElUpper = 80;
        f->m_BackgroundType = 1;
        f->m_BackgroundLocation = 1;
        MoveSite(-33.87, 151.21);
    }
    void TearDown() override
    {
        f->Destroy();
        PumpEvents(20);
    }

    void Resize(int width, int height)
    {
        f->m_PlotPanel->SetSize(0, 0, width, height);
    }
    void MoveSite(double latitude, double longitude)
    {
        f->m_Latitude = latitude;
        f->m_Longitude = longitude;
        ASSERT_TRUE(f->m_Track.Calc(f->m_Sat, latitude, longitude, f->m_AltitudeKm, 0, 24 * 60, 1));
        ASSERT_TRUE(f->m_Labels.CalcPass(f->m_Sat, latitude, longitude, f->m_AltitudeKm, 0,
                                         24 * 60, 1));
        f->m_TrackPresent = true;
    }
    void SetView(const ViewCase& v)
    {
        f->m_ZenithView = v.zenith;
        f->m_XYView = v.xy;
        f->m_XOverY = v.xOverY;
        f->m_ShowAzElLimits = !v.xy;
        f->m_ShowXYLimits = v.xy;
    }
    wxImage Draw(bool cached)
    {
        f->m_ChartCacheEnabled = cached;
        f->RedrawPlot();
        const wxBitmap& b = *f->m_PlotPanel->bitmap;
        return b.GetSubBitmap(wxRect(0, 0, b.GetWidth(), b.GetHeight())).ConvertToImage();
    }
    // Pixels that differ between two pictures of the same size.
    static long Differing(const wxImage& a, const wxImage& b)
    {
        if (a.GetSize() != b.GetSize())
            return -1;
        const unsigned char* p = a.GetData();
        const unsigned char* q = b.GetData();
        long n = 0;
        const long count = static_cast<long>(a.GetWidth()) * a.GetHeight();
        for (long i = 0; i < count; ++i)
            n += p[3 * i] != q[3 * i] || p[3 * i + 1] != q[3 * i + 1] || p[3 * i + 2] != q[3 * i + 2];
        return n;
    }
    // A cached redraw (twice: filling the cache, then taken from it) against
    // a redraw of everything.
    void ExpectSameAsFullRedraw(const char* after)
    {
        SCOPED_TRACE(after);
        const wxImage full = Draw(false);
        const wxImage filling = Draw(true);
        const wxImage fromCache = Draw(true);
        EXPECT_EQ(Differing(full, filling), 0);
        EXPECT_EQ(Differing(full, fromCache), 0);
    }

    MainFrame* f = nullptr;
};

TEST_F(ChartCacheTest, RedrawFromTheCacheMatchesAFullRedraw)
{
    for (const ViewCase& v : kViews)
    {
        SCOPED_TRACE(v.name);
        SetView(v);
        ExpectSameAsFullRedraw("first drawing");
        Draw(true);
        MoveSite(51.48, -0.0015);
        ExpectSameAsFullRedraw("site change");
        Draw(true);
        Resize(1280, 900);
        ExpectSameAsFullRedraw("resize");
        Draw(true);
        f->m_BackgroundType = 3;
        f->m_BackTopColour = wxColour(10, 20, 90);
        f->m_BackBottomColour = wxColour(200, 210, 255);
        ExpectSameAsFullRedraw("gradient background");
        Draw(true);
        f->m_BackgroundLocation = 0;
        ExpectSameAsFullRedraw("background over the whole panel");
        Draw(true);
        // What the options dialog changes: colours, fonts, the title.
        f->m_Colours[3] = wxColour(0, 0, 160);
        f->m_Colours[5] = wxColour(240, 240, 200);
        f->m_FontFactors[7] = 3.0;
        f->m_Title = "PASSES OVER THE STATION";
        ExpectSameAsFullRedraw("options change");
        // Back to the start for the next view.
        f->m_BackgroundType = 1;
        f->m_BackgroundLocation = 1;
        f->SetDefaultColours();
        f->SetDefaultFonts();
        f->m_Title = "SATELLITE ORBIT VISIBLE FROM EARTH STATION";
        Resize(1000, 700);
        MoveSite(-33.87, 151.21);
    }
}

TEST_F(ChartCacheTest, InvalidationTakesAChangeTheKeyCannotSee)
{
    // A picture changed in place keeps its pointer: the cache cannot see it
    // until it is told.
    SetView(kViews[0]);
    f->m_BackgroundLocation = 0;
    Draw(true);
    {
        wxMemoryDC dc(*f->m_SkyBitmap);
        dc.SetBrush(*wxGREEN_BRUSH);
        dc.SetPen(*wxGREEN_PEN);
        dc.DrawRectangle(0, 0, f->m_SkyBitmap->GetWidth(), f->m_SkyBitmap->GetHeight());
    }
    const wxImage stale = Draw(true);
    const wxImage full = Draw(false);
    EXPECT_GT(Differing(stale, full), 1000);
    f->InvalidateChartCache();
    EXPECT_EQ(Differing(Draw(true), full), 0);
}

} // namespace
