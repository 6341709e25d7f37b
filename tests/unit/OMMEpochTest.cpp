// An OMM epoch is read field by field, each in its range, through every OMM
// reader. Before, a time past its range was rolled over by the date library
// and the line took the text's year beside the rolled day: 2008-12-31T24:00
// became day 1 of 2008, a year early, and 12:30:60 became 12:31:00. Two
// forms of a day's end are times: hour 24 with nothing but zeros after it,
// and a leap second at 23:59:60; both are the next day's start (the leap
// second's fraction carried over), and the line's year is that day's.
//
// The line's fraction of the day is the time to the nearest 1e-8 day, a
// step of 864 us, a half going up. Before, the time was cut to the
// millisecond and the division truncated: 12:25:40.104192, exactly
// 51,782,528 steps, gave 51782527, 23:59:59.999 gave 99999998.
//
// The expected columns are written from the calendar: 2008 is a leap year
// of 366 days, 2007 a common year; 2015-06-30 is day 181. A time t of the
// day is t / 864 us steps, rounded: 0.25 s gives 00000289 (289.35), 0.5 s
// 00000579 (578.70); from 23:59:59.999568 (99,999,999.5 steps) on, the next
// day's 00000000.
#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/ElementFileTests.h"
#include "tests/unit/OmmTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using ElementFileTests::Names;

struct EpochCase
{
    const char* epoch;
    const char* field; // columns 19-32 of line 1; nullptr: refused
};

const EpochCase kEpochs[] = {
    // hour 24, with however many zero fields after it
    {"2008-12-31T24:00:00", "09001.00000000"},
    {"2008-12-31T24", "09001.00000000"},
    {"2008-12-31T24:00", "09001.00000000"},
    {"2008-12-31T24:00:00.000", "09001.00000000"},
    {"2007-12-31T24:00:00.000", "08001.00000000"},
    {"2007-12-31T24", "08001.00000000"},
    {"2008-02-28T24:00:00", "08060.00000000"}, // 29 February
    {"2008-02-29T24:00:00", "08061.00000000"}, // 1 March
    {"2007-02-28T24:00:00", "07060.00000000"}, // 1 March
    {"2007-02-29T24:00:00", nullptr},          // no such day
    // a leap second, its fraction carried into the next day
    {"2008-12-31T23:59:60", "09001.00000000"},
    {"2008-12-31T23:59:60.25", "09001.00000289"},
    {"2007-12-31T23:59:60", "08001.00000000"},
    {"2007-12-31T23:59:60.25", "08001.00000289"},
    {"2015-06-30T23:59:60.5", "15182.00000579"},
    {"2008-12-31T23:59:60.999999", "09001.00001157"},
    // the year the line holds is the moved time's
    {"2056-12-31T24:00:00", nullptr}, // 2057
    {"2056-12-31T23:59:60", nullptr},
    {"2056-12-31T23:59:59", "56366.99998843"},
    {"1956-12-31T24:00:00", "57001.00000000"},
    {"1956-12-31T23:59:60.5", "57001.00000579"},
    {"1956-12-31T23:59:59", nullptr},
    // the nearest step: up, down, exact, and a half going up (digits past
    // the microsecond dropped)
    {"2008-09-20T12:25:40.104192", "08264.51782528"},
    {"2008-09-20T12:00:00.0005", "08264.50000001"},
    {"2008-09-20T12:00:00.0004", "08264.50000000"},
    {"2008-09-20T00:00:00.000432", "08264.00000001"},
    {"2008-09-20T00:00:00.000431999", "08264.00000000"},
    {"2008-09-20T00:00:00.054", "08264.00000063"},
    {"2008-09-20T00:00:00.0539999999", "08264.00000062"},
    // the day's last 432 us round to the next day's start, over the ends of
    // months and years as hour 24 does
    {"2008-12-31T23:59:59.999", "08366.99999999"},
    {"2008-09-20T23:59:59.999567", "08264.99999999"},
    {"2008-09-20T23:59:59.999568", "08265.00000000"},
    {"2008-12-31T23:59:59.999568", "09001.00000000"},
    {"2007-12-31T23:59:59.999568", "08001.00000000"},
    {"2008-12-30T23:59:59.9996", "08366.00000000"},
    {"2008-02-28T23:59:59.9999", "08060.00000000"},
    {"2024-12-31T23:59:59.9999999", "25001.00000000"},
    // and the year range is that of the rounded time
    {"1956-12-31T23:59:59.999568", "57001.00000000"},
    {"1956-12-31T23:59:59.999567", nullptr},
    {"2056-12-31T23:59:59.999568", nullptr},
    {"2056-12-31T23:59:59.999567", "56366.99999999"},
    // the end of a leap year's day 365 is its day 366, not the next year
    {"2008-12-30T24:00:00", "08366.00000000"},
    {"2008-12-30T23:59:60", "08366.00000000"},
    {"2008-365T24:00:00", "08366.00000000"},
    {"2008-365T23:59:60", "08366.00000000"},
    // fields past their range
    {"2024-01-15T25:00:00", nullptr},
    {"2024-01-15T12:60:00", nullptr},
    {"2024-01-15T12:30:60", nullptr},
    {"2024-01-15T23:58:60", nullptr},
    {"2008-12-30T66", nullptr},
    {"2024-01-15T24:00:00.5", nullptr},
    {"2024-01-15T24:00:00.0000001", nullptr},
    {"2024-01-15T24:00:01", nullptr},
    {"2024-01-15T24:01", nullptr},
    // the day-of-year form at the year's end
    {"2008-366T24:00:00", "09001.00000000"},
    {"2008-366T23:59:60.25", "09001.00000289"},
    {"2007-365T24:00:00.000", "08001.00000000"},
    {"2007-365T23:59:60", "08001.00000000"},
    {"1956-366T24:00:00", "57001.00000000"},
    {"2056-366T24:00:00", nullptr},
    {"2008-366T23:59:59.999", "08366.99999999"},
    {"2008-366T23:59:59.999567", "08366.99999999"},
    {"2008-366T23:59:59.9999", "09001.00000000"},
    {"2007-365T23:59:59.999568", "08001.00000000"},
    {"1956-366T23:59:59.9999", "57001.00000000"},
    {"2056-366T23:59:59.9999", nullptr},
    {"2008-366T24:00:00.5", nullptr},
    {"2008-366T25:00:00", nullptr},
    {"2008-100T12:30:60", nullptr},
    {"2008-100T12:60:00", nullptr},
};

class OMMEpoch : public ElementFileTests::Fixture
{
};

TEST_F(OMMEpoch, EveryReaderReadsTheEpochInItsRange)
{
    struct Form
    {
        const char* file;
        std::function<std::string(const std::vector<OmmTestFiles::Values>&)> write;
        bool quoted; // the epoch is a JSON string
    };
    const Form forms[] = {
        {"epoch.json", [](const auto& sets) { return OmmTestFiles::Json(sets); }, true},
        {"epoch.xml", [](const auto& sets) { return OmmTestFiles::Xml(sets); }, false},
        {"epoch.csv", [](const auto& sets) { return OmmTestFiles::Csv(sets); }, false},
    };
    for (const Form& form : forms)
        for (const EpochCase& c : kEpochs)
        {
            SCOPED_TRACE(std::string(form.file) + " " + c.epoch);
            const std::string value = form.quoted ? std::string("\"") + c.epoch + "\"" : c.epoch;
            // A good set first: it stays when the second is refused.
            const wxString path = Write(
                form.file, form.write({OmmTestFiles::Named("AAA"),
                                       OmmTestFiles::Named("ISS", {{"EPOCH", value}})}));
            log.Clear();
            const bool loaded = list.LoadFile(path);
            if (!c.field)
            {
                EXPECT_FALSE(loaded);
                EXPECT_EQ(Names(list), std::vector<wxString>{"AAA"});
                EXPECT_TRUE(log.Contains(wxLOG_Error, wxString("Invalid value for EPOCH, on satellite: "
                                                               "ISS\nValue: ") +
                                                          c.epoch + "\nFile: " + path))
                    << log.Dump();
                continue;
            }
            // every row and form reports, not only the first that fails
            EXPECT_TRUE(loaded) << log.Dump();
            if (Names(list) != std::vector<wxString>{"AAA", "ISS"})
            {
                ADD_FAILURE() << "the set was not added";
                continue;
            }
            EXPECT_EQ(OmmTestFiles::Columns(list.back().line1.ToStdString(), 19, 32), c.field);
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
        }
}

} // namespace
