// The chart arithmetic without a drawing surface: grid and tick steps, the
// site header, azimuths in the chart's window, and the arcs that azimuth
// limits leave out of reach.
#include "Pelorin/ChartLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ChartLayout;

namespace
{

TEST(ChartLayout, StepsFollowTheAxisRanges)
{
    const struct
    {
        double left, right, lower, upper;
        AxisSteps az, el;
    } cases[] = {
        {-180, 180, 0, 90, {30, 2, 15}, {10, 1, 5}},
        {-180, 180, 0, 5, {30, 2, 15}, {10, 1, 5}}, // a wide azimuth range fixes elevation too
        {-100, 100, 0, 90, {10, 1, 5}, {10, 1, 5}},
        {0, 5, 0, 90, {1, 0.1, 0}, {10, 1, 5}}, // only short ticks across
        {0, 1, 0, 10, {0.1, 0.01, 0}, {1, 0.1, 0}},
        {0, 10, 0, 1, {1, 0.1, 0}, {0.1, 0.01, 0}},
        {-105, 105, 0, 10.5, {10, 1, 5}, {10, 1, 5}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.left << ".." << c.right << " x " << c.lower << ".."
                                          << c.upper);
        const ChartSteps s = HorizonChartSteps(c.left, c.right, c.lower, c.upper);
        EXPECT_EQ(s.azimuth.grid, c.az.grid);
        EXPECT_EQ(s.azimuth.tick, c.az.tick);
        EXPECT_EQ(s.azimuth.longTick, c.az.longTick);
        EXPECT_EQ(s.elevation.grid, c.el.grid);
        EXPECT_EQ(s.elevation.tick, c.el.tick);
        EXPECT_EQ(s.elevation.longTick, c.el.longTick);
    }
}

TEST(ChartLayout, SiteHeader)
{
    // 33 deg 52' 7.68" S, 151 deg 12' 33.48" E: Sydney Observatory's coordinates as decimals.
    EXPECT_EQ(SiteLine(-33.8688, 151.2093, ""),
              wxString::FromUTF8("Latitude:  33° 52' 7.68\" S,   Longitude: 151° 12' 33.48\" E"));
    EXPECT_EQ(SiteLine(51.5, -0.25, "Home"),
              wxString::FromUTF8(
                  "Latitude:  51° 30' 0\" N,   Longitude:   0° 15' 0\" W,   Site Name: Home"));
    // Exactly 0 counts as south and west.
    EXPECT_EQ(SiteLine(0, 0, ""),
              wxString::FromUTF8("Latitude:   0° 0' 0\" S,   Longitude:   0° 0' 0\" W"));
    // The seconds round to 60 and carry into the degrees.
    EXPECT_EQ(LatitudeText(-33.99999999), wxString::FromUTF8("Latitude:  34° 0' 0\" S"));
}

TEST(ChartLayout, UsableScales)
{
    EXPECT_TRUE(AzimuthScaleUsable(-180, 180));
    EXPECT_TRUE(AzimuthScaleUsable(0, 360));
    EXPECT_TRUE(AzimuthScaleUsable(10, 10.5));
    EXPECT_FALSE(AzimuthScaleUsable(10, 10));
    EXPECT_FALSE(AzimuthScaleUsable(100, -100));
    EXPECT_FALSE(AzimuthScaleUsable(-1e6, 1e6));
    EXPECT_FALSE(AzimuthScaleUsable(NAN, 180));
    EXPECT_TRUE(ElevationScaleUsable(0, 90));
    EXPECT_TRUE(ElevationScaleUsable(-10, 100));
    EXPECT_FALSE(ElevationScaleUsable(45, 45));
    EXPECT_FALSE(ElevationScaleUsable(0, INFINITY));
}

TEST(ChartLayout, AzimuthsFoldIntoTheWindow)
{
    EXPECT_EQ(FoldAzimuth(-90, 0), 270);
    EXPECT_EQ(FoldAzimuth(270, -180), -90);
    EXPECT_EQ(FoldAzimuth(180, -180), 180);
    EXPECT_EQ(FoldAzimuth(-180, -180), -180);
    EXPECT_EQ(FoldAzimuth(725, -180), 5);
    EXPECT_EQ(FoldAzimuth(-10, 10), 350);
    EXPECT_EQ(ReduceAzimuth(-3690), 270);
    EXPECT_EQ(ReduceAzimuth(360), 0);
}

void ExpectArcs(const std::vector<Arc>& got, const std::vector<Arc>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].from, want[i].from, 1e-9) << i;
        EXPECT_NEAR(got[i].to, want[i].to, 1e-9) << i;
    }
}

TEST(ChartLayout, ArcsOutOfAndInReach)
{
    const struct
    {
        double limitLeft, limitRight, left, right;
        std::vector<Arc> unreachable, reachable;
    } cases[] = {
        // Reach through north on the default scale.
        {-90, 90, -180, 180, {{-180, -90}, {90, 180}}, {{-90, 90}}},
        // The same limits written 0..360 and beyond one turn.
        {270, 90, -180, 180, {{-180, -90}, {90, 180}}, {{-90, 90}}},
        {-90 - 3600, 90 + 720, -180, 180, {{-180, -90}, {90, 180}}, {{-90, 90}}},
        // Reach through south: its halves lie at both ends of the scale.
        {90, -90, -180, 180, {{-90, 90}}, {{-180, -90}, {90, 180}}},
        // On a 0..360 scale.
        {-90, 90, 0, 360, {{90, 270}}, {{0, 90}, {270, 360}}},
        // The scale lies wholly outside the reach.
        {0, 10, 20, 80, {{20, 80}}, {}},
        // A whole turn of reach.
        {-180, 180, -180, 180, {}, {{-180, 180}}},
        // No azimuth limit.
        {0, 0, -180, 180, {}, {{-180, 180}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.limitLeft << ".." << c.limitRight << " on "
                                          << c.left << ".." << c.right);
        ExpectArcs(UnreachableArcs(c.limitLeft, c.limitRight, c.left, c.right), c.unreachable);
        ExpectArcs(ReachableArcs(c.limitLeft, c.limitRight, c.left, c.right), c.reachable);
    }
    const std::vector<double> images = AzimuthImages(-90, -360, 360);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0], -90);
    EXPECT_EQ(images[1], 270);
}

} // namespace
