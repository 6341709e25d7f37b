/*
 * Checks the numeric helpers with fixed values: clamped and full-circle angles in radians or
 * degrees, integer powers, number text, and conversion between azimuth/elevation and the two shaft
 * angles of an antenna mount. Tables of cases run in loops, with the inputs traced so that a
 * failure names its row. Exact comparison is used where clamping, folding or a special case fixes
 * the result, and a tolerance where trigonometry rounds. The last test feeds one mount conversion
 * into the other and expects the starting direction back.
 */
#include "Common/MathHelpers.h"
#include "Common/Platform.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace TestSupport;

TEST(MathHelpers, ArcSinClampsOutsideTheUnitRange)
{
    // The limit is half of 3.14159265358979, the shortened pi, so the exact comparison would fail
    // against the double nearest to pi/2.
    EXPECT_EQ(ArcSin(1.0000001), 1.570796326794895);
    EXPECT_EQ(ArcSin(-7.0), -1.570796326794895);
    EXPECT_EQ(ArcSinDeg(-1.0), -90.0);
    EXPECT_EQ(ArcSinDeg(1.5), 90.0);
    EXPECT_NEAR(ArcSin(0.5), std::asin(0.5), 1e-15);
    EXPECT_NEAR(ArcSinDeg(0.5), 30.0, 1e-12);
}

TEST(MathHelpers, ArcTan2CoversTheFullCircleWithYFirst)
{
    struct Case
    {
        double y, x, expected;
    } cases[] = {
        {0, 0, 0.0},
        {0, 1, 0.0},
        {1, 0, 1.570796326794895},
        {0, -1, 3.14159265358979},
        {-1, 0, 4.712388980384685},
        {1, 1, 0.7853981633974483},
        {1, -1, 2.356194490192343},
        {-1, -1, 3.926990816987238},
        // 2 pi + atan(-0.5) with pi = 3.14159265358979: just below 2 pi.
        {-0.5, 1, 5.819537698178774},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "y=" << c.y << " x=" << c.x);
        // The shortened pi is about 3e-15 below the true one, and twice that for a whole turn, so
        // 1e-14 admits either constant.
        EXPECT_NEAR(ArcTan2(c.y, c.x), c.expected, 1e-14);
    }
}

TEST(MathHelpers, ArcTan2NeverReachesAWholeTurn)
{
    // Before, a tiny negative angle rounded up to exactly 2 pi.
    for (double y : {-1e-300, -1e-17, -4.9e-324, -1e-16})
    {
        SCOPED_TRACE(testing::Message() << "y=" << y);
        // Doubles near 2 pi lie about 8.9e-16 apart, so adding any of these angles to 2 pi gives 2
        // pi itself, which has to be folded to 0.
        const double a = ArcTan2(y, 1.0);
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 2 * 3.14159265358979);
    }
    EXPECT_EQ(ArcTan2(-1e-300, 1.0), 0.0);
}

TEST(MathHelpers, IntPowerByRepeatedMultiplication)
{
    EXPECT_EQ(IntPower(2, -3), 0.125);
    EXPECT_EQ(IntPower(0, 0), 1.0);
    EXPECT_EQ(IntPower(-3, 3), -27.0);
    EXPECT_EQ(IntPower(10, 0), 1.0);
    // |INT_MIN| is taken without overflow, and a power past the range of
    // double ends the loop early with the sign repeated multiplication gives.
    EXPECT_EQ(IntPower(1.0, INT_MIN), 1.0);
    // INT_MAX is odd, so the sign stays negative; INT_MAX - 1 below is even and gives the positive
    // infinity.
    EXPECT_EQ(IntPower(-1.0, INT_MAX), -1.0);
    EXPECT_EQ(IntPower(2.0, INT_MIN), 0.0);
    EXPECT_EQ(IntPower(-2.0, INT_MAX), -HUGE_VAL);
    EXPECT_EQ(IntPower(-2.0, INT_MAX - 1), HUGE_VAL);
    // 1.5 to the 7th is 2187/128, which a double holds exactly, so the order of the
    // multiplications cannot affect the comparison.
    EXPECT_EQ(IntPower(1.5, 7), 1.5 * 1.5 * 1.5 * 1.5 * 1.5 * 1.5 * 1.5);
}

TEST(MathHelpers, FormatNumberFixedAndExponentForms)
{
    struct Case
    {
        // The form is chosen by magnitude, before rounding: 0.001 with 2 decimals stays fixed,
        // becomes 0.00 and is cut to "0". Only the fixed form loses trailing zeros; 9.990e-04
        // keeps its own.
        double x;
        unsigned decimals;
        const char* expected;
    } cases[] = {
        {0, 3, "0"},
        {0.001, 3, "0.001"}, // the bounds themselves are fixed form
        {0.000999, 3, "9.990e-04"},
        {0.0005, 3, "5.000e-04"},
        {-0.0005, 1, "-5.0e-04"},
        {10000000, 3, "10000000"},
        {12345678, 3, "1.235e+07"},
        {12.5, 3, "12.5"},
        {100, 1, "100"},
        {-2, 6, "-2"},
        {-45, 3, "-45"},
        {0.001, 2, "0"},
        {151.2093, 6, "151.2093"},
        {-33.86785, 6, "-33.86785"},
        {100, 0, "100"}, // no decimal point: no zero is removed
        {-0.04, 1, "0"}, // a negative value that rounds to zero shows no sign
        {-0.0, 3, "0"},
        {-0.004, 2, "0"},
        {-0.05001, 1, "-0.1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " with " << c.decimals);
        EXPECT_EQ(FormatNumber(c.x, c.decimals), c.expected);
        // The two forms agree here only because the decimal mark in force is a point.
        EXPECT_EQ(FormatNumberC(c.x, c.decimals), c.expected);
    }
}

TEST(MathHelpers, UnsignedZeroDropsOnlyTheSignOfAPrintedZero)
{
    struct Case
    {
        double x;
        // Must equal the precision in the format, since it decides whether the value will print as
        // zero: -0.04 does with one decimal, -0.05001 does not.
        int decimals;
        const char* format;
        const char* expected;
    } cases[] = {
        {-0.11, 0, "%4.0f", "   0"},    {-0.49, 0, "%1.0f", "0"},
        {-0.5, 0, "%1.0f", "0"}, // printf rounds it to even: a zero
        {-0.51, 0, "%1.0f", "-1"},      {-0.04, 1, "%4.1f", " 0.0"},
        {-0.05001, 1, "%4.1f", "-0.1"}, {-0.0, 1, "%5.1f", "  0.0"},
        {0.04, 1, "%4.1f", " 0.0"},     {-12.34, 1, "%5.1f", "-12.3"},
        {-1.0, 0, "%1.0f", "-1"},       {-0.004, 2, "%.2f", "0.00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " with " << c.decimals);
        const std::string shown = Platform::FormatCStd(c.format, UnsignedZero(c.x, c.decimals));
        EXPECT_EQ(shown, c.expected);
    }
    // NaN compares unequal even to itself, so EXPECT_EQ could not test this.
    EXPECT_TRUE(std::isnan(UnsignedZero(std::nan(""), 1)));
}

TEST(MathHelpers, FormatNumberFollowsTheLocaleAndTheFileFormKeepsThePoint)
{
    ScopedNumericLocale de("de_DE.UTF-8");
    // Without the locale the comma expectations below mean nothing, so the test stops here.
    ASSERT_TRUE(de.Ok()) << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(FormatNumber(12.5, 3), "12,5");
    EXPECT_EQ(FormatNumber(100, 1), "100"); // the trailing comma goes too
    EXPECT_EQ(FormatNumber(0.000999, 3), "9,990e-04");
    EXPECT_EQ(FormatNumberC(12.5, 3), "12.5");
    EXPECT_EQ(FormatNumberC(100, 1), "100");
    EXPECT_EQ(FormatNumberC(0.000999, 3), "9.990e-04");
    EXPECT_EQ(FormatNumberC(-151.2093, 6), "-151.2093");
}

TEST(MathHelpers, AzElToXYKnownDirections)
{
    double x = 0, y = 0;
    // Due east on the horizon has neither a north nor an upward part, which leaves y undetermined;
    // 90 is the value held to.
    AzElToXY(90, 0, x, y, true);
    EXPECT_EQ(x, 90.0);
    EXPECT_EQ(y, 90.0);

    AzElToXY(180, 0, x, y, true);
    EXPECT_EQ(y, -90.0);
    EXPECT_NEAR(x, 0.0, 1e-9);

    AzElToXY(270, 45, x, y, false); // azimuth taken as -90
    EXPECT_NEAR(x, -45.0, 1e-9);
    EXPECT_NEAR(y, 0.0, 1e-9);

    // This direction is 0.5 north, 0.5 east and 0.7071 up: x = asin(0.5) = 30 and y = atan(0.5 /
    // 0.7071) = 35.264. The other mount swaps the two results.
    AzElToXY(45, 45, x, y, true);
    EXPECT_NEAR(x, 30.0, 1e-9);
    EXPECT_NEAR(y, 35.26438968, 1e-6);

    AzElToXY(45, 45, x, y, false);
    EXPECT_NEAR(x, 35.26438968, 1e-6);
    EXPECT_NEAR(y, 30.0, 1e-9);

    AzElToXY(200, -10, x, y, false); // below the horizon: horizon angle of its half
    EXPECT_EQ(x, -90.0);
    // Due north has no east or west part, so x stays at 0 instead of going to either end stop.
    AzElToXY(0, -10, x, y, false);
    EXPECT_EQ(x, 0.0);
}

TEST(MathHelpers, XYToAzElKnownAngles)
{
    // Neither angle may come back negative, so an output left unwritten shows up as -1.
    double az = -1, el = -1;
    XYToAzEl(30, 0, az, el, true);
    EXPECT_EQ(az, 90.0);
    EXPECT_NEAR(el, 60.0, 1e-9);

    XYToAzEl(0, -20, az, el, false);
    EXPECT_NEAR(az, 180.0, 1e-9);
    EXPECT_NEAR(el, 70.0, 1e-9);

    XYToAzEl(10, 90, az, el, true);
    EXPECT_EQ(el, 0.0);
    EXPECT_NEAR(az, 10.0, 1e-9);

    // West comes back as 270, not -90, because azimuth runs from 0 up to 360.
    XYToAzEl(-30, 0, az, el, true);
    EXPECT_EQ(az, 270.0);
    // At the zenith every azimuth fits; 0 is the one expected.
    XYToAzEl(0, 0, az, el, true);
    EXPECT_EQ(az, 0.0);
    EXPECT_NEAR(el, 90.0, 1e-9);
}

// Above the horizon the two conversions are inverse for either mount. Very
// close to the zenith the arcsine shaft loses precision, so the table stops
// at 89.99 degrees of elevation.
TEST(MathHelpers, MountAnglesRoundTripAboveTheHorizon)
{
    // Values close to 90, 180 and 360 catch a wrong quadrant on either side of a turn.
    const double azimuths[] = {0,   0.5,   45,  89.999, 90,  135,  179.5,
                               180, 180.5, 225, 270,    300, 359.9};
    const double elevations[] = {0.01, 1, 10, 30, 45, 60, 80, 89, 89.9, 89.99};
    for (bool xOverY : {true, false})
        for (double az : azimuths)
            for (double el : elevations)
            {
                SCOPED_TRACE(testing::Message()
                             << (xOverY ? "X over Y" : "Y over X") << " az=" << az << " el=" << el);
                double x = 0, y = 0, az2 = -1, el2 = -1;
                AzElToXY(az, el, x, y, xOverY);
                EXPECT_TRUE(x >= -90 && x <= 90 && y >= -90 && y <= 90);
                XYToAzEl(x, y, az2, el2, xOverY);
                EXPECT_TRUE(az2 >= 0 && az2 < 360) << az2;
                // Takes the difference the short way round: 359.9999999999 against 0 counts as
                // -1e-10, not almost 360.
                double daz = std::remainder(az2 - az, 360.0);
                EXPECT_NEAR(daz, 0.0, 1e-9);
                EXPECT_NEAR(el2, el, 1e-9);
            }
}
