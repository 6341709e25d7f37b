// The pass the main window computes on a site change, with the orbits of its
// earlier runs kept: always the pass a fresh window computes at that site,
// after other sites, other track settings and another element set.
#include "Common/DateTimeUtils.h"
#include "Pelorin/MainFrame.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace TestSupport;
namespace bpt = boost::posix_time;

namespace
{
TLEData IssTle(bool laterEpoch)
{
    TLEData tle;
    tle.name = laterEpoch ? "ISS (A DAY LATER)" : "ISS (ZARYA)";
    tle.line1 = laterEpoch
                    ? "1 25544U 98067A   08265.51782528 -.00002182  00000-0 -11606-4 0  2928"
                    : "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    return tle;
}

struct Settings
{
    const char* what;
    bool laterEpoch;
    int hours;
    int labelSeconds;
    double latitude, longitude, altitudeM;
};

void Apply(MainFrame& f, const Settings& s)
{
    if (f.m_TLE.line1 != IssTle(s.laterEpoch).line1)
    {
        f.m_TLE = IssTle(s.laterEpoch);
        ASSERT_TRUE(f.m_Sat.SetTLE(f.m_TLE));
        f.m_TLELoaded = true;
        // The start goes with the element set, 90 seconds after its epoch, so a window that comes
        // back to the first set has its first start again.
        f.m_TrackStart = PtimeToWxDateTime(f.m_Sat.GetEpoch(false) + bpt::seconds(90));
    }
    f.m_TrackHours = s.hours;
    f.m_LabelStepSeconds = s.labelSeconds;
    f.m_Latitude = s.latitude;
    f.m_Longitude = s.longitude;
    f.m_AltitudeM = s.altitudeM;
    f.SplitSiteCoordinates();
    f.Recalculate(true);
}

// Stricter than ==: 0.0 and -0.0 differ here, while a NaN equals a NaN of the same bits.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class SitePassTest : public ::testing::Test
{
protected:
    MainFrame* NewFrame()
    {
        auto* f = new MainFrame;
        f->m_StartMaximised = false;
        f->SetSize(900, 650);
        f->Show();
        Waits::Shown(*f);
        return f;
    }
    // The windows are all told to go before the first wait. An ASSERT that fails in the test's
    // loop leaves the fresh window in the list, so it is closed here too.
    void TearDown() override
    {
        for (MainFrame* f : m_Frames)
            f->Destroy();
        for (MainFrame* f : m_Frames)
            Waits::Gone(f);
    }
    std::vector<MainFrame*> m_Frames;
};

} // namespace

TEST_F(SitePassTest, EachRecalculationShowsTheFreshWindowsPass)
{
    // The steps change the site, then the altitude alone, the hours, the label step and the
    // element set. The last one has the values of the first again, at a time when the kept window
    // has been through all the others.
    const Settings steps[] = {
        {"Sydney", false, 24, 0, -33.8688, 151.2093, 58},
        {"London", false, 24, 0, 51.4779, -0.0015, 46},
        {"higher", false, 24, 0, 51.4779, -0.0015, 2500},
        {"shorter window", false, 12, 0, 51.4779, -0.0015, 2500},
        {"other label step", false, 12, 30, 51.4779, -0.0015, 2500},
        {"later epoch", true, 12, 30, 51.4779, -0.0015, 2500},
        {"Sydney again", true, 12, 30, -33.8688, 151.2093, 58},
        {"first settings", false, 24, 0, -33.8688, 151.2093, 58},
    };
    MainFrame* kept = NewFrame();
    m_Frames.push_back(kept);
    for (const Settings& s : steps)
    {
        SCOPED_TRACE(s.what);
        Apply(*kept, s);
        MainFrame* fresh = NewFrame();
        m_Frames.push_back(fresh);
        Apply(*fresh, s);

        ASSERT_TRUE(kept->m_TrackPresent);
        EXPECT_FALSE(kept->m_PassFailed);
        // The sizes must agree before the loop reads both lists with one index.
        ASSERT_EQ(kept->m_Track.points.size(), fresh->m_Track.points.size());
        int differing = 0;
        for (size_t i = 0; i < kept->m_Track.points.size(); ++i)
            if (!SameBits(kept->m_Track.points[i].azimuth, fresh->m_Track.points[i].azimuth) ||
                !SameBits(kept->m_Track.points[i].elevation, fresh->m_Track.points[i].elevation))
                ++differing;
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(SameBits(kept->m_Track.maxElevation, fresh->m_Track.maxElevation));
        EXPECT_EQ(kept->m_Track.name, fresh->m_Track.name);

        ASSERT_EQ(kept->m_Labels.m_List.size(), fresh->m_Labels.m_List.size());
        auto f = fresh->m_Labels.m_List.begin();
        for (const AzElLabel& label : kept->m_Labels.m_List)
        {
            if (!SameBits(label.m_Az, f->m_Az) || !SameBits(label.m_El, f->m_El) ||
                label.m_Time != f->m_Time)
                ++differing;
            ++f;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(kept->m_Labels.m_SatName, fresh->m_Labels.m_SatName);
        EXPECT_EQ(kept->m_Sat.t, fresh->m_Sat.t);

        fresh->Destroy();
        // The fresh window is the last one pushed; it leaves the list here so that TearDown does
        // not destroy it a second time.
        m_Frames.pop_back();
        Waits::Gone(fresh);
    }
}
