// An OMM epoch is read field by field, each in its range, through every OMM
// reader. Before, a time past its range was rolled over by the date library
// and the line took the text's year beside the rolled day: 2008-12-31T24:00
// became day 1 of 2008, a year early, and 12:30:60 became 12:31:00. Two
// forms of a day's end are times: hour 24 with nothing but zeros after it,
// and a leap second at 23:59:60; both are the next day's start (the leap
// second's fraction carried over), and the line's year is that day's.
//
// The expected columns are written from the calendar: 2008 is a leap year
// of 366 days, 2007 a common year; 2015-06-30 is day 181. A fraction f of a
// second is f / 86400 of a day, truncated to eight digits: 0.25 s gives
// 00000289, 0.5 s 00000578.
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
    {"2015-06-30T23:59:60.5", "15182.00000578"},
    // the year the line holds is the moved time's
    {"2056-12-31T24:00:00", nullptr}, // 2057
    {"2056-12-31T23:59:60", nullptr},
    {"2056-12-31T23:59:59", "56366.99998842"},
    {"1956-12-31T24:00:00", "57001.00000000"},
    {"1956-12-31T23:59:60.5", "57001.00000578"},
    {"1956-12-31T23:59:59", nullptr},
    // the last moment that is still the day itself
    {"2008-12-31T23:59:59.999", "08366.99999998"},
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
    {"2008-366T23:59:59.999", "08366.99999998"},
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
            ASSERT_TRUE(loaded) << log.Dump();
            ASSERT_EQ(Names(list), (std::vector<wxString>{"AAA", "ISS"}));
            EXPECT_EQ(OmmTestFiles::Columns(list.back().line1.ToStdString(), 19, 32), c.field);
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
        }
}

} // namespace
