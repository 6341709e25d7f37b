/*
 * Checks the conversions between boost ptime, wxDateTime and text, and the one from minutes to a
 * duration. Times are built from ISO text or from UTC fields, converted, and compared as UTC, so
 * the machine's time zone must not matter; several tests switch the zone to prove it. Rounding
 * depends on the route: conversions between the two time types go to whole seconds, while text can
 * keep milliseconds, which are cut off rather than rounded.
 */
#include "Common/DateTimeUtils.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UtcTime.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <ctime>

using namespace TestSupport;
namespace bpt = boost::posix_time;
namespace bg = boost::gregorian;

namespace
{
bpt::ptime Ptime(const char* isoExtended)
{
    return bpt::from_iso_extended_string(isoExtended);
}

// New York and London change their clocks on different dates, and Lord Howe shifts by only half an
// hour, so code that assumes a one-hour step would show up.
const char* const TimeZones[] = {"UTC", "America/New_York", "Europe/London", "Australia/Lord_Howe"};

} // namespace

// Before, the fields passed through local time: 02:30 on the night the clocks
// go forward does not exist locally and came out as 03:30.
TEST(DateTime, UtcFieldsNeverPassThroughLocalTime)
{
    const char* const times[] = {
        "2024-03-10T02:30:00", // New York spring gap
        "2024-03-31T01:30:00", // London spring gap
        "2024-11-03T01:30:00", // New York autumn overlap
        "2024-10-27T01:30:00", // London autumn overlap
        "2024-07-01T12:00:00", "1969-12-31T23:59:59", "1400-01-01T00:00:00", "9999-12-31T23:59:59",
    };
    for (const char* tz : TimeZones)
    {
        ScopedTimeZone zone(tz);
        for (const char* iso : times)
        {
            SCOPED_TRACE(testing::Message() << tz << " " << iso);
            const bpt::ptime pt = Ptime(iso);
            const wxDateTime dt = PtimeToWxDateTime(pt);
            ASSERT_TRUE(dt.IsValid());
            std::string expected = iso;
            // UtcFields writes a blank where ISO has its T, at index 10, right after the ten
            // characters of the date.
            expected[10] = ' ';
            EXPECT_EQ(UtcFields(dt), expected);
            EXPECT_EQ(WxDateTimeToPtime(dt), pt);
        }
        SCOPED_TRACE(tz);
        EXPECT_EQ(WxDateTimeToPtime(UtcDateTime(2024, 3, 10, 2, 30, 0)),
                  Ptime("2024-03-10T02:30:00"));
        EXPECT_EQ(WxDateTimeToPtime(UtcDateTime(2024, 3, 31, 1, 30, 0)),
                  Ptime("2024-03-31T01:30:00"));
    }
}

TEST(DateTime, WxDateTimeToPtimeRoundsMillisecondsAndChecksTheYear)
{
    ScopedTimeZone zone("America/New_York");
    // 500 ms rounds up and 499 ms down. The carry runs through all the fields, as the last second
    // of 2024 shows below.
    EXPECT_EQ(WxDateTimeToPtime(UtcDateTime(2024, 3, 1, 10, 20, 30, 500)),
              Ptime("2024-03-01T10:20:31"));
    EXPECT_EQ(WxDateTimeToPtime(UtcDateTime(2024, 3, 1, 10, 20, 30, 499)),
              Ptime("2024-03-01T10:20:30"));
    EXPECT_EQ(WxDateTimeToPtime(UtcDateTime(2024, 12, 31, 23, 59, 59, 700)),
              Ptime("2025-01-01T00:00:00"));
    // Boost dates cover the years 1400 to 9999, so a year beyond either end has to give
    // not_a_date_time instead of an exception.
    EXPECT_TRUE(WxDateTimeToPtime(UtcDateTime(1399, 12, 31, 12, 0, 0)).is_not_a_date_time());
    EXPECT_TRUE(WxDateTimeToPtime(UtcDateTime(10000, 1, 1, 0, 0, 0)).is_not_a_date_time());
    EXPECT_TRUE(WxDateTimeToPtime(wxInvalidDateTime).is_not_a_date_time());
}

TEST(DateTime, PtimeToWxDateTimeRoundsToWholeSecondsAndRefusesSpecialValues)
{
    ScopedTimeZone zone("Europe/London");
    EXPECT_EQ(UtcFields(PtimeToWxDateTime(Ptime("2024-06-30T23:59:59.5"))), "2024-07-01 00:00:00");
    EXPECT_EQ(UtcFields(PtimeToWxDateTime(Ptime("2024-06-30T10:20:30.499"))),
              "2024-06-30 10:20:30");
    EXPECT_EQ(PtimeToWxDateTime(Ptime("2024-06-30T10:20:30.6")).GetMillisecond(wxDateTime::UTC), 0);
    // This lies 0.4 s before the epoch, so its count is negative and has to round to 0, not down
    // to -1.
    EXPECT_EQ(UtcFields(PtimeToWxDateTime(Ptime("1969-12-31T23:59:59.6"))), "1970-01-01 00:00:00");
    EXPECT_FALSE(PtimeToWxDateTime(bpt::ptime(bpt::not_a_date_time)).IsValid());
    EXPECT_FALSE(PtimeToWxDateTime(bpt::ptime(bpt::pos_infin)).IsValid());
    EXPECT_FALSE(PtimeToWxDateTime(bpt::ptime(bpt::neg_infin)).IsValid());
}

TEST(DateTime, PtimeToStringRoundsOrTruncatesToMilliseconds)
{
    // The flag does more than add digits, it changes the rounding: 30.6 s becomes 31 without it
    // and 30.600 with it. A time on a whole second gets no fraction, but 999 microseconds do print
    // as .000. In the last row rounding up would enter the year 10000, so the second stays 59.
    struct Case
    {
        const char* iso;
        const char* seconds;      // without the milliseconds flag
        const char* milliseconds; // with it
    } cases[] = {
        {"2024-03-01T10:20:30.6", "2024-03-01 10:20:31", "2024-03-01 10:20:30.600"},
        {"2024-03-01T10:20:30.4999", "2024-03-01 10:20:30", "2024-03-01 10:20:30.499"},
        {"2024-03-01T10:20:30", "2024-03-01 10:20:30", "2024-03-01 10:20:30"},
        {"2024-12-31T23:59:59.5", "2025-01-01 00:00:00", "2024-12-31 23:59:59.500"},
        {"2024-03-01T00:00:00.000999", "2024-03-01 00:00:00", "2024-03-01 00:00:00.000"},
        {"9999-12-31T23:59:59.7", "9999-12-31 23:59:59", "9999-12-31 23:59:59.700"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.iso);
        EXPECT_EQ(PtimeToString(Ptime(c.iso), false), c.seconds);
        EXPECT_EQ(PtimeToString(Ptime(c.iso), true), c.milliseconds);
    }
    EXPECT_EQ(PtimeToString(bpt::ptime(bpt::not_a_date_time), false), "not-a-date-time");
}

TEST(DateTime, TextRoundTripsThroughAllThreeForms)
{
    ScopedTimeZone zone("America/New_York");
    // The first falls in New York's spring gap, the third lies before 1970, and the last is one
    // second beyond what a signed 32-bit count of seconds can hold.
    const char* const texts[] = {"2024-03-10 02:30:00", "2000-02-29 12:34:56",
                                 "1957-10-04 19:28:34", "2038-01-19 03:14:08"};
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        const bpt::ptime pt = bpt::time_from_string(text);
        EXPECT_EQ(PtimeToString(pt), text);
        EXPECT_EQ(PtimeToString(WxDateTimeToPtime(PtimeToWxDateTime(pt))), text);
    }
}

TEST(DateTime, MinutesToDurationFloorsEachPartAndRoundsTheMilliseconds)
{
    // With each part floored, a negative input gets a lower hour and a positive rest: -90 is -2 h
    // + 30 min. When rounded, 0.01 minutes, or 600 ms, becomes a whole second.
    struct Case
    {
        double minutes;
        bool round;
        bpt::time_duration expected;
    } cases[] = {
        {90.5, false, bpt::time_duration(1, 30, 30)},
        {90.5, true, bpt::time_duration(1, 30, 30)},
        {0.01, false, bpt::milliseconds(600)},
        {0.01, true, bpt::seconds(1)},
        {0.0083, true, bpt::time_duration(0, 0, 0)}, // 498 ms
        {1440, false, bpt::hours(24)},
        {-0.5, false, bpt::seconds(-30)}, // -1 h + 59 min + 30 s
        {-90, false, bpt::minutes(-90)},
        {2.5 / 60000, false, bpt::milliseconds(3)}, // 2.5 ms rounds half up
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.minutes << (c.round ? " rounded" : ""));
        EXPECT_EQ(MinutesToDuration(c.minutes, c.round), c.expected);
    }
    // Converting NaN or 1e300 to an integer is undefined in C++, so both have to be caught first.
    EXPECT_TRUE(MinutesToDuration(std::nan(""), false).is_not_a_date_time());
    EXPECT_TRUE(MinutesToDuration(1e300, true).is_not_a_date_time());
    // A time point plus the duration, as the pass labels use it.
    EXPECT_EQ(PtimeToString(Ptime("2024-03-01T10:00:00") + MinutesToDuration(90.5, true)),
              "2024-03-01 11:30:30");
}
