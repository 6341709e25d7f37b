// The rules of the satellite picker and the track-settings dialog that need
// no window: filter, sort keys, track length, line width and the UTC fields
// carried through the date and time pickers.
#include "Common/SatSelectDlg.h"
#include "Common/TLETrackSetDlg.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UtcTime.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace TestSupport;

namespace
{

} // namespace

TEST(SatPickerRules, FilterUpperCasesOnlyWhatTheUserTyped)
{
    struct Case
    {
        const char* name;
        const char* filter;
        bool listed;
    };
    const Case cases[] = {
        {"ISS (ZARYA)", "", true},   {"ISS (ZARYA)", "iss", true}, {"ISS (ZARYA)", "zar", true},
        {"Iss Test", "iss", false},  {"Iss Test", "Test", false},  {"Iss Test", "I", true},
        {"geo relay", "geo", false}, {"NOAA 19", "a 1", true},     {"NOAA 19", "noaa 2", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " / " + c.filter);
        EXPECT_EQ(
            SatSelectDlg::NameMatches(wxString::FromUTF8(c.name), wxString::FromUTF8(c.filter)),
            c.listed);
    }
}

TEST(SatPickerRules, KeysCompareAsUnsignedCodePageBytes)
{
    EXPECT_EQ(SatSelectDlg::CompareKeys("iss", "iss"), 0);
    EXPECT_EQ(SatSelectDlg::CompareKeys("iss", "issa"), -1);
    EXPECT_EQ(SatSelectDlg::CompareKeys("noaa 19", "iss"), 1);
    // 0xE9 sorts after every ASCII letter: bytes compare unsigned.
    EXPECT_EQ(SatSelectDlg::CompareKeys(wxString::FromUTF8("\xC3\xA9t"), "zulu"), 1);
    // A key with a character the code page lacks counts as empty.
    EXPECT_EQ(SatSelectDlg::CompareKeys(wxString::FromUTF8("\xCE\xA9mega"), ""), 0);
    EXPECT_EQ(SatSelectDlg::CompareKeys(wxString::FromUTF8("\xCE\xA9mega"), "a"), -1);

    TLEData upper{"ISS (ZARYA)", "1 25544U 98067A   08264.51782528", ""};
    TLEData lower{"iss (zarya)", "1 25544U 98067A   08264.51782528", ""};
    EXPECT_EQ(SatSelectDlg::CompareKeys(SatSelectDlg::NameKey(upper), SatSelectDlg::NameKey(lower)),
              0);
    EXPECT_EQ(SatSelectDlg::DesignationKey(upper), "1998-067A");
}

TEST(TrackSettingsRules, TrackLengthCarriesMinutesThenCapsHours)
{
    struct Case
    {
        std::int32_t hours, minutes;
        std::int32_t wantHours, wantMinutes;
        bool capped;
    };
    const Case cases[] = {
        {30, 15, 24, 15, true},
        {0, 90, 1, 30, false},
        {24, 75, 24, 15, true},
        {24, 59, 24, 59, false},
        {23, 60, 24, 0, false},
        {0, 30, 0, 30, false},
        {0, 0, 0, 0, false},
        // Before, the minutes were never limited: a day of 2^31 - 1 minutes
        // reached the orbit's 32-bit sample count.
        {0, 2147483647, 24, 7, true},
        {2147483647, 2147483647, 24, 7, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hours << " h " << c.minutes << " min");
        std::int32_t hours = c.hours;
        std::int32_t minutes = c.minutes;
        EXPECT_EQ(TLETrackSetDlg::LimitTrackLength(hours, minutes), c.capped);
        EXPECT_EQ(hours, c.wantHours);
        EXPECT_EQ(minutes, c.wantMinutes);
    }
}

TEST(TrackSettingsRules, LineWidthRoundsHalfUp)
{
    const std::pair<float, int> cases[] = {{2.5f, 3},  {2.49f, 2}, {7.0f, 7},   {1.0f, 1},
                                           {9.5f, 10}, {0.2f, 1},  {42.0f, 10}, {NAN, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(TLETrackSetDlg::RoundLineWidth(c.first), c.second);
    }
}

// Before, the start passed through local time: 02:30 on the night New York's
// clocks go forward does not exist there and came back as 03:30.
TEST(TrackSettingsRules, PickersCarryUtcFieldsInEveryTimeZone)
{
    const wxDateTime starts[] = {
        UtcDateTime(2024, 3, 10, 2, 30, 0),   UtcDateTime(2024, 3, 31, 1, 30, 0),
        UtcDateTime(2024, 11, 3, 1, 30, 0),   UtcDateTime(2024, 10, 27, 1, 30, 0),
        UtcDateTime(2008, 9, 20, 23, 59, 59), UtcDateTime(2000, 1, 1, 0, 0, 0),
        UtcDateTime(1999, 12, 31, 12, 0, 1),
    };
    for (const char* tz : {"America/New_York", "Europe/London", "Australia/Lord_Howe", "UTC"})
    {
        ScopedTimeZone zone(tz);
        for (const wxDateTime& start : starts)
        {
            SCOPED_TRACE(std::string(tz) + " " + UtcFields(start));
            const wxDateTime date = TLETrackSetDlg::PickerDate(start);
            const wxDateTime time = TLETrackSetDlg::PickerTime(start);
            const wxDateTime::Tm utc = start.GetTm(wxDateTime::UTC);
            // What the pickers show are local fields equal to the UTC ones.
            EXPECT_EQ(date.GetDay(), utc.mday);
            EXPECT_EQ(date.GetMonth(), utc.mon);
            EXPECT_EQ(date.GetYear(), utc.year);
            EXPECT_EQ(time.GetHour(), utc.hour);
            EXPECT_EQ(time.GetMinute(), utc.min);
            EXPECT_EQ(time.GetSecond(), utc.sec);
            EXPECT_EQ(UtcFields(TLETrackSetDlg::FromPickers(date, time)), UtcFields(start));
        }
    }
    EXPECT_FALSE(TLETrackSetDlg::FromPickers(wxInvalidDateTime, wxDateTime::Now()).IsValid());
}
