#include "Common/HorizonList.h"

#include "tests/support/TestSupport.h"
#include "tests/unit/TextEncodingsSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

struct Expected
{
    double azimuth;
    double elevation;
    const char* label;
};

void ExpectPoints(const HorizonList& list, const std::vector<Expected>& expected)
{
    ASSERT_EQ(list.count, expected.size());
    ASSERT_EQ(list.points.size(), expected.size());
    auto it = list.points.begin();
    for (std::size_t i = 0; i < expected.size(); ++i, ++it)
    {
        SCOPED_TRACE(testing::Message() << "point " << i);
        EXPECT_NEAR(it->azimuth, expected[i].azimuth, 1e-9);
        EXPECT_NEAR(it->elevation, expected[i].elevation, 1e-9);
        EXPECT_EQ(it->label, wxString::FromUTF8(expected[i].label));
    }
}

// Writes the bytes to a profile file and loads it.
class HorizonFile : public ::testing::Test
{
protected:
    void Load(const std::string& bytes)
    {
        ASSERT_TRUE(WriteFile(path, bytes));
        log.Clear();
        list.LoadFile(path);
    }

    TempDir dir;
    wxString path = dir.File("horizon.txt");
    LogCapture log;
    HorizonList list;
};

HorizonPoint Point(double azimuth, double elevation, const char* label = "")
{
    HorizonPoint p;
    p.azimuth = azimuth;
    p.elevation = elevation;
    p.label = label;
    return p;
}

} // namespace

TEST_F(HorizonFile, FieldsSplitAtOneBlankCommaOrTab)
{
    const char* files[] = {"10 5 Tree\n", "10,5,Tree\n", "10\t5\tTree\n", "  10 5 Tree  \r\n",
                           "10 5 Tree"};
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        Load(file);
        ExpectPoints(list, {{10, 5, "Tree"}});
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }
    Load("10 5\n");
    ExpectPoints(list, {{10, 5, ""}});
    Load("100 3 Big, Tree\n");
    ExpectPoints(list, {{100, 3, "Big, Tree"}});
}

TEST_F(HorizonFile, LastLineWithoutLineEndIsRead)
{
    // Before, a last line without a line end was dropped.
    for (const char* file : {"10 5\n20 6", "10 5\r\n20 6", "10 5\r20 6"})
    {
        SCOPED_TRACE(file);
        Load(file);
        ExpectPoints(list, {{10, 5, ""}, {20, 6, ""}});
    }
}

TEST_F(HorizonFile, NormalisationCases)
{
    struct Case
    {
        const char* file;
        std::vector<Expected> points;
    } cases[] = {
        // blank line: the outline drops to 0 beside both neighbours
        {"10 5\n\n20 6\n", {{10, 5, ""}, {10.0001, 0, ""}, {19.9999, 0, ""}, {20, 6, ""}}},
        // several blank lines make one gap; comment lines change nothing
        {"10 5\n\n; note\n\n20 6\n", {{10, 5, ""}, {10.0001, 0, ""}, {19.9999, 0, ""}, {20, 6, ""}}},
        // trailing blank lines add no point
        {"10 5\n20 6\n\n\n", {{10, 5, ""}, {20, 6, ""}}},
        {"10 5\n20 6\n\n// end\n", {{10, 5, ""}, {20, 6, ""}}},
        // leading blank lines neither
        {"\n\n10 5\n", {{10, 5, ""}}},
        // equal azimuths merge, the higher elevation wins
        {"30 5 A\n30 7\n", {{30, 7, ""}}},
        // a run past 360 gets no crossing point
        {"350 1\n370 2\n", {{10, 2, ""}, {350, 1, ""}}},
        // crossing north from negative azimuths, with the end point at 360
        {"-10 4\n10 6\n", {{0, 5, ""}, {10, 6, ""}, {350, 4, ""}, {360, 5, ""}}},
        // crossing south
        {"170 2\n190 4\n", {{170, 2, ""}, {180, 3, ""}, {190, 4, ""}}},
        // rounded onto 360 after the end-point test: no end point
        {"359.99996 5\n", {{360, 5, ""}}},
        // an exact 0 gets its end point at 360
        {"0 3 N\n90 4\n", {{0, 3, "N"}, {90, 4, ""}, {360, 3, "N"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Load(c.file);
        ExpectPoints(list, c.points);
        EXPECT_TRUE(list.range360);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }
}

TEST_F(HorizonFile, ElevationsNearTheDoubleRangeGiveFiniteCrossings)
{
    // Before, the difference of the two elevations overflowed and the
    // crossing point got an infinite elevation.
    struct Case
    {
        const char* file;
        double crossingAzimuth;
        double crossingElevation;
        std::size_t count;
    } cases[] = {
        {"170 -1e308\n190 1e308\n", 180, 0, 3},
        {"170 1e308\n190 -1e308\n", 180, 0, 3},
        {"-10 -1e308\n10 1e308\n", 0, 0, 4},        // with the end point at 360
        {"-10 1.5e308\n30 -1.5e308\n", 0, 0.75e308, 4}, // a quarter of the way
        {"100 1\n1e308 -1e308\n", 180, -79, 3},    // falling 1 degree per degree
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Load(c.file);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
        ASSERT_EQ(list.points.size(), c.count);
        bool crossingFound = false;
        for (const HorizonPoint& point : list.points)
        {
            EXPECT_TRUE(std::isfinite(point.elevation)) << point.azimuth;
            if (point.azimuth == c.crossingAzimuth)
            {
                crossingFound = true;
                EXPECT_NEAR(point.elevation, c.crossingElevation,
                            1e-12 * std::max(1.0, std::fabs(c.crossingElevation)));
            }
        }
        EXPECT_TRUE(crossingFound);
    }
}

TEST_F(HorizonFile, FormatErrorsNameTheLineAndKeepTheEarlierPoints)
{
    struct Case
    {
        const char* file;
        int line;
        std::vector<Expected> kept;
    } cases[] = {
        {"10 5\n20\n30 4\n", 2, {{10, 5, ""}}},             // no elevation
        {"30 5\n20 6\n", 2, {{30, 5, ""}}},                 // azimuth backwards
        {"; header\n\n30 5\n\n20 6\n", 5, {{30, 5, ""}}},   // every line counts; gap dropped
        {"10 5\ninf 6\n", 2, {{10, 5, ""}}},                // not finite
        {"10 5\n20 nan\n", 2, {{10, 5, ""}}},
        {"10\n", 1, {}},
        // a field that is no number: before, it read as 0 and its end became
        // the label
        {"5 1\n10 abc\n20 3\n", 2, {{5, 1, ""}}},
        {"5 1\nabc 5\n", 2, {{5, 1, ""}}},
        {"5 1\n30 x7 Tower\n", 2, {{5, 1, ""}}},
        {"abc 5\n", 1, {}},
        // only a first data line is a heading row
        {"Azimuth,Elevation,Label\n10 5\nAzimuth,Elevation\n", 3, {{10, 5, ""}}},
        {"Azimuth\n10 5\n", 1, {}}, // no second field: a line without elevation
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Load(c.file);
        ExpectPoints(list, c.kept);
        const auto errors = log.AtLevel(wxLOG_Error);
        ASSERT_EQ(errors.size(), 2u) << log.Dump();
        EXPECT_EQ(errors[0].text, wxString::Format("Horizon File format error: Line %i", c.line));
        EXPECT_EQ(errors[0].file, "Common/HorizonList");
        EXPECT_EQ(errors[0].function, "HorizonList::LoadFile");
        EXPECT_EQ(errors[1].text, "Error Reading from File:\n" + path);
    }
}

TEST_F(HorizonFile, HashLinesAndAFirstHeadingRowAreSkipped)
{
    struct Case
    {
        const char* file;
        std::vector<Expected> points;
    } cases[] = {
        {"# written by a survey tool\n10 5\n#20 9\n30 6\n", {{10, 5, ""}, {30, 6, ""}}},
        {"Azimuth,Elevation,Label\n10,5,Tree\n", {{10, 5, "Tree"}}},
        {"\n; note\n# note\nAz\tEl\n10\t5\n", {{10, 5, ""}}},
        // a heading row ends no outline and starts no gap
        {"az el\n\n10 5\n\n20 6\n", {{10, 5, ""}, {10.0001, 0, ""}, {19.9999, 0, ""}, {20, 6, ""}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Load(c.file);
        ExpectPoints(list, c.points);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }
}

TEST_F(HorizonFile, EveryMarkedEncodingReadsAlike)
{
    // Before, a UTF-32LE file was taken for UTF-16LE and gave one bogus
    // point before its format error.
    for (const TextEncodings::Form& form : TextEncodings::MarkedForms())
    {
        SCOPED_TRACE(form.name);
        Load(TextEncodings::Encode("10 5 Caf\xC3\xA9\n20 6 \xF0\x9F\x8F\x94\n", form));
        ExpectPoints(list, {{10, 5, "Caf\xC3\xA9"}, {20, 6, "\xF0\x9F\x8F\x94"}});
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }
}

TEST_F(HorizonFile, TextEncodingsAndTheDecimalPoint)
{
    Load("10 5 Caf\xE9\n"); // Windows-1252
    ExpectPoints(list, {{10, 5, "Caf\xC3\xA9"}});
    Load("\xEF\xBB\xBF" "10 5 Caf\xC3\xA9\n");
    ExpectPoints(list, {{10, 5, "Caf\xC3\xA9"}});

    ScopedNumericLocale de("de_DE.UTF-8");
    ASSERT_TRUE(de.Ok()) << "de_DE.UTF-8 is not installed";
    Load("10.5 5.25 Mast\n");
    ExpectPoints(list, {{10.5, 5.25, "Mast"}});
}

TEST_F(HorizonFile, EmptyOrMissingFiles)
{
    Load("");
    EXPECT_EQ(list.count, 0u);
    Load("; only a comment\n\n\n");
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();

    Load("10 5\n");
    log.Clear();
    const wxString missing = dir.File("missing.txt");
    list.LoadFile(missing);
    EXPECT_EQ(list.count, 0u);
    EXPECT_TRUE(list.points.empty());
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Error - File not found:\n" + missing)) << log.Dump();
}

TEST_F(HorizonFile, TheOpenGapRunsFromTheLastListedPointBackToTheFirst)
{
    // The charts leave a profile open only across this gap; before, the
    // widest step anywhere was taken for it, so a profile listed all the way
    // round with one wider step (140 to 180 here) was drawn with a hole.
    const struct
    {
        const char* name;
        const char* text;
        double gap;
    } cases[] = {
        {"all the way round, uneven steps",
         "-180 4.5 Hangar\n-150 6\n-120 5\n-90 4\n-60 3\n-30 4\n0 5\n30 6\n60 9.5\n75 7\n\n"
         "110 2\n140 5.5 Ridge\n180 4.5\n",
         0},
        {"a building across north", "-10 10\n0 12\n10 10\n", 340},
        {"every ten degrees from 5", "5 3\n15 3\n25 3\n355 3\n", 10},
        {"more than one turn", "0 1\n200 1\n400 1\n", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(c.text);
        EXPECT_NEAR(list.OpenGap(), c.gap, 1e-9);
        // Later normalisations keep it, though they reorder the points.
        list.Normalise(false);
        EXPECT_NEAR(list.OpenGap(), c.gap, 1e-9);
    }
    list.Clear();
    EXPECT_TRUE(std::isnan(list.OpenGap()));
}

TEST(HorizonList, NormaliseSwitchesRangesAndAddsOneEndPoint)
{
    HorizonList list;
    for (const HorizonPoint& p : {Point(170, 2), Point(180, 3), Point(190, 4), Point(360, 1)})
        list.AddPoint(p);
    list.Normalise(false);
    EXPECT_FALSE(list.range360);
    // 180 gets its copy at -180; 360 becomes 0, and no second end point is made.
    ExpectPoints(list, {{-180, 3, ""}, {-170, 4, ""}, {0, 1, ""}, {170, 2, ""}, {180, 3, ""}});

    list.Normalise(true);
    EXPECT_TRUE(list.range360);
    // -180 and 180 meet at 180; 0 gets its copy at 360.
    ExpectPoints(list, {{0, 1, ""}, {170, 2, ""}, {180, 3, ""}, {190, 4, ""}, {360, 1, ""}});
}

TEST(HorizonList, MergingKeepsTheHigherElevationAndFillsAnEmptyLabel)
{
    HorizonList list;
    list.AddPoint(Point(30, 5, "A"));
    list.AddPoint(Point(30, 7, ""));  // higher: takes its (empty) label
    list.AddPoint(Point(30, 6, "B")); // lower: only fills the empty label
    list.AddPoint(Point(29.99999, 1, "C")); // rounds onto 30: merged after the sort
    list.Normalise(true);
    ExpectPoints(list, {{30, 7, "B"}});
}

TEST(HorizonList, EmptyListIsLeftAlone)
{
    HorizonList list;
    list.Normalise(true);
    list.range360 = false;
    list.Normalise(true);
    EXPECT_FALSE(list.range360);
    EXPECT_EQ(list.count, 0u);
}

TEST(HorizonList, FarOffAzimuthsWrapAndTerminate)
{
    HorizonList list;
    list.AddPoint(Point(1e300, 1));
    list.AddPoint(Point(std::numeric_limits<double>::infinity(), 2));
    list.AddPoint(Point(-725, 3));
    list.AddPoint(Point(720, 4));
    list.Normalise(true);
    EXPECT_EQ(list.count, list.points.size());
    for (const HorizonPoint& p : list.points)
    {
        if (std::isfinite(p.azimuth))
        {
            EXPECT_TRUE(p.azimuth >= 0 && p.azimuth <= 360) << p.azimuth;
        }
    }
    EXPECT_EQ(list.points.front().azimuth, 0.0);
    EXPECT_TRUE(std::isnan(list.points.back().azimuth)); // sorts last
}

TEST(HorizonList, ClearEmptiesTheList)
{
    HorizonList list;
    list.AddPoint(Point(10, 1));
    EXPECT_EQ(list.count, 1u);
    list.Clear();
    EXPECT_EQ(list.count, 0u);
    EXPECT_TRUE(list.points.empty());
}

TEST(HorizonList, FileDialogConstants)
{
    EXPECT_EQ(wxString(HorizonFileExtension), "txt");
    EXPECT_EQ(wxString(HorizonFileWildcard),
              "All Recognised Files|*.txt;*.csv|Text Files (*.txt)|*.txt|Comma Separated "
              "(*.csv)|*.csv|All Files (*.*)|*.*");
    EXPECT_EQ(wxString(HorizonFileDialogTitle), "Choose Horizon Input File...");
}
