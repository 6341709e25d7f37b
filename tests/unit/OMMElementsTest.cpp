// OMM element sets written as TLE lines: fields, columns, the catalogue
// number forms and the round trip through the TLE decoder.
#include "Common/OMMElements.h"
#include "Common/Platform.h"
#include "Common/TLEElements.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cmath>

namespace
{

// The International Space Station set of the TLE format's usual example
// (epoch 2008-09-20T12:25:40.104192).
OMMElements IssRecord()
{
    OMMElements r;
    r.OBJECT_NAME = "ISS (ZARYA)";
    r.OBJECT_ID = "1998-067A";
    r.EPOCH = "2008-09-20T12:25:40.104192";
    r.NORAD_CAT_ID = 25544;
    r.MEAN_MOTION = 15.72125391;
    r.ECCENTRICITY = 0.0006703;
    r.INCLINATION = 51.6416;
    r.RA_OF_ASC_NODE = 247.4627;
    r.ARG_OF_PERICENTER = 130.5360;
    r.MEAN_ANOMALY = 325.0288;
    r.CLASSIFICATION_TYPE = "U";
    r.ELEMENT_SET_NO = 292;
    r.REV_AT_EPOCH = 56353;
    r.BSTAR = -1.1606e-5;
    r.MEAN_MOTION_DOT = -0.00002182;
    return r;
}

// Line 1 columns (1-based, inclusive) as text.
wxString Columns(const wxString& line, int first, int last)
{
    return line.Mid(first - 1, last - first + 1);
}

TEST(OMMToTLE, IssExampleGivesThePublishedLines)
{
    wxString line1, line2;
    ASSERT_TRUE(OMMElements::ToTLE(IssRecord(), line1, line2));
    // The published line 1 reads 00000-0, a zero exponent field written +0
    // here. Its epoch 12:25:40.104192 is exactly 51,782,528 x 864 us
    // (0.51782528 day); the time cut to 12:25:40.104 and the truncated
    // division gave 08264.51782527 before.
    EXPECT_EQ(line1.Left(68), "1 25544U 98067A   08264.51782528 -.00002182  00000+0 -11606-4 0  292");
    EXPECT_EQ(line2, "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537");
    EXPECT_TRUE(TLELineValid(line1));
    EXPECT_TRUE(TLELineValid(line2));
}

TEST(OMMToTLE, VanguardEpochFractionIsIntegerArithmetic)
{
    // CelesTrak's OMM of VANGUARD 1, whose TLE reads 20287.20333880:
    // 04:52:48.472320 is exactly 20,333,880 x 864 us (it gave ...879 before).
    OMMElements r;
    r.OBJECT_ID = "1958-002B";
    r.EPOCH = "2020-10-13T04:52:48.472320";
    r.NORAD_CAT_ID = 5;
    r.MEAN_MOTION = 10.84869164;
    r.ECCENTRICITY = 0.1845686;
    r.MEAN_MOTION_DOT = -1.6e-7;
    wxString line1, line2;
    ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
    EXPECT_EQ(Columns(line1, 19, 32), "20287.20333880");
    EXPECT_EQ(Columns(line1, 34, 43), "-.00000016");
    EXPECT_EQ(Columns(line1, 63, 63), "0");
    EXPECT_EQ(Columns(line1, 3, 8), "00005 ");
    EXPECT_EQ(Columns(line2, 27, 33), "1845686");
}

TEST(OMMToTLE, DecimalValuesComeOutDigitForDigit)
{
    // -1.2E-7 times 1e8 is 11.999999999999998 in binary: it gave 11 before.
    struct Case
    {
        double dot;
        const char* field;
    };
    const Case dots[] = {{-1.2e-7, "-.00000012"}, {0.00013, " .00013000"},
                         {-0.00001234, "-.00001234"}, {0, " .00000000"},
                         {2.9e-7, " .00000029"}, {0.00099999, " .00099999"}};
    for (const Case& c : dots)
    {
        SCOPED_TRACE(c.field);
        OMMElements r = IssRecord();
        r.MEAN_MOTION_DOT = c.dot;
        wxString line1, line2;
        ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
        EXPECT_EQ(Columns(line1, 34, 43), c.field);
    }
    const std::pair<double, const char*> eccentricities[] = {
        {0.00012345, "0001235"}, {0.0006703, "0006703"}, {0.0000001, "0000001"},
        {0.1845686, "1845686"},  {0, "0000000"},         {0.9999999, "9999999"}};
    for (const auto& c : eccentricities)
    {
        SCOPED_TRACE(c.second);
        OMMElements r = IssRecord();
        r.ECCENTRICITY = c.first;
        wxString line1, line2;
        ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
        EXPECT_EQ(Columns(line2, 27, 33), c.second);
    }
}

TEST(OMMToTLE, ExponentFields)
{
    const std::pair<double, const char*> cases[] = {
        {0, " 00000+0"},          {0.00012345, " 12345-3"}, {-0.00011606, "-11606-3"},
        {1.2345e-5, " 12345-4"},  {-3.1e-4, "-31000-3"},    {0.5, " 50000+0"},
        {1.0, " 10000+1"},        {123456789.0, " 12346+9"}, {1.2e-11, " 01200-9"},
        {-4e-15, " 00000+0"},     {1e-10, " 10000-9"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.second);
        OMMElements r = IssRecord();
        r.BSTAR = c.first;
        r.MEAN_MOTION_DDOT = c.first;
        wxString line1, line2;
        ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
        EXPECT_EQ(Columns(line1, 54, 61), c.second);
        EXPECT_EQ(Columns(line1, 45, 52), c.second);
    }
    OMMElements tooLarge = IssRecord();
    tooLarge.BSTAR = 2e9;
    wxString line1, line2;
    EXPECT_FALSE(OMMElements::ToTLE(tooLarge, line1, line2));
}

TEST(OMMToTLE, DecodedValuesMatchTheRecord)
{
    const OMMElements r = IssRecord();
    wxString line1, line2;
    ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
    TLEElements e{};
    ASSERT_EQ(ParseTLE(line1.utf8_str(), line2.utf8_str(), e), 0);
    const double toRad = M_PI / 180;
    EXPECT_EQ(e.catalogNumber, 25544);
    EXPECT_NEAR(e.inclination, r.INCLINATION * toRad, 1e-12);
    EXPECT_NEAR(e.node, r.RA_OF_ASC_NODE * toRad, 1e-12);
    EXPECT_NEAR(e.eccentricity, r.ECCENTRICITY, 1e-12);
    EXPECT_NEAR(e.meanMotion, r.MEAN_MOTION * 2 * M_PI / 1440, 1e-14);
    EXPECT_NEAR(e.bstar, r.BSTAR, 1e-15);
    EXPECT_NEAR(e.ndot2, r.MEAN_MOTION_DOT * 2 * M_PI / (1440.0 * 1440.0), 1e-18);
    EXPECT_EQ(e.elementSet, 292);
    EXPECT_EQ(e.revNumber, 56353);
    EXPECT_EQ(e.classification, 'U');
    // 2008-09-20 12:25:40.104192 UTC is 0.51782528 day; JD 2454729.5 is
    // 2008-09-20 0h (the tolerance is a few units of the double's last place)
    EXPECT_NEAR(e.epoch, 2454729.5 + 0.51782528, 2e-9);
}

TEST(OMMToTLE, EpochForms)
{
    struct Case
    {
        const char* epoch;
        const char* field; // columns 19-32, or null when the conversion fails
    };
    const Case cases[] = {
        {"2024-01-01", "24001.00000000"},
        {"2024-12-31T00:00:00", "24366.00000000"},
        {"2024-06-01T12:00:00", "24153.50000000"},
        {"2024-06-01T23:59:59.999", "24153.99999999"},
        // 23:59:59.999999 (the digits past the microsecond dropped) is
        // nearer the next day's start than 0.99999999
        {"2024-06-01T23:59:59.9999999", "24154.00000000"},
        {"2024/06/01", "24153.00000000"},
        // the short calendar forms: one-digit fields, minutes and seconds
        // left out, a point without digits
        {"2024-1-5T7", "24005.29166667"},
        {"2024-06-01T12:30", "24153.52083333"},
        {"2024-06-01T7:8:9.", "24153.29732639"},
        {"", nullptr},
        {"2024-13-01", nullptr},
        {"2024-02-30T00:00:00", nullptr},
        {"2024-01-01T00:00:00Z", nullptr},
        {"next tuesday", nullptr},
        {"1399-01-01T00:00:00", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.epoch);
        OMMElements r = IssRecord();
        r.EPOCH = c.epoch;
        wxString line1, line2;
        const bool ok = OMMElements::ToTLE(r, line1, line2);
        if (!c.field)
        {
            EXPECT_FALSE(ok) << line1;
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(Columns(line1, 19, 32), c.field);
    }
}

// Epochs are read without the date library; the library stays the judge,
// over dates across leap years and the range ends, times at their limits
// and fractions of every length, where every field is in its range and for
// the two forms of a day's end (hour 24 with zeros after it, a leap
// second), which it moves to the next day as the reader does, as it does
// a time that rounds to the day's end. A field past its range, which the
// library rolls over, is refused.
TEST(OMMToTLE, PlainEpochsAgreeWithTheDateLibrary)
{
    const char* const dates[] = {"1400-01-01", "1900-02-28", "1900-02-29", "1900-03-01",
                                 "2000-02-29", "2000-12-31", "2023-02-29", "2024-02-29",
                                 "2024-04-31", "2024-12-31", "2100-03-01", "9999-12-31",
                                 "2024-00-10", "2024-01-00", "2024-01-32", "1956-12-31",
                                 "2056-12-31"};
    const char* const times[] = {"00:00:00", "12:25:40", "23:59:59", "24:00:00", "12:60:00",
                                 "12:00:60", "23:59:60", "24:00:01", "99:99:99"};
    const char* const fractions[] = {"", ".", ".5", ".104192", ".9999999", ".0000009", ".1234567891",
                                     ".000432", ".999567", ".999568", ".12a", "Z"};
    for (const char* date : dates)
        for (const char* time : times)
            for (const char* fraction : fractions)
            {
                const std::string text = std::string(date) + "T" + time + fraction;
                SCOPED_TRACE(text);
                const std::string clock = time, digits = fraction;
                const bool inRange = std::stoi(clock.substr(0, 2)) <= 23 &&
                                     std::stoi(clock.substr(3, 2)) <= 59 &&
                                     std::stoi(clock.substr(6, 2)) <= 59;
                const bool dayEnd =
                    (clock == "24:00:00" && digits.find_first_not_of(".0") == std::string::npos) ||
                    clock == "23:59:60";
                bool expectOk = false;
                std::string expected;
                try
                {
                    const boost::posix_time::ptime t = boost::posix_time::from_iso_extended_string(text);
                    if ((inRange || dayEnd) && !t.is_special())
                    {
                        // the nearest 1e-8 day (864 us), a half up; the
                        // library moves the date when that is the day's end
                        const long long steps = (t.time_of_day().total_microseconds() + 432) / 864;
                        const boost::gregorian::date d =
                            t.date() + boost::gregorian::days(steps / 100000000);
                        // epochs outside the two-digit year's reach are refused
                        if (d.year() >= 1957 && d.year() <= 2056)
                        {
                            expected = Platform::FormatCStd("%02d%03d.%08lld", int(d.year() % 100),
                                                            int(d.day_of_year()), steps % 100000000);
                            expectOk = true;
                        }
                    }
                }
                catch (...)
                {
                }
                OMMElements r = IssRecord();
                r.EPOCH = text;
                wxString line1, line2;
                ASSERT_EQ(OMMElements::ToTLE(r, line1, line2), expectOk);
                if (expectOk)
                {
                    EXPECT_EQ(Columns(line1, 19, 32), expected);
                }
            }
}

TEST(OMMToTLE, ClassificationAndDesignator)
{
    const std::pair<const char*, char> classes[] = {{"", ' '}, {"U", 'U'}, {"Secret", 'S'}};
    for (const auto& c : classes)
    {
        OMMElements r = IssRecord();
        r.CLASSIFICATION_TYPE = c.first;
        wxString line1, line2;
        ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
        EXPECT_EQ(line1[7], c.second) << c.first;
    }
    OMMElements shortId = IssRecord();
    shortId.OBJECT_ID = "1998-67";
    wxString line1, line2;
    ASSERT_TRUE(OMMElements::ToTLE(shortId, line1, line2));
    EXPECT_EQ(Columns(line1, 10, 17), "9867    ");
    EXPECT_TRUE(TLELineValid(line1));
}

TEST(OMMToTLE, NonFiniteAndNegativeValuesAreRefused)
{
    const double bad[] = {NAN, INFINITY, -INFINITY};
    for (double v : bad)
    {
        OMMElements r = IssRecord();
        r.MEAN_MOTION = v;
        wxString line1, line2;
        EXPECT_FALSE(OMMElements::ToTLE(r, line1, line2));
        r = IssRecord();
        r.BSTAR = v;
        EXPECT_FALSE(OMMElements::ToTLE(r, line1, line2));
    }
    OMMElements r = IssRecord();
    r.NORAD_CAT_ID = -5;
    wxString line1, line2;
    EXPECT_FALSE(OMMElements::ToTLE(r, line1, line2));
}

TEST(OMMToTLE, ValuesWiderThanTheirFieldGiveLinesTheChecksRefuse)
{
    OMMElements r = IssRecord();
    r.MEAN_MOTION_DOT = 12.5; // magnitude 1 or more
    wxString line1, line2;
    ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
    EXPECT_GT(line1.length(), 69u);
    EXPECT_FALSE(TLELineValid(line1));

    r = IssRecord();
    r.MEAN_MOTION = 1e300; // no overflow on the way
    ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
    EXPECT_FALSE(TLELineValid(line2));

    r = IssRecord();
    r.NORAD_CAT_ID = 45435424; // beyond every catalogue form
    ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
    EXPECT_FALSE(TLELineValid(line1));
}

TEST(CatalogField, WritesTheFormsTheDecoderReads)
{
    const std::pair<int, const char*> cases[] = {
        {0, "00000"},         {25544, "25544"},     {99999, "99999"},     {100000, "A0000"},
        {100083, "A0083"},    {179999, "H9999"},    {180000, "J0000"},    {339999, "Z9999"},
        {340000, "0000A"},    {32412063, "ZZZZZ"},  {32412064, "000A0"},  {41845023, "ZZZZ9"},
        {41845024, "00A00"},  {44619423, "ZZZ99"},  {44619424, "0A000"},  {45435423, "ZZ999"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(OMMElements::CatalogField(c.first), c.second);
        EXPECT_EQ(DecodeCatalogNumber(c.second), c.first);
    }
    for (int n = 0; n <= 45435423; n += 977)
    {
        const wxString field = OMMElements::CatalogField(n);
        ASSERT_EQ(field.length(), 5u) << n;
        ASSERT_EQ(DecodeCatalogNumber(field.utf8_str()), n) << field;
    }
    EXPECT_TRUE(OMMElements::CatalogField(45435424).empty());
    EXPECT_TRUE(OMMElements::CatalogField(-1).empty());
}

TEST(OMMToTLE, CatalogueNumbersAboveFiveDigitsRoundTrip)
{
    OMMElements r = IssRecord();
    r.NORAD_CAT_ID = 100083;
    wxString line1, line2;
    ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
    EXPECT_EQ(Columns(line1, 3, 7), "A0083");
    EXPECT_EQ(Columns(line2, 3, 7), "A0083");
    TLEElements e{};
    ASSERT_EQ(ParseTLE(line1.utf8_str(), line2.utf8_str(), e), 0);
    EXPECT_EQ(e.catalogNumber, 100083);
}

TEST(OMMToTLE, NumbersUseThePointUnderADecimalCommaLocale)
{
    TestSupport::ScopedNumericLocale german("de_DE.UTF-8");
    if (!german.Ok())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    wxString line1, line2;
    ASSERT_TRUE(OMMElements::ToTLE(IssRecord(), line1, line2));
    EXPECT_EQ(line2, "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537");
}

// An angle of the orbit's orientation as it is written: in [0, 360) once
// rounded to four decimals (359.99996 is 0), and never -0.
double Turn(double angle)
{
    double turned = std::fmod(angle, 360.0);
    if (turned < 0)
        turned += 360.0;
    return Platform::FormatC("%.4f", turned) == "360.0000" ? 0.0 : turned + 0.0;
}

// The fields are assembled by hand rather than printed; the printf forms
// they stand for are the reference, over values that stress padding,
// signs, rounding at the last digit and negative zero.
TEST(OMMToTLE, FieldsAgreeWithThePrintfForms)
{
    const double angles[] = {0.0, -0.0, 0.00005, 0.00015, 1.23455, 99.99995, 359.99996, 123.4567,
                             -12.5, 999.99994, 1000.0, 7.00004999};
    const double motions[] = {0.0, 1.00273791, 15.499999995, 16.123456785, 99.999999999, -3.5};
    const int counts[] = {0, 7, 99999, 100000, -1, -42};
    const std::string ids[] = {"1998-067A", "2020-101ABC", "57-1", "", "2000-001ABCDEFG"};
    int cases = 0;
    for (double angle : angles)
        for (double motion : motions)
            for (int count : counts)
            {
                const std::string& id = ids[static_cast<std::size_t>(cases) % 5];
                OMMElements r = IssRecord();
                r.OBJECT_ID = id;
                r.INCLINATION = angle;
                r.RA_OF_ASC_NODE = -angle;
                r.ARG_OF_PERICENTER = angle / 3;
                r.MEAN_ANOMALY = angle * 0.7;
                r.MEAN_MOTION = motion;
                r.ELEMENT_SET_NO = count;
                r.REV_AT_EPOCH = count;
                r.EPHEMERIS_TYPE = count % 12;
                r.ECCENTRICITY = std::fabs(angle / 1000 - 0.1);
                ++cases;
                wxString line1, line2;
                // no field holds a negative mean motion or count, and an
                // inclination is 0 to 180
                const bool refused = motion < 0 || count < 0 || !(angle >= 0 && angle <= 180);
                ASSERT_EQ(OMMElements::ToTLE(r, line1, line2), !refused);
                if (refused)
                    continue;
                const wxString launch = (wxString(id).Mid(5, 6) + "      ").Left(6);
                const wxString body1 = wxString("1 25544U ") + (id.empty() ? wxString("  ") : wxString(id).Mid(2, 2)) + launch +
                                       " 08264.51782528 -.00002182  00000+0 -11606-4 " +
                                       Platform::FormatC("%1d %4d", r.EPHEMERIS_TYPE, count);
                EXPECT_EQ(line1.Left(line1.length() - 1), body1) << angle << " " << motion << " " << count;
                const double e = r.ECCENTRICITY * 1e7 + 0.5;
                const long long digits = static_cast<long long>(std::floor(e >= 0 ? e * (1 + 1e-9) : e));
                const wxString body2 =
                    Platform::FormatC("2 25544 %8.4f %8.4f %07lld %8.4f %8.4f %11.8f%5d", angle + 0.0,
                                      Turn(-angle), digits, Turn(angle / 3), Turn(angle * 0.7),
                                      motion, count);
                EXPECT_EQ(line2.Left(line2.length() - 1), body2) << angle << " " << motion << " " << count;
                EXPECT_EQ(line2.Last(), wxUniChar(char('0' + TLEChecksum(line2))));
            }
}

} // namespace
