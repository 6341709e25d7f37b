// Time labels of a pass and the pointing lists written from them.
#include "Common/AzElTrack.h"
#include "Common/DateTimeUtils.h"
#include "Common/HtmlReport.h"
#include "Common/MagneticDeclination.h"
#include "Common/MathHelpers.h"
#include "Common/NoradSat.h"
#include "Common/OrbitRunCache.h"
#include "Common/Platform.h"
#include "Pelorin/ZOVAzElLabels.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RunTool.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <cmath>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <regex>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TestSupport;
namespace bpt = boost::posix_time;

namespace
{

// The ISS element set printed as the example of the two-line format in the
// Wikipedia article "Two-line element set" (epoch 2008-09-20 12:25:40 UTC).
const std::string kIssLine1 =
    "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
// The mean motion of 15.72 revolutions a day makes one orbit about 92 minutes long. That is why
// the tests below may expect several passes over a site within 1440 minutes.
const std::string kIssLine2 =
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

// The ISS set with another epoch field (columns 19-32), checksum rewritten.
TLEData IssTle(const std::string& epochField = "")
{
    TLEData tle;
    tle.name = "ISS (ZARYA)";
    std::string line1 = kIssLine1;
    // An empty field keeps the printed epoch, day 264.51782528: 0.51782528 x 86400 = 44740.104 s,
    // or 12:25:40.104. That fraction of a second is what separates the exact epoch from the
    // rounded one in the tests below.
    if (!epochField.empty())
        line1 = TleTest::WithColumns(line1, 19, epochField);
    tle.line1 = line1;
    tle.line2 = kIssLine2;
    return tle;
}

// Degrees, south and west negative, and the height in kilometres. The written lists show the
// height in metres, so 0.4 handed to a writer must read as 400 m.
struct Site
{
    const char* name;
    double latitude, longitude, altitudeKm;
};
// The two sites lie on opposite sides of the equator because the sign of the latitude decides how
// the labels fold the azimuth.
const Site kSydney = {"Sydney", -33.8688, 151.2093, 0.05};
const Site kLondon = {"London", 51.4779, -0.0015, 0.046};

// A ptime holds plain fields without a zone, so the values compare as UTC whatever the zone of the
// machine.
bpt::ptime Utc(int y, int mo, int d, int h, int mi, int s)
{
    return bpt::ptime(boost::gregorian::date(y, mo, d), bpt::time_duration(h, mi, s));
}

// The labels are held against a second computation of the same run, the chart's track, so no
// angles need to be written down here. Only the range of the azimuth may differ between the two.
TEST(AzElLabels, IssDayMatchesTheTrackAndFoldsAzimuthByHemisphere)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(IssTle()));
    // The third site has latitude 0.0 exactly. It takes the branch of the northern sites below,
    // since the test there is "less than zero", and so pins which side the equator belongs to.
    for (const Site& site : {kSydney, kLondon, Site{"Equator", 0.0, 151.2093, 0.0}})
    {
        SCOPED_TRACE(site.name);
        ZOVAzElLabels labels;
        ASSERT_TRUE(
            labels.CalcPass(sat, site.latitude, site.longitude, site.altitudeKm, 0.0, 1440.0, 1.0));
        EXPECT_EQ(labels.m_SatName, "ISS (ZARYA)");
        EXPECT_EQ(labels.m_LabelStep, 1.0);
        // Both ends of the range are sampled: 0 to 1440 at one minute gives 1441 samples, not
        // 1440.
        EXPECT_EQ(sat.t.size(), 1441u);

        // The chart's track at the same samples holds the same look angles,
        // always in -180..180; the labels keep 0..360 north of the equator.
        AzElTrack track;
        ASSERT_TRUE(
            track.Calc(sat, site.latitude, site.longitude, site.altitudeKm, 0.0, 1440.0, 1.0));
        std::vector<AzElPoint> seen;
        // A track keeps points the site cannot see and marks them with an elevation of exactly
        // -90, while the labels leave such samples out. Dropping the marked points makes the two
        // lists run in step.
        for (const AzElPoint& p : track.points)
            if (p.elevation != -90.0)
                seen.push_back(p);
        // An assertion rather than an expectation, because the loop below indexes the seen points
        // with the label's position.
        ASSERT_EQ(labels.m_List.size(), seen.size());
        ASSERT_GT(seen.size(), 20u) << "the ISS passes over each site several times a day";

        // The label texts count from the epoch rounded to a whole second. Measured from the exact
        // epoch, the remainder by 60 below would not come out as zero.
        const bpt::ptime epoch = sat.GetEpoch(true);
        size_t i = 0;
        int passes = 0;
        long long previous = -1;
        for (const AzElLabel& label : labels.m_List)
        {
            EXPECT_GE(label.m_El, 0.0);
            EXPECT_NEAR(label.m_El, seen[i].elevation, 1e-9);
            if (site.latitude < 0.0)
            {
                EXPECT_TRUE(label.m_Az >= -180.0 && label.m_Az <= 180.0) << label.m_Az;
                EXPECT_NEAR(label.m_Az, seen[i].azimuth, 1e-9);
            }
            else
            {
                EXPECT_TRUE(label.m_Az >= 0.0 && label.m_Az < 360.0) << label.m_Az;
                // The same direction may read 270 in the label and -90 in the track. The remainder
                // takes out the full turn: 270 - (-90) = 360 gives 0, where a plain difference
                // would fail.
                EXPECT_NEAR(std::remainder(label.m_Az - seen[i].azimuth, 360.0), 0.0, 1e-9);
            }
            // Whole minutes after the rounded epoch.
            ASSERT_EQ(label.m_Time.length(), 19u);
            bpt::ptime time = bpt::time_from_string(std::string(label.m_Time.utf8_str()));
            long long seconds = (time - epoch).total_seconds();
            EXPECT_EQ(seconds % 60, 0) << label.m_Time;
            // Samples within a pass are 60 s apart. A larger gap means that samples between the
            // two labels were below the horizon, so a new pass has begun.
            if (seconds - previous > 60)
                ++passes;
            previous = seconds;
            ++i;
        }
        EXPECT_GE(passes, 3);
    }
}

TEST(AzElLabels, TimeTextsRoundTheEpochThenAddTheSampleTime)
{
    // Epoch 2008-09-20 12:00:00.5996: the texts count from 12:00:01.
    NoradSat sat;
    // 0.50000694 x 86400 = 43200.5996 s. A fraction above one half shows whether the epoch is
    // rounded or cut: cutting would give 12:00:00 and labels ending in :30.
    ASSERT_TRUE(sat.SetTLE(IssTle("08264.50000694")));
    ZOVAzElLabels labels;
    // The run starts half a minute in, so the labels fall on 12:00:01 + 30 s = 12:00:31 and whole
    // minutes after it. The run reaches into the next day, which is why the date is compared only
    // up to "2008-09-2".
    ASSERT_TRUE(labels.CalcPass(sat, kSydney.latitude, kSydney.longitude, 0.0, 0.5, 1440.5, 1.0));
    ASSERT_FALSE(labels.m_List.empty());
    for (const AzElLabel& label : labels.m_List)
        ASSERT_TRUE(label.m_Time.StartsWith("2008-09-2") && label.m_Time.EndsWith(":31"))
            << label.m_Time;
}

// An empty list alone does not tell a quiet sky from a failed computation. The return value and
// the satellite's name do: both are set here, and a failure leaves the name empty.
TEST(AzElLabels, NoSampleAboveTheHorizonIsAComputedEmptyPass)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(IssTle()));
    // Ten minutes cannot bring the ISS over two antipodal sites: one of them
    // sees nothing, and that is still a successful computation.
    int empty = 0;
    for (double longitude : {0.0, 180.0})
    {
        ZOVAzElLabels labels;
        EXPECT_TRUE(labels.CalcPass(sat, 0.0, longitude, 0.0, 0.0, 10.0, 1.0));
        EXPECT_EQ(labels.m_SatName, "ISS (ZARYA)");
        if (labels.m_List.empty())
            ++empty;
    }
    // At least one, not exactly one: in ten minutes the satellite may well be out of sight of both
    // sites.
    EXPECT_GE(empty, 1);
}

// Two kinds of failure are told apart by the step they leave behind. Both empty the list and the
// name, but the step is taken over once the elements are known to be decoded, before the
// propagation runs.
TEST(AzElLabels, FailuresLeaveTheListEmptyAndTheStepAsTheRulesSay)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(IssTle()));
    ZOVAzElLabels labels;
    // The list is filled first so that the failure below has something to clear. On a fresh object
    // the checks for emptiness would pass without any clearing.
    ASSERT_TRUE(labels.CalcPass(sat, kSydney.latitude, kSydney.longitude, 0.0, 0.0, 1440.0, 2.0));
    ASSERT_FALSE(labels.m_List.empty());

    // A run that cannot be sized fails in the propagation: new step kept.
    {
        LogCapture log;
        EXPECT_FALSE(
            labels.CalcPass(sat, kSydney.latitude, kSydney.longitude, 0.0, 0.0, 10.0, 0.0));
        EXPECT_TRUE(labels.m_List.empty());
        EXPECT_TRUE(labels.m_SatName.empty());
        EXPECT_EQ(labels.m_LabelStep, 0.0);
        EXPECT_GE(log.Count(wxLOG_Error), 1) << log.Dump();
    }

    // Elements that did not decode: nothing computed, old step kept.
    ASSERT_TRUE(labels.CalcPass(sat, kSydney.latitude, kSydney.longitude, 0.0, 0.0, 1440.0, 3.0));
    // No element set was ever given to this one. The call asks for a step of 1.0 and the last good
    // run used 3.0, so the value read afterwards shows which of the two was kept.
    NoradSat bad;
    EXPECT_FALSE(labels.CalcPass(bad, kSydney.latitude, kSydney.longitude, 0.0, 0.0, 10.0, 1.0));
    EXPECT_TRUE(labels.m_List.empty());
    EXPECT_TRUE(labels.m_SatName.empty());
    EXPECT_EQ(labels.m_LabelStep, 3.0);

    // Clearing empties the results but leaves the step alone, so code that reads the step after a
    // clear still finds the one of the last run.
    labels.Clear();
    EXPECT_EQ(labels.m_LabelStep, 3.0);
}

TEST(AzElLabels, TrackStartIsTheFirstWholeSecondAndNeverPrecedesTheEpoch)
{
    // Local time must play no part: New York had no 12:00 problem, but its
    // offset would show in any conversion through local fields.
    ScopedTimeZone zone("America/New_York");
    NoradSat sat;
    // Epoch 2008-09-20 12:00:00.100224 (day fraction 0.50000116).
    ASSERT_TRUE(sat.SetTLE(IssTle("08264.50000116")));
    // Seconds of the exact epoch past noon: 0.50000116 x 86400 = 43200.100224, less 43200, gives
    // 0.100224. The expected offsets subtract it, so 12:00:31 lies 30.899776 s after the epoch.
    const double fraction = 0.50000116 * 86400.0 - 43200.0;

    // Before, t0 counted whole seconds from the exact epoch, so every sample lay
    // 0.100224 s before the second its label named.
    struct Case
    {
        // The start is both input and output: the call returns the offset in minutes and may move
        // the date it was given. This is the date asked for, and startAfter is what the same
        // variable holds once the call is back.
        bpt::ptime start;
        double seconds; // from the exact epoch
        bpt::ptime startAfter;
    } cases[] = {
        {Utc(2008, 9, 20, 12, 0, 31), 31.0 - fraction, Utc(2008, 9, 20, 12, 0, 31)},
        {Utc(2008, 9, 20, 13, 0, 0), 3600.0 - fraction, Utc(2008, 9, 20, 13, 0, 0)},
        // 0.1 s before the epoch: moved to it, and on to the next whole second.
        {Utc(2008, 9, 20, 12, 0, 0), 1.0 - fraction, Utc(2008, 9, 20, 12, 0, 0)},
        {Utc(2008, 9, 19, 23, 0, 0), 1.0 - fraction, Utc(2008, 9, 20, 12, 0, 0)},
    };
    // In the last two cases the start reads back as 12:00:00, the second the epoch falls in, while
    // the first sample lies at 12:00:01. Zero offset would be 12:00:00.100224, which is no whole
    // second, so the offset becomes 1 - 0.100224 = 0.899776 s.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(bpt::to_simple_string(c.start));
        wxDateTime start = PtimeToWxDateTime(c.start);
        EXPECT_NEAR(ZOVAzElLabels::TrackStartMinutes(sat, start) * 60.0, c.seconds, 1e-4);
        EXPECT_EQ(WxDateTimeToPtime(start), c.startAfter);
    }

    // An epoch on a whole second starts there.
    ASSERT_TRUE(sat.SetTLE(IssTle("08264.50000000")));
    // An hour too early, and the epoch itself is a whole second: the start moves up to it and no
    // further, giving an offset of zero.
    wxDateTime start = PtimeToWxDateTime(Utc(2008, 9, 20, 11, 0, 0));
    EXPECT_NEAR(ZOVAzElLabels::TrackStartMinutes(sat, start) * 60.0, 0.0, 1e-4);

    NoradSat bad;
    start = PtimeToWxDateTime(Utc(2008, 9, 20, 12, 0, 31));
    // Without decoded elements there is no epoch to count from, and the answer is not a number.
    // Zero could not serve as the sign of failure, because it is a valid start, as just seen.
    EXPECT_TRUE(std::isnan(ZOVAzElLabels::TrackStartMinutes(bad, start)));
}

TEST(AzElLabels, EveryRowHoldsTheAnglesOfTheSecondItNames)
{
    // Before, the angles belonged to the exact epoch plus t and the text to the
    // rounded epoch plus t: up to half a second apart, 0.38 degrees for the ISS
    // near culmination. Epoch fractions of 0.104 s and 0.700 s.
    for (const char* epochField : {"08264.51782528", "08264.51783218"})
    {
        // The two fields give 12:25:40.104 and 12:25:40.700. One epoch rounds down and the other
        // up, so an offset between text and angles would show with either sign.
        SCOPED_TRACE(epochField);
        NoradSat sat;
        ASSERT_TRUE(sat.SetTLE(IssTle(epochField)));
        wxDateTime start = PtimeToWxDateTime(Utc(2008, 9, 20, 13, 0, 0));
        // The start is chosen so that t0 lands on a whole second. For 13:00:00 and the first epoch
        // it is 3600 - 1540.104 = 2059.896 s, or 34.3316 minutes.
        const double t0 = ZOVAzElLabels::TrackStartMinutes(sat, start);
        ZOVAzElLabels labels;
        ASSERT_TRUE(labels.CalcPass(sat, kLondon.latitude, kLondon.longitude,
                                    kLondon.altitudeKm, t0, t0 + 1440.0, 1.0));
        ASSERT_GT(labels.m_List.size(), 20u);
        // 2440587.5 is the Julian date of 1970-01-01 00:00 UTC, so this is the exact epoch in Unix
        // seconds. A double holding a Julian date of this size resolves about 0.00004 s, far finer
        // than the fractions tested here.
        const double epochSeconds = (sat.elements.epoch - 2440587.5) * 86400.0;
        for (const AzElLabel& row : labels.m_List)
        {
            SCOPED_TRACE(row.m_Time);
            const bpt::ptime named = bpt::time_from_string(std::string(row.m_Time.utf8_str()));
            ASSERT_EQ(named.time_of_day().fractional_seconds(), 0);
            const double unixSeconds = static_cast<double>(
                (named - bpt::ptime(boost::gregorian::date(1970, 1, 1))).total_seconds());
            // The way back from the text: the second a row names becomes minutes after the exact
            // epoch. The angles computed for that instant must be the ones printed in the row.
            const double t = (unixSeconds - epochSeconds) / 60.0;
            NoradSat direct;
            ASSERT_TRUE(direct.SetTLE(IssTle(epochField)));
            ZOVAzElLabels one;
            // Equal start and end give a run of one sample. The row was above the horizon in the
            // long run, so the single sample must be as well, and the list must hold just this
            // label.
            ASSERT_TRUE(one.CalcPass(direct, kLondon.latitude, kLondon.longitude,
                                     kLondon.altitudeKm, t, t, 1.0));
            ASSERT_EQ(one.m_List.size(), 1u);
            EXPECT_EQ(one.m_List.front().m_Time, row.m_Time);
            EXPECT_NEAR(one.m_List.front().m_Az, row.m_Az, 1e-6);
            EXPECT_NEAR(one.m_List.front().m_El, row.m_El, 1e-6);
        }
    }
}

// ---- Pointing lists ----------------------------------------------------------

AzElLabel Label(const char* time, double az, double el)
{
    AzElLabel label;
    label.m_Az = az;
    label.m_El = el;
    label.m_Time = time;
    return label;
}

// The three labels of the examples: 60 s, then 61 s apart at a 1-minute step.
void FillExample(ZOVAzElLabels& labels)
{
    // The fields are filled by hand, without a propagation. The writers work from the name, the
    // step and the list, so the expected texts do not depend on the orbit model.
    labels.m_SatName = "SAT 1";
    labels.m_LabelStep = 1.0;
    labels.m_List = {Label("2024-03-05 06:07:08", 12.34, 5.0),
                     Label("2024-03-05 06:08:08", -90.04, 3.0),
                     Label("2024-03-05 06:09:09", 180.0, 45.0)};
}

// The angles of a row as the lists print them: a value that rounds to zero
// without a sign ("-87.0, 0.0", not "-0.0").
std::string MountText(double az, double el, const char* format)
{
    double x1, y1, x2, y2;
    // The flag picks the mount: true gives the pair under "X over Y Mount", false the pair under
    // "Y over X Mount". The order of the four values below follows those headings.
    AzElToXY(az, el, x1, y1, true);
    AzElToXY(az, el, x2, y2, false);
    std::string text = Platform::FormatCStd(format, UnsignedZero(az, 1), UnsignedZero(el, 1));
    // The first character of the format decides separator and width for the mount angles too: a
    // comma means CSV with fields of 4, anything else a tab with fields of 5. The result begins
    // with the separator, which callers cut off with substr(1) where they need to.
    for (double v : {x1, y1, x2, y2})
        text += Platform::FormatCStd(format[0] == ',' ? ",%4.1f" : "\t%5.1f", UnsignedZero(v, 1));
    return text;
}

TEST(PointingList, CsvBytesOfTheExampleWhateverTheLocale)
{
    for (const char* locale : {"C", "de_DE.UTF-8"})
    {
        SCOPED_TRACE(locale);
        // With the German locale, printf would write 12,3, and in a CSV file that comma would
        // split one number into two fields. The check on the next line ends the test if the locale
        // cannot be set.
        ScopedNumericLocale numeric(locale);
        ASSERT_TRUE(numeric.Ok());
        ZOVAzElLabels labels;
        FillExample(labels);
        TempDir dir;
        const wxString path = dir.File("list.csv");
        ASSERT_TRUE(labels.SaveCSVFile(path, -34.0, 151.0, 0.0, "Home"));

        // The text opens with the UTF-8 byte order mark. The first row is written out in full, so
        // the mount angles are checked once against fixed numbers, not just against the helper
        // that uses the same conversion as the writer.
        const std::string expected = "\xEF\xBB\xBF"
                                     "\"ZOV SATELLITE POINTING ANGLES:\",\"SAT 1\"\n"
                                     "\"From Site:\",\"Home\"\n"
                                     "\"Latitude:\",-34\n"
                                     "\"Longitude:\",151\n"
                                     "\"Altitude (m):\",0\n"
                                     "\n"
                                     "Time,Elevation over Azimuth,,X over Y Mount,,Y over X Mount\n"
                                     "Time,Azimuth,Elevation,X-Angle,Y-Angle,X-Angle,Y-Angle\n"
                                     "2024-03-05 06:07:08,12.3, 5.0,12.3,84.9,67.7,76.7\n"
                                     "2024-03-05 06:08:08," +
                                     MountText(-90.04, 3.0, ",%4.1f,%4.1f").substr(1) +
                                     "\n"
                                     "\n"
                                     "2024-03-05 06:09:09," +
                                     MountText(180.0, 45.0, ",%4.1f,%4.1f").substr(1) + "\n";
        EXPECT_EQ(ReadFile(path), expected);
        // This looks at the expected text, not at the file. The helper shares its rounding with
        // the writer, so a mistake in both would go unseen. The second label has Y = -0.04 on the
        // last mount, which must come out as 0.0.
        EXPECT_NE(expected.find("06:08:08,-90.0, 3.0,"), std::string::npos);
        EXPECT_NE(expected.find(",-87.0, 0.0\n"), std::string::npos) << "not -0.0";
    }
}

TEST(PointingList, CsvHeaderQuotesNamesAndShowsTheAltitudeInMetres)
{
    ZOVAzElLabels labels;
    FillExample(labels);
    labels.m_SatName = "SAT \"A\", 2";
    TempDir dir;
    const wxString path = dir.File("list.csv");
    ASSERT_TRUE(labels.SaveCSVFile(path, 51.5, -0.1234567, 0.4, ""));
    const std::string text = ReadFile(path);
    // The 128 bytes are the byte order mark (3) and the five header lines with the empty line
    // after them (125); another name or value needs another count. Quotes inside a name are
    // doubled, -0.1234567 is cut to six significant digits, and 0.4 km reads 400.
    EXPECT_EQ(text.substr(0, 128), "\xEF\xBB\xBF"
                                   "\"ZOV SATELLITE POINTING ANGLES:\",\"SAT \"\"A\"\", 2\"\n"
                                   "\"From Site:\",\"\"\n"
                                   "\"Latitude:\",51.5\n"
                                   "\"Longitude:\",-0.123457\n"
                                   "\"Altitude (m):\",400\n\n");
}

// The rows of a CSV list after its headings, empty lines kept.
std::vector<std::string> CsvRows(ZOVAzElLabels& labels)
{
    TempDir dir;
    const wxString path = dir.File("rows.csv");
    EXPECT_TRUE(labels.SaveCSVFile(path, 0, 0, 0, ""));
    std::string text = ReadFile(path);
    std::vector<std::string> rows;
    // 16 is the length of the text searched for, its line end included. The heading holds the pair
    // of names twice, but only the second is followed by a line end, so the search lands at the
    // end of the heading line.
    size_t start = text.find("X-Angle,Y-Angle\n") + 16;
    while (start < text.size())
    {
        // An empty line gives an empty string in the result. The tests for pass breaks depend on
        // it, because the blank line is the break.
        size_t end = text.find('\n', start);
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

TEST(PointingList, PassBreakComesOnlyAfterMoreThanOneStep)
{
    struct Case
    {
        const char* name;
        double step;
        std::vector<const char*> times;
        // One entry per time, telling whether a blank line stands before that row.
        std::vector<bool> breakBefore;
    } cases[] = {
        {"60 s at 1 min", 1.0, {"2024-03-05 06:07:08", "2024-03-05 06:08:08"}, {false, false}},
        {"61 s at 1 min", 1.0, {"2024-03-05 06:07:08", "2024-03-05 06:08:09"}, {false, true}},
        {"31 s step",
         31.0 / 60.0,
         {"2024-03-05 23:59:00", "2024-03-05 23:59:31", "2024-03-06 00:00:02",
          "2024-03-06 00:00:33"},
         {false, false, false, false}},
        {"over midnight and a month end",
         1.0,
         {"2024-02-29 23:59:30", "2024-03-01 00:00:30", "2024-03-01 00:02:30"},
         {false, false, true}},
        {"one label", 1.0, {"2024-03-05 06:07:08"}, {false}},
    };
    // The 31 s case has a step of 31/60 minute, which no double holds exactly, so a gap equal to
    // the step must not count as larger through rounding. In the leap year, 29 February 23:59:30
    // to 1 March 00:00:30 is 60 s and no break; the next 120 s are one.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ZOVAzElLabels labels;
        labels.m_LabelStep = c.step;
        for (const char* t : c.times)
            labels.m_List.push_back(Label(t, 10, 10));
        std::vector<bool> found;
        bool pending = false;
        // A blank line is remembered until the next row, which takes the mark and resets it. Blank
        // lines after the last row would therefore not appear in the result.
        for (const std::string& row : CsvRows(labels))
        {
            if (row.empty())
            {
                pending = true;
                continue;
            }
            found.push_back(pending);
            pending = false;
        }
        EXPECT_EQ(found, c.breakBefore);
    }
}

TEST(PointingList, DefaultNameLeavesOutEmptyParts)
{
    ZOVAzElLabels labels;
    FillExample(labels);
    // The name is made fit for a file: the space in "SAT 1" and the one between date and time
    // become underscores, and colons become hyphens. The time is that of the first label, and the
    // extension is left to the caller.
    EXPECT_EQ(labels.DefaultFileName("Home"),
              "SatellitePointingList-Home-SAT_1-2024-03-05_06-07-08");
    EXPECT_EQ(labels.DefaultFileName(""), "SatellitePointingList-SAT_1-2024-03-05_06-07-08");
    labels.m_SatName.clear();
    EXPECT_EQ(labels.DefaultFileName("Home"), "SatellitePointingList-Home-2024-03-05_06-07-08");
    // A slash in the site's name must not survive, or the name would point into another folder.
    EXPECT_EQ(labels.DefaultFileName("a/b"), "SatellitePointingList-a-b-2024-03-05_06-07-08");
}

TEST(PointingList, HtmlSiteBlockAndDeclinationLine)
{
    ScopedNumericLocale numeric("de_DE.UTF-8");
    ASSERT_TRUE(numeric.Ok());
    const int year = static_cast<int>(std::lround(CMagneticDeclination::GetCurrentYear()));
    // The expected line names WMM-2020, a model made for the five years up to 2025. A later year
    // ends the test here, before any text is compared.
    ASSERT_LE(year, 2025);
    struct Case
    {
        double declination;
        const char* text;
    } cases[] = {{-12.34, "-12.3\xC2\xB0 "}, {5.04, "  5.0\xC2\xB0 "}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TempDir dir;
        const wxString path = dir.File("site.htm");
        {
            // The report lives in a block of its own, so it is destroyed before the page is read
            // back.
            HtmlReport report(path);
            ASSERT_TRUE(report.m_File.IsOpened());
            ZOVAzElLabels labels;
            labels.WriteHTMLSiteHeader(report, -33.8688, 151.2093, 0.4, c.declination, "Home");
        }
        const std::string html = ReadFile(path);
        const std::string line =
            std::string("<p class=\"ver\">Approximate local magnetic deviation "
                        "relative to True North: ") +
            c.text + "&nbsp;&nbsp;(WMM-2020, Epoch: " + std::to_string(year) + ")</p>";
        EXPECT_NE(html.find(line), std::string::npos) << html;
        EXPECT_NE(html.find("<h3>Earth Station Location: Home</h3>"), std::string::npos);
        // Degrees, minutes and seconds come from the same value as the decimal line: 0.8688 x 60 =
        // 52.128 minutes, and 0.128 x 60 = 7.68 seconds. The sign turns into the letter S there
        // but stays in the decimal form.
        EXPECT_NE(html.find("33\xC2\xB0 52' 7.68\" S<br/>-33.8688\xC2\xB0"), std::string::npos)
            << html;
        EXPECT_NE(html.find("151\xC2\xB0 12' 33.48\" E<br/>151.2093\xC2\xB0"), std::string::npos);
        EXPECT_NE(html.find("Altitude : <br/>"), std::string::npos);
        EXPECT_NE(html.find(">400 m<br/>"), std::string::npos);
        EXPECT_NE(html.find("<p class=\"note\">Note all azimuth values given below are relative to "
                            "True North.<br/></p>"),
                  std::string::npos);
        EXPECT_NE(html.find("<p class=\"note\">Note X-Y assumes: X-Axis aligned to True North; 0,0 "
                            "zenith; X positive East; Y positive North.</p>"),
                  std::string::npos);
    }
}

TEST(PointingList, ValuesThatRoundToZeroShowNoSign)
{
    // Before: a site at -0.11 m read "-0 m", a declination of -0.04 degrees
    // "-0.0", and a pass due north an X angle of "-0.0". A value that is
    // zero only at fewer decimals than the list's one keeps its sign.
    struct Row
    {
        const char* time;
        double az, el;
        std::vector<std::string> shown; // azimuth, elevation, X, Y, X, Y
    };
    // The times are 60 s apart at a step of one minute, so no break row slips in and row i of the
    // output is row i here. Below the horizon the mount angles stop at 90: the rows for -0.04 and
    // -0.3 degrees show the same four.
    const Row rows[] = {
        {"2024-03-05 06:07:08", 359.96, 45.0, {"360.0", "45.0", "0.0", "45.0", "0.0", "45.0"}},
        {"2024-03-05 06:08:08", 10.0, -0.04, {"10.0", "0.0", "10.0", "90.0", "90.0", "80.0"}},
        {"2024-03-05 06:09:08", 10.0, -0.3, {"10.0", "-0.3", "10.0", "90.0", "90.0", "80.0"}},
        // due west 0.45 degrees from the zenith: X -0.45 on both mounts
        {"2024-03-05 06:10:08", 270.0, 89.55, {"270.0", "89.5", "-0.5", "0.0", "-0.5", "0.0"}},
        // due south 0.06 degrees from the zenith: Y -0.06 on both mounts
        {"2024-03-05 06:11:08", 180.0, 89.94, {"180.0", "89.9", "0.0", "-0.1", "0.0", "-0.1"}},
    };
    ZOVAzElLabels labels;
    labels.m_LabelStep = 1.0;
    for (const Row& row : rows)
        labels.m_List.push_back(Label(row.time, row.az, row.el));
    // A value right-justified in a field of the width.
    auto padded = [](const std::string& value, size_t width) {
        // The comparison comes before the subtraction because sizes are unsigned: "360.0" in a
        // field of 4 would otherwise ask for an enormous number of spaces. A value that is too
        // long stays whole, as with printf.
        return std::string(width > value.size() ? width - value.size() : 0, ' ') + value;
    };

    const std::vector<std::string> csv = CsvRows(labels);
    ASSERT_EQ(csv.size(), std::size(rows));
    TempDir dir;
    const wxString htmlPath = dir.File("list.htm"), pdfPath = dir.File("list.pdf");
    ASSERT_TRUE(labels.SaveHTMLFile(htmlPath, 0, 0, 0, "Home"));
    ASSERT_TRUE(labels.SavePDFFile(pdfPath, 0, 0, 0, "Home"));
    const std::string html = ReadFile(htmlPath);
    const std::string pdf =
        RunTool({"pdftotext", "-layout", std::string(pdfPath.utf8_str()), "-"});
    // The same expected numbers serve all three formats: fields of 4 in the CSV, fields of 5 in
    // the HTML, and plain words for the PDF, where the spacing depends on how pdftotext lays out
    // the line.
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const Row& row = rows[i];
        SCOPED_TRACE(row.time);
        std::string csvRow = row.time, htmlRow = row.time, pdfRow = row.time;
        for (const std::string& value : row.shown)
        {
            csvRow += "," + padded(value, 4);
            htmlRow += "\n\t<td><p class=\"mid\">" + padded(value, 5);
            pdfRow += " " + value;
        }
        EXPECT_EQ(csv[i], csvRow);
        EXPECT_NE(html.find("<p class=\"mid\">" + htmlRow + "\n</tr>\n"), std::string::npos)
            << htmlRow << "\n" << html;
        // The PDF's row as a line of words.
        const size_t at = pdf.find(row.time);
        ASSERT_NE(at, std::string::npos) << pdf;
        const std::string line = pdf.substr(at, pdf.find('\n', at) - at);
        // Runs of white space shrink to one space, so the comparison covers the numbers and their
        // order but not the column positions.
        EXPECT_EQ(std::regex_replace(line, std::regex("\\s+"), " "), pdfRow) << pdf;
    }
    EXPECT_EQ(html.find("-0.0"), std::string::npos) << html;
    EXPECT_EQ(pdf.find("-0.0"), std::string::npos) << pdf;

    const wxString path = dir.File("site.htm");
    {
        HtmlReport report(path);
        ASSERT_TRUE(report.m_File.IsOpened());
        // -0.00011 km is -0.11 m and rounds to 0 m; -0.04 degrees rounds to 0.0 in a field of 5.
        labels.WriteHTMLSiteHeader(report, -33.8688, 151.2093, -0.00011, -0.04, "Low");
    }
    const std::string site = ReadFile(path);
    EXPECT_NE(site.find(">0 m<br/>"), std::string::npos) << site;
    EXPECT_NE(site.find("True North:   0.0\xC2\xB0 "), std::string::npos) << site;
    // Wider than the search for "-0.0" above: it also catches a "-0 m". The other minus signs of
    // the block, in -33.8688 and WMM-2020, are followed by other digits and do not match.
    EXPECT_EQ(site.find("-0"), std::string::npos) << site;
}

TEST(PointingList, HtmlListRowsBreaksAndEnd)
{
    ScopedNumericLocale numeric("de_DE.UTF-8");
    ASSERT_TRUE(numeric.Ok());
    ZOVAzElLabels labels;
    FillExample(labels);
    TempDir dir;
    const wxString path = dir.File("list.htm");
    ASSERT_TRUE(labels.SaveHTMLFile(path, -34.0, 151.0, 0.0, "Home"));
    const std::string html = ReadFile(path);

    EXPECT_NE(html.find("<title>list.htm - ZOV SATELLITE POINTING ANGLES</title>"),
              std::string::npos);
    EXPECT_NE(html.find("<h1>ZOV SATELLITE POINTING ANGLES</h1>\n"
                        "<p class=\"ver\">Pelorin version 1.5<br></p>"),
              std::string::npos);
    EXPECT_NE(html.find("<meta name=\"GENERATOR\" content=\"Pelorin version 1.5\">"),
              std::string::npos);
    EXPECT_NE(html.find("<h3>ZOV SATELLITE - SAT 1</h3>"), std::string::npos);
    EXPECT_NE(html.find("<h3>Antenna Pointing Angles:</h3>"), std::string::npos);
    EXPECT_NE(html.find("colspan=\"2\" rowspan=\"2\"><p class=\"mid\">Time (UTC)<br/> "),
              std::string::npos);
    // Each row: the time over two columns and six numbers of width 5.
    auto rowHtml = [](const char* time, double az, double el)
    {
        std::string row = std::string("\n<tr>\n\n\t<td colspan=\"2\"><p class=\"mid\">") + time;
        // The text starts with a tab, which is cut off so that the split below yields six values
        // and no empty first one.
        std::string values = MountText(az, el, "\t%5.1f\t%5.1f").substr(1);
        size_t start = 0;
        // The last value has no tab after it, so its end is set to the size of the text. The start
        // then becomes size + 1, which ends the loop; up to the size itself another piece may
        // still begin.
        while (start <= values.size())
        {
            size_t end = values.find('\t', start);
            if (end == std::string::npos)
                end = values.size();
            row += "\n\t<td><p class=\"mid\">" + values.substr(start, end - start);
            start = end + 1;
        }
        return row + "\n</tr>\n";
    };
    const std::string dashes = "\n<tr>\n\n\t<td colspan=\"2\"><p class=\"mid\">-"
                               "\n\t<td><p class=\"mid\">-\n\t<td><p class=\"mid\">-"
                               "\n\t<td><p class=\"mid\">-\n\t<td><p class=\"mid\">-"
                               "\n\t<td><p class=\"mid\">-\n\t<td><p class=\"mid\">-";
    // The dash row stands between the second and third labels, which are 61 s apart, and not
    // between the first two at exactly 60 s. Searching for the joined text also proves that
    // nothing else comes between the rows.
    const std::string rows = rowHtml("2024-03-05 06:07:08", 12.34, 5.0) +
                             rowHtml("2024-03-05 06:08:08", -90.04, 3.0) + dashes +
                             rowHtml("2024-03-05 06:09:09", 180.0, 45.0);
    EXPECT_NE(html.find(rows), std::string::npos) << html;
    EXPECT_NE(html.find(" 12.3\n\t<td><p class=\"mid\">  5.0"), std::string::npos);
    std::smatch comma;
    ASSERT_TRUE(std::regex_search(html, comma, std::regex("[0-9],[0-9]")));
    // The page has one lawful digit-comma-digit, the "0,0 zenith" of the note. If the first match
    // is that one, no number ahead of the note was written with a German decimal comma.
    EXPECT_EQ(static_cast<size_t>(comma.position(0)) + 1, html.find("0,0 zenith") + 1)
        << "no decimal comma anywhere";
    const std::string end = "\n</body>\n</html>\n";
    ASSERT_GE(html.size(), end.size());
    EXPECT_EQ(html.substr(html.size() - end.size()), end);
}

TEST(PointingList, WritersRefuseAnEmptyPathOrAFolderThatIsNotThere)
{
    ZOVAzElLabels labels;
    FillExample(labels);
    using Writer = bool (ZOVAzElLabels::*)(wxString, double, double, double, wxString);
    // The three writers have the same signature, so one member pointer runs them through the same
    // checks and holds them to the same messages.
    for (Writer write :
         {&ZOVAzElLabels::SaveCSVFile, &ZOVAzElLabels::SaveHTMLFile, &ZOVAzElLabels::SavePDFFile})
    {
        LogCapture log;
        EXPECT_FALSE((labels.*write)("", 0, 0, 0, ""));
        EXPECT_TRUE(log.Contains(wxLOG_Error, "Error saving to empty file name.")) << log.Dump();
        log.Clear();
        const wxString missing = "/nonexistent-folder-of-pelorin/list.x";
        EXPECT_FALSE((labels.*write)(missing, 0, 0, 0, ""));
        EXPECT_TRUE(log.Contains(wxLOG_Error, "Error - Failed to open file:\n" + missing))
            << log.Dump();
        EXPECT_FALSE(wxFileExists(missing));
    }
}

ZOVAzElLabels* IssDay(const Site& site, double step = 1.0)
{
    // The element set is decoded once and shared by all calls. Each call hands out a new list that
    // the caller owns, and the callers put it in a unique_ptr. If decoding failed the list stays
    // empty, which the callers catch by asserting on its size or its passes.
    static NoradSat sat;
    static bool decoded = sat.SetTLE(IssTle());
    auto* labels = new ZOVAzElLabels;
    if (decoded)
        labels->CalcPass(sat, site.latitude, site.longitude, site.altitudeKm, 0.0, 1440.0, step);
    return labels;
}

TEST(PointingList, FailedWriteKeepsTheOlderFileAndLeavesNoTemporaryFile)
{
    // A step of 0.1 minute gives 14401 samples in the day and several hundred labels. The file has
    // to outgrow the limit of 8192 bytes, or the write would succeed and the test would prove
    // nothing.
    std::unique_ptr<ZOVAzElLabels> labels(IssDay(kSydney, 0.1));
    ASSERT_GT(labels->m_List.size(), 500u);
    using Writer = bool (ZOVAzElLabels::*)(wxString, double, double, double, wxString);
    const struct
    {
        const char* name;
        Writer write;
    } forms[] = {{"list.csv", &ZOVAzElLabels::SaveCSVFile},
                 {"list.htm", &ZOVAzElLabels::SaveHTMLFile},
                 {"list.pdf", &ZOVAzElLabels::SavePDFFile}};
    for (const auto& form : forms)
    {
        SCOPED_TRACE(form.name);
        TempDir dir;
        const wxString path = dir.File(form.name);
        ASSERT_TRUE(WriteFile(path, "older list"));
        LogCapture log;
        // Starts as true, so the expectation below holds only if the writer really returned false.
        bool written = true;
        {
            // The limit lasts for this block alone. It has to be gone before the second write
            // below, which must succeed with a file larger than 8192 bytes.
            FileSizeLimit limit(8192);
            ASSERT_TRUE(limit.Ok());
            written = ((*labels).*form.write)(path, kSydney.latitude, kSydney.longitude,
                                              kSydney.altitudeKm, "Sydney");
        }
        EXPECT_FALSE(written);
        EXPECT_TRUE(log.Contains(wxLOG_Error, "Error Writing to File:\n" + path)) << log.Dump();
        // One failure gives one message, even though many writes may fail once the limit is
        // reached.
        EXPECT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        EXPECT_EQ(ReadFile(path), "older list");
        wxArrayString files;
        // Hidden files are listed too, so a temporary file whose name begins with a dot is counted
        // as well.
        wxDir::GetAllFiles(dir.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        EXPECT_EQ(files.size(), 1u) << "a temporary file was left behind";

        // Without the limit the same list replaces the older file.
        EXPECT_TRUE(((*labels).*form.write)(path, kSydney.latitude, kSydney.longitude,
                                            kSydney.altitudeKm, "Sydney"));
        EXPECT_GT(ReadFile(path).size(), 8192u);
    }
}

TEST(PointingList, WrittenFilesGetTheUsualPermissions)
{
    ZOVAzElLabels labels;
    FillExample(labels);
    TempDir dir;
    const wxString path = dir.File("list.csv");
    // The mask is set so that the result does not depend on the shell that started the test: 0666
    // without 022 is 0644. It belongs to the whole process, so it is put back before the first
    // assertion that could leave the function.
    const mode_t mask = umask(022);
    EXPECT_TRUE(labels.SaveCSVFile(path, 0, 0, 0, ""));
    umask(mask);
    struct stat info;
    ASSERT_EQ(stat(path.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// ---- A day of the ISS as HTML and PDF -------------------------------------------

int CountOf(const std::string& text, const std::regex& pattern)
{
    // Matches do not overlap. The pattern for dash rows takes in the line ends on both sides, so
    // two such rows directly after one another would count as one; between passes there are always
    // rows of labels.
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                                          std::sregex_iterator()));
}

// Passes in the list: the first label and every one more than a minute on.
int PassCount(const ZOVAzElLabels& labels)
{
    int passes = 0;
    bpt::ptime previous;
    for (const AzElLabel& label : labels.m_List)
    {
        bpt::ptime time = bpt::time_from_string(std::string(label.m_Time.utf8_str()));
        // A default ptime is "not a date time" and therefore special, which makes the first label
        // count as a pass. The fixed 60 s fit lists with a step of one minute, as IssDay makes by
        // default.
        if (previous.is_special() || time - previous > bpt::seconds(60))
            ++passes;
        previous = time;
    }
    return passes;
}

TEST(PointingList, PdfOfAnIssDayReadsBackWithEveryRow)
{
    ScopedNumericLocale numeric("de_DE.UTF-8");
    ASSERT_TRUE(numeric.Ok());
    std::unique_ptr<ZOVAzElLabels> labels(IssDay(kSydney));
    const int passes = PassCount(*labels);
    ASSERT_GE(passes, 3);
    TempDir dir;
    const wxString path = dir.File("iss.pdf");
    LogCapture log;
    // The height given here is 0.4 km, not the site's own 0.05, so that the text can be searched
    // for "400 m". The model call further down has to use the same 0.4.
    ASSERT_TRUE(labels->SavePDFFile(path, kSydney.latitude, kSydney.longitude, 0.4, "Sydney"))
        << log.Dump();
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();

    const std::string text = RunTool({"pdftotext", "-layout", std::string(path.utf8_str()), "-"});
    for (const char* expected :
         {"ZOV SATELLITE POINTING ANGLES", "Pelorin version 1.5", "ZOV SATELLITE - ISS (ZARYA)",
          "Earth Station Location: Sydney", "33\xC2\xB0 52' 7.68\" S", "-33.8688\xC2\xB0",
          "151\xC2\xB0 12' 33.48\" E", "151.2093\xC2\xB0", "400 m",
          "Approximate local magnetic deviation relative to True North:", "(WMM-2020, Epoch: ",
          "Note all azimuth values given below are relative to True North.",
          "Antenna Pointing Angles:", "Time (UTC)", "Elevation over Azimuth", "X over Y Mount",
          "Y over X Mount"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n"
                                                          << text.substr(0, 3000);

    // Every label is a row of the time and six numbers with '.'; a dash row
    // stands before every pass but the first.
    std::regex row("(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)((\\s+-?\\d+\\.\\d){6})");
    // The pattern asks for six numbers with a point, so a row with a decimal comma or a missing
    // value would not match and the count would fall short of the list.
    EXPECT_EQ(CountOf(text, row), static_cast<int>(labels->m_List.size()));
    EXPECT_EQ(CountOf(text, std::regex("\\n\\s*-(\\s+-){6}\\s*\\n")), passes - 1);
    std::smatch first;
    ASSERT_TRUE(std::regex_search(text, first, row));
    const AzElLabel& label = labels->m_List.front();
    EXPECT_EQ(first[1], std::string(label.m_Time.utf8_str()));
    // Both sides begin with white space, the tab here and the gap after the time in the PDF.
    // Squeezed, both start with one space, so neither needs trimming.
    std::string values = MountText(label.m_Az, label.m_El, "\t%5.1f\t%5.1f");
    EXPECT_EQ(std::regex_replace(std::string(first[2]), std::regex("\\s+"), " "),
              std::regex_replace(values, std::regex("\\s+"), " "));

    // The magnetic declination of the site, as the model gives it this year.
    CMagneticDeclination model;
    int degree = 12;
    double declination = 0, dip = 0, intensity = 0, grid = 0;
    // The model also fills in the dip, the intensity and the grid value, but the page shows only
    // the declination. It is worked out for the current year, so no fixed number could be expected
    // here.
    CMagneticDeclination::E0000(1, &degree, 0.4, kSydney.latitude, kSydney.longitude,
                                CMagneticDeclination::GetCurrentYear(), &declination, &dip,
                                &intensity, &grid);
    EXPECT_NE(text.find(Platform::FormatCStd("%.1f\xC2\xB0", declination)), std::string::npos);

    const std::string info = RunTool({"pdfinfo", std::string(path.utf8_str())});
    EXPECT_NE(info.find("Subject:         ZOV SATELLITE POINTING ANGLES\n"), std::string::npos);
    EXPECT_NE(info.find("Author:          Pelorin version 1.5\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Pelorin version 1.5\n"), std::string::npos);

    const std::string png = std::string(OutputDir().utf8_str()) + "/PointingList-ISS-p1";
    // A picture left by an earlier run would let the check pass even if pdftoppm wrote nothing.
    // With -singlefile the tool adds just ".png" to the name given, without a page number.
    wxRemoveFile(png + ".png");
    int status = -1;
    RunTool({"pdftoppm", "-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile",
             std::string(path.utf8_str()), png},
            &status);
    EXPECT_EQ(status, 0);
    CheckPicture(png + ".png");
    wxCopyFile(path, OutputDir() + "/PointingList-ISS.pdf");
}

} // namespace

TEST(AzElLabels, KeptOrbitsGiveTheLabelsOfAFreshRun)
{
    // One label list and one cache through site changes, a step change and
    // another epoch, as the main window runs them: each list must equal a
    // fresh one bit for bit, times included. A site change alone is served
    // from the kept run: no propagation, no satellite terms.
    const Site kHigh = {"Sydney 2.9 km", -33.8688, 151.2093, 2.9};
    const Site kEquator = {"Equator", 0.0, 151.2093, 0.0};
    const struct
    {
        const char* what;
        const char* epochField;
        double step;
        Site site;
        // Whether the cache should answer from the run it holds. Site and height do not enter the
        // propagation, so changing them is served; step and epoch do. The last row repeats the
        // first and is still not served, since other runs have taken its place meanwhile.
        bool served;
    } runs[] = {
        {"first", "", 1.0, kSydney, false},
        {"site change", "", 1.0, kLondon, true},
        {"height change", "", 1.0, kHigh, true},
        {"step change", "", 0.5, kHigh, false},
        {"another epoch", "08265.51782528", 0.5, kHigh, false},
        {"site change again", "08265.51782528", 0.5, kEquator, true},
        {"back", "", 1.0, kSydney, false},
    };
    OrbitRunCache orbits;
    ZOVAzElLabels labels;
    NoradSat sat;
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.what);
        // The set is decoded anew in each round, also where it has not changed. A served round
        // thus shows that the cache recognises equal elements and does not depend on the satellite
        // object being left untouched.
        ASSERT_TRUE(sat.SetTLE(IssTle(run.epochField)));
        const Site& s = run.site;
        // The counters run on over the life of the cache, so the round is judged by the difference
        // between before and after.
        const std::size_t servedBefore = orbits.RunsServed();
        const std::size_t termsBefore = orbits.TermsWorkedOut();
        ASSERT_TRUE(labels.CalcPass(sat, s.latitude, s.longitude, s.altitudeKm, 0.5, 1440.5,
                                    run.step, &orbits));
        EXPECT_EQ(orbits.RunsServed() - servedBefore, run.served ? 1u : 0u);
        EXPECT_EQ(orbits.TermsWorkedOut() - termsBefore, run.served ? 0u : 1u);

        // A new satellite, a new list and no cache argument: nothing from earlier rounds can reach
        // this result, which makes it the measure for the kept one.
        NoradSat freshSat;
        ASSERT_TRUE(freshSat.SetTLE(IssTle(run.epochField)));
        ZOVAzElLabels fresh;
        ASSERT_TRUE(
            fresh.CalcPass(freshSat, s.latitude, s.longitude, s.altitudeKm, 0.5, 1440.5, run.step));
        EXPECT_EQ(labels.m_SatName, fresh.m_SatName);
        EXPECT_EQ(labels.m_LabelStep, fresh.m_LabelStep);
        // The loop below moves through both lists with one count, so their sizes must agree before
        // it starts.
        ASSERT_EQ(labels.m_List.size(), fresh.m_List.size());
        ASSERT_FALSE(labels.m_List.empty());
        int differing = 0;
        auto f = fresh.m_List.begin();
        for (const AzElLabel& label : labels.m_List)
        {
            // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 for equal. No
            // tolerance is allowed, because the kept run has to lead to the very same arithmetic.
            // Differences are counted, so a broken cache gives one failure and not one per label.
            if (std::memcmp(&label.m_Az, &f->m_Az, sizeof(double)) != 0 ||
                std::memcmp(&label.m_El, &f->m_El, sizeof(double)) != 0 ||
                label.m_Time != f->m_Time)
                ++differing;
            ++f;
        }
        EXPECT_EQ(differing, 0);
        ASSERT_EQ(sat.t.size(), freshSat.t.size());
        // The satellite object must end up with the same data as after a propagation of its own,
        // also in rounds served from the cache, because code that reads it after CalcPass cannot
        // tell the two apart.
        EXPECT_EQ(std::memcmp(sat.x.data(), freshSat.x.data(), sat.x.size() * sizeof(double)), 0);
    }
}
