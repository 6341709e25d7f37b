// The epoch's day of year lies in its year: 1 to 365, or 366 in a leap
// year, in every reader that takes TLE lines. Before, day 000 and 367 to 999
// passed the field check: day 999 of 2008 became an epoch in September 2010.
// The year has its units digit.
#include "Common/TLEElements.h"
#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/ElementFileTests.h"
#include "tests/unit/OmmTestFiles.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The ISS set of the format description (2008 day 264).
const std::string kLine1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const std::string kLine2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

struct DayCase
{
    const char* yearAndDay; // columns 19-23
    double midnight;        // Julian date of that day's start (0 for a refused day)
    int column = 21;        // the column the field check names for a refused day
};

// Julian dates of the calendar days (0h UTC), from the calendar.
const DayCase kDays[] = {
    {"08000", 0},
    {"08001", 2454466.5}, // 2008-01-01
    {"08365", 2454830.5}, // 2008-12-30
    {"08366", 2454831.5}, // 2008-12-31, a leap year
    {"07365", 2454465.5}, // 2007-12-31
    {"07366", 0},         // 2007 has 365 days
    {"00366", 2451909.5}, // 2000-12-31: a leap year
    {"56366", 2472363.5}, // 2056-12-31
    {"57366", 0},         // 1957
    {"08367", 0},
    {"08999", 0},
    // The year's tens digit may be a blank, its units digit may not: before,
    // two blanks were year 2000.
    {" 8264", 2454729.5}, // 2008-09-20
    {"  264", 0, 20},
    {"   64", 0, 20},
    {"8 264", 0, 20},
    {" 8 64", 0, 21}, // no blank inside the day
};

class DayOfYear : public ElementFileTests::Fixture
{
};

TEST_F(DayOfYear, TextFilesKeepOnlyDaysOfTheYear)
{
    for (const DayCase& c : kDays)
        for (const bool named : {true, false})
        {
            SCOPED_TRACE(std::string(c.yearAndDay) + (named ? " three-line" : " two-line"));
            const std::string line1 = TleTest::WithColumns(kLine1, 19, c.yearAndDay);
            // A good set first: it stays when the second is refused.
            const std::string first = TleTest::WithColumns(kLine1, 3, "00005");
            const std::string firstLine2 = TleTest::WithColumns(kLine2, 3, "00005");
            const std::string text = named ? "AAA FIRST\n" + first + "\n" + firstLine2 +
                                                 "\nISS (ZARYA)\n" + line1 + "\n" + kLine2 + "\n"
                                           : first + "\n" + firstLine2 + "\n" + line1 + "\n" +
                                                 kLine2 + "\n";
            const wxString path = Write("days.tle", text);
            log.Clear();
            const bool loaded = list.LoadFile(path);
            if (c.midnight == 0)
            {
                EXPECT_FALSE(loaded);
                EXPECT_EQ(list.size(), 1u);
                EXPECT_TRUE(log.Contains(
                    wxLOG_Error, wxString::Format("TLE Format Error, Bad Field, Sat: %s\nFile: %s",
                                                  named ? "ISS (ZARYA)" : "25544", path)))
                    << log.Dump();
                continue;
            }
            ASSERT_TRUE(loaded) << log.Dump();
            ASSERT_EQ(list.size(), 2u);
            const TLEData& set = list.back();
            EXPECT_EQ(set.line1, line1);
            TLEElements elements{};
            const std::string kept1 = set.line1.ToStdString(), kept2 = set.line2.ToStdString();
            ASSERT_EQ(ParseTLE(kept1.c_str(), kept2.c_str(), elements), 0);
            EXPECT_NEAR(elements.epoch, c.midnight + 0.51782528, 1e-8);
        }
}

TEST_F(DayOfYear, TheFieldCheckNamesTheDaysColumn)
{
    for (const DayCase& c : kDays)
    {
        SCOPED_TRACE(c.yearAndDay);
        const wxString line1 = TleTest::WithColumns(kLine1, 19, c.yearAndDay);
        EXPECT_EQ(TLEBadFieldColumn(line1, line1[62]), c.midnight == 0 ? c.column : 0);
    }
}

TEST_F(DayOfYear, OmmEpochsByDayOfYearAgree)
{
    const struct
    {
        const char* epoch;
        const char* field; // columns 19-32 of line 1; nullptr: refused
    } cases[] = {
        {"2008-366T00:00:00", "08366.00000000"},
        {"2008-001T12:00:00", "08001.50000000"},
        {"2007-365T00:00:00", "07365.00000000"},
        {"2007-366T00:00:00", nullptr},
        {"2008-000T00:00:00", nullptr},
        {"2008-367T00:00:00", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.epoch);
        const OmmTestFiles::Values set = {{"EPOCH", std::string("\"") + c.epoch + "\""}};
        const wxString path = Write("epoch.json", OmmTestFiles::Json({OmmTestFiles::Named("ISS", set)}));
        log.Clear();
        const bool loaded = list.LoadFile(path);
        if (!c.field)
        {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(log.Contains(wxLOG_Error, "Invalid value for EPOCH, on satellite: ISS\n"))
                << log.Dump();
            continue;
        }
        ASSERT_TRUE(loaded) << log.Dump();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(OmmTestFiles::Columns(list.front().line1.ToStdString(), 19, 32), c.field);
    }
}

} // namespace
