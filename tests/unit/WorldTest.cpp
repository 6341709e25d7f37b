#include "Common/World.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TestSupport;

namespace
{

// The program's own text, with the degree sign written out.
wxString Dms(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

} // namespace

TEST(World, FormatDMSRoundsCarriesAndNamesTheHemisphere)
{
    struct Case
    {
        double degrees;
        bool latitude;
        const char* expected;
    } cases[] = {
        {-33.8688, true, "33\xC2\xB0 52' 7.68\" S"},
        {151.2093, false, "151\xC2\xB0 12' 33.48\" E"},
        {10.999999999, true, "11\xC2\xB0 0' 0\" N"},       // seconds carry twice
        {-179.99999999, false, "180\xC2\xB0 0' 0\" W"},
        {-0.0000001, false, "0\xC2\xB0 0' 0\" W"},
        {-0.0, true, "0\xC2\xB0 0' 0\" N"},                // negative zero counts as positive
        {45.5125, true, "45\xC2\xB0 30' 45\" N"},
        {12.0034722222, false, "12\xC2\xB0 0' 12.5\" E"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CWorld::FormatDMS(c.degrees, c.latitude), Dms(c.expected));
    }
}

TEST(World, FormatDMSWritesThePointUnderADecimalCommaLocale)
{
    // The file form goes into pointing-list files, whose numbers use '.';
    // the screen form follows the user's separator.
    ScopedNumericLocale de("de_DE.UTF-8");
    ASSERT_TRUE(de.Ok()) << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(CWorld::FormatDMS(-33.8688, true), Dms("33\xC2\xB0 52' 7.68\" S"));
    // Before, the message shown on screen used the file form: "7.68" under de_DE.
    EXPECT_EQ(CWorld::FormatDMSScreen(-33.8688, true), Dms("33\xC2\xB0 52' 7,68\" S"));
    EXPECT_EQ(CWorld::FormatDMSScreen(151.2093, false), Dms("151\xC2\xB0 12' 33,48\" E"));
}

TEST(World, DegreesToDMSCarriesIntoDegrees)
{
    int d = -1, m = -1;
    double s = -1;
    bool positive = false;
    CWorld::DegreesToDMS(59.99999999, d, m, s, positive, 3);
    EXPECT_EQ(d, 60);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 0.0);
    EXPECT_TRUE(positive);

    CWorld::DegreesToDMS(-33.8688, d, m, s, positive, 6);
    EXPECT_EQ(d, 33);
    EXPECT_EQ(m, 52);
    EXPECT_NEAR(s, 7.68, 1e-9);
    EXPECT_FALSE(positive);
}

TEST(World, DMSToDegreesUsesTheFirstFractionalFieldAndRewritesTheFields)
{
    struct Case
    {
        double deg, min, sec;
        bool positive;
        double expected;
        double newDeg, newMin, newSec;
    } cases[] = {
        {33.5, 10, 10, false, -33.5, 33, 30, 0},
        {33, 30.5, 10, true, 33 + 30.5 / 60, 33, 30, 30},
        // whole fields stay as typed, only made absolute; the flag gives the sign
        {-33, 52, 7.68, false, -(33 + 52 / 60.0 + 7.68 / 3600), 33, 52, 7.68},
        {10, -15, -30, true, 10 + 15 / 60.0 + 30 / 3600.0, 10, 15, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.deg << " " << c.min << " " << c.sec);
        double deg = c.deg, min = c.min, sec = c.sec;
        EXPECT_NEAR(CWorld::DMSToDegrees(&deg, &min, &sec, c.positive), c.expected, 1e-12);
        EXPECT_EQ(deg, c.newDeg);
        EXPECT_EQ(min, c.newMin);
        EXPECT_NEAR(sec, c.newSec, 1e-9);

        // The main window passes its fields by reference: the same conversion.
        double rDeg = c.deg, rMin = c.min, rSec = c.sec;
        EXPECT_NEAR(CWorld::DMSToDegrees(rDeg, rMin, rSec, c.positive), c.expected, 1e-12);
        EXPECT_EQ(rDeg, deg);
        EXPECT_EQ(rMin, min);
        EXPECT_EQ(rSec, sec);
    }
}

TEST(World, VincentyDirectReferencePoints)
{
    struct Case
    {
        double lat, lon, bearing, km;
        double lat2, lon2, back;
    } cases[] = {
        {-34, 151, 90, 100, -33.995238, 152.082389, 269.394761},
        {-34, 151, 0, 10, -33.909846, 151, 180},
        {0, 179.9, 90, 100, 0, -179.201685, 270}, // crosses 180 and is wrapped
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon << " bearing " << c.bearing);
        double lat2 = 0, lon2 = 0, back = 0;
        CWorld::VincentyDirect(c.lat, c.lon, c.bearing, c.km, &lat2, &lon2, &back);
        EXPECT_NEAR(lat2, c.lat2, 1e-6);
        EXPECT_NEAR(lon2, c.lon2, 1e-6);
        EXPECT_NEAR(back, c.back, 1e-6);
    }
}

TEST(World, VincentyDirectEdgeCases)
{
    double lat2 = 0, lon2 = 0, back = 0;
    CWorld::VincentyDirect(-34, 151, 37, 0, &lat2, &lon2, &back);
    EXPECT_NEAR(lat2, -34, 1e-12);
    EXPECT_NEAR(lon2, 151, 1e-12);

    // Due south: the back bearing is 360, not 0.
    CWorld::VincentyDirect(-34, 151, 180, 50, &lat2, &lon2, &back);
    EXPECT_EQ(back, 360.0);

    // A full circle of whole bearings stays at the radius and within -180..180.
    for (int bearing = 0; bearing <= 360; bearing += 15)
    {
        SCOPED_TRACE(bearing);
        CWorld::VincentyDirect(-20, 179.95, bearing, 25, &lat2, &lon2, &back);
        EXPECT_TRUE(lon2 > -180.0 && lon2 < 180.0) << lon2;
        EXPECT_TRUE(back >= 0.0 && back <= 360.0) << back;
    }
}

TEST(World, AMGToLatLonOnEachDatum)
{
    double lat = 0, lon = 0;
    EXPECT_EQ(CWorld::AMGToLatLon(56, 334000, 6252000, &lat, &lon, DatumGDA94), 153.0);
    EXPECT_NEAR(lat, -33.859262, 1e-6);
    EXPECT_NEAR(lon, 151.205515, 1e-6);

    CWorld::AMGToLatLon(56, 334000, 6252000, &lat, &lon, DatumAGD66);
    EXPECT_NEAR(lat, -33.859145, 1e-6);
    EXPECT_NEAR(lon, 151.205524, 1e-6);
    // The callers shift in place.
    CWorld::ShiftToGDA94(lat, lon, &lat, &lon, DatumAGD66);
    EXPECT_NEAR(lat, -33.857559, 1e-6);
    EXPECT_NEAR(lon, 151.206684, 1e-6);

    // On the central meridian the longitude is the meridian itself.
    CWorld::AMGToLatLon(55, 500000, 6000000, &lat, &lon, DatumAGD84);
    EXPECT_EQ(lon, 147.0);
}

TEST(World, ShiftToGDA94DatumCodes)
{
    double lat = 0, lon = 0;
    CWorld::ShiftToGDA94(-33.859145, 151.205524, &lat, &lon, DatumGDA94);
    EXPECT_EQ(lat, -33.859145);
    EXPECT_EQ(lon, 151.205524);

    double lat66 = 0, lon66 = 0, lat5 = 0, lon5 = 0, lat84 = 0, lon84 = 0;
    CWorld::ShiftToGDA94(-33.859145, 151.205524, &lat66, &lon66, DatumAGD66);
    CWorld::ShiftToGDA94(-33.859145, 151.205524, &lat5, &lon5, 5); // unknown codes are AGD66
    CWorld::ShiftToGDA94(-33.859145, 151.205524, &lat84, &lon84, DatumAGD84);
    EXPECT_EQ(lat5, lat66);
    EXPECT_EQ(lon5, lon66);
    // AGD84 and AGD66 shifts differ by about a metre.
    EXPECT_NE(lat84, lat66);
    EXPECT_NEAR(lat84, lat66, 3e-5);
    EXPECT_NEAR(lon84, lon66, 3e-5);
}
