// A world-map click taken as the site: each coordinate rounded to whole
// minutes, 30 seconds and more rounding up, 60 minutes carrying.
#include "Common/AMGEntryDlg.h"
#include "Pelorin/MainFrame.h"

#include <gtest/gtest.h>

TEST(SiteRounding, MapPointsRoundToWholeMinutes)
{
    struct Case
    {
        double d, m, s;
        double wantD, wantM;
    };
    const Case cases[] = {
        {33, 59, 45, 34, 0},  // 33°59'45" gives 34°0'0"
        {179, 59, 30, 180, 0}, // 179°59'30" gives 180°0'0"
        {62, 2, 58.88, 62, 3},
        {124, 0, 44.79, 124, 1},
        {10, 5, 29.999, 10, 5},
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.d << " " << c.m << " " << c.s);
        double d = c.d, m = c.m, s = c.s;
        MainFrame::RoundToWholeMinutes(d, m, s);
        EXPECT_EQ(d, c.wantD);
        EXPECT_EQ(m, c.wantM);
        EXPECT_EQ(s, 0);
    }
}

// Before, any zone, easting and northing were converted: zone 80 gave a
// longitude of 297 and zone 0 a central meridian of -183.
TEST(SiteRounding, AmgGridRange)
{
    EXPECT_TRUE(AMGEntryDlg::GridInRange(56, 334000, 6252000));
    EXPECT_TRUE(AMGEntryDlg::GridInRange(1, 0, 0));
    EXPECT_TRUE(AMGEntryDlg::GridInRange(60, 1000000, 10000000));
    EXPECT_FALSE(AMGEntryDlg::GridInRange(0, 500000, 6000000));
    EXPECT_FALSE(AMGEntryDlg::GridInRange(61, 500000, 6000000));
    EXPECT_FALSE(AMGEntryDlg::GridInRange(80, 500000, 6000000));
    EXPECT_FALSE(AMGEntryDlg::GridInRange(56, -1, 6000000));
    EXPECT_FALSE(AMGEntryDlg::GridInRange(56, 1000000.5, 6000000));
    EXPECT_FALSE(AMGEntryDlg::GridInRange(56, 500000, -0.1));
    EXPECT_FALSE(AMGEntryDlg::GridInRange(56, 500000, 10000001));
}
