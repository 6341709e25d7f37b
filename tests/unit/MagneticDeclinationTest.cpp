/*
 * Checks the magnetic field model against published and independent values, and its line reader
 * against locale changes and damaged records. The model's state is static: constructing a
 * CMagneticDeclination loads the built-in lines, after which Compute asks the static E0000 for one
 * point and returns the four outputs as a FieldResult. A model must therefore be set up before
 * Compute is called, even though the object is not used again. Tests that load altered lines
 * through SetUp end by constructing another object, which puts the built-in model back for the
 * tests that follow.
 */
#include "Common/MagneticDeclination.h"

#include "Common/Platform.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

struct FieldResult
{
    double declination = 0, inclination = 0, intensity = 0, gridVariation = 0;
};

// Answers from whichever model was loaded last, since the static call takes no object. The results
// come back through pointers into r, so their order in the call matters.
FieldResult Compute(double altitudeKm, double lat, double lon, double year)
{
    FieldResult r;
    CMagneticDeclination::E0000(1, nullptr, altitudeKm, lat, lon, year, &r.declination,
                                &r.inclination, &r.intensity, &r.gridVariation);
    return r;
}

// The WMM2020 technical report's test-value table (NOAA NCEI / BGS, "The US/UK
// World Magnetic Model for 2020-2025"): year, height km, lat, lon, F nT, I, D, GV.
struct ReportRow
{
    // The table fills these by position, so the order must match its columns. Note that f, i, d
    // runs opposite to the first three members of FieldResult.
    double year, height, lat, lon, f, i, d, gv;
};
// A gv of -999 marks a row without grid variation, here the rows on the equator. In the far south
// it is declination plus longitude, brought back into range: 69.36 + 240 - 360 = -50.64.
const ReportRow ReportTable[] = {
    {2020.0, 0, 80, 0, 55000.1, 83.14, -1.28, -1.28},
    {2020.0, 0, 0, 120, 41104.9, -15.42, 0.16, -999},
    {2020.0, 0, -80, 240, 55120.6, -72.20, 69.36, -50.64},
    {2020.0, 100, 80, 0, 52802.0, 83.19, -1.70, -1.70},
    {2020.0, 100, 0, 120, 39067.3, -15.55, 0.16, -999},
    {2020.0, 100, -80, 240, 52430.6, -72.37, 68.78, -51.22},
    {2022.5, 0, 80, 0, 55101.7, 83.19, 0.01, 0.01},
    {2022.5, 0, 0, 120, 41130.5, -15.24, -0.06, -999},
    {2022.5, 0, -80, 240, 54912.1, -72.09, 69.13, -50.87},
    {2022.5, 100, 80, 0, 52894.5, 83.24, -0.41, -0.41},
    {2022.5, 100, 0, 120, 39092.4, -15.37, -0.05, -999},
    // The table prints GV -51.47 here, which disagrees with its own D
    // (68.55 + 240 - 360 = -51.45); the consistent value is checked.
    {2022.5, 100, -80, 240, 52235.4, -72.27, 68.55, -51.45},
};

// The table prints 0.1 nT and 0.01 degree; allow the print rounding and a
// little for the single-precision constants of the published routine.
constexpr double IntensityTolerance = 0.1;   // nT
// Rounding to 0.01 degree can be off by 0.005; the remaining 0.0001 is the allowance for the
// constants.
constexpr double AngleTolerance = 0.0051;     // degrees

// Tests the model loaded at the moment of the call, so the caller must set one up first.
void ExpectReportTable()
{
    for (const ReportRow& row : ReportTable)
    {
        SCOPED_TRACE(testing::Message() << row.year << " h " << row.height << " (" << row.lat
                                        << ", " << row.lon << ")");
        FieldResult r = Compute(row.height, row.lat, row.lon, row.year);
        EXPECT_NEAR(r.intensity, row.f, IntensityTolerance);
        EXPECT_NEAR(r.inclination, row.i, AngleTolerance);
        EXPECT_NEAR(r.declination, row.d, AngleTolerance);
        // -999 is a marker and not an angle, so it has to match exactly; a tolerance would make no
        // sense for it.
        if (row.gv == -999)
            EXPECT_EQ(r.gridVariation, -999.0);
        else
            EXPECT_NEAR(r.gridVariation, row.gv, AngleTolerance);
    }
}

// Copies the pointers and not the texts, so a test can insert or append lines without changing the
// shared table.
std::vector<const char*> BuiltInLines()
{
    return std::vector<const char*>(WMMCoefficientLines,
                                    WMMCoefficientLines + WMMCoefficientLineCount);
}

} // namespace

TEST(MagneticDeclination, BuiltInModelReproducesTheReportTestValues)
{
    CMagneticDeclination model;
    ExpectReportTable();
}

TEST(MagneticDeclination, DefaultSiteAt2025)
{
    // 12.822 degrees by an independent synthesis of the same coefficients.
    CMagneticDeclination model;
    // 2025.0 lies five years after the model's 2020.0 epoch, twice as far as the latest report
    // row, so an error in the yearly change terms shows more clearly here.
    EXPECT_NEAR(Compute(0, -34, 151, 2025.0).declination, 12.822, 0.005);
}

TEST(MagneticDeclination, BuiltInLinesParseWithoutAQuitRequestOrError)
{
    LogCapture log;
    // Other tests may already have raised this count, so only the difference across the set-up
    // counts.
    const int before = Platform::QuitRequestCount();
    CMagneticDeclination model;
    EXPECT_EQ(Platform::QuitRequestCount(), before);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    EXPECT_EQ(CMagneticDeclination::GetModelName(), "WMM-2020");
}

TEST(MagneticDeclination, SameResultsUnderADecimalCommaLocale)
{
    // Before, the coefficient lines were scanned by the locale and a decimal
    // comma cut every number at its point.
    CMagneticDeclination reference;
    // Computed before the locale changes, so it can serve as the reference for what follows.
    const FieldResult expected = Compute(0, -34, 151, 2025.0);
    {
        ScopedNumericLocale de("de_DE.UTF-8");
        ASSERT_TRUE(de.Ok()) << "de_DE.UTF-8 is not installed";
        const int before = Platform::QuitRequestCount();
        // The model must be built again inside the locale's scope. Otherwise Compute would use
        // coefficients read earlier and the test would say nothing about parsing under a decimal
        // comma.
        CMagneticDeclination model;
        EXPECT_EQ(Platform::QuitRequestCount(), before);
        const FieldResult r = Compute(0, -34, 151, 2025.0);
        // Exact equality is meant: the same coefficients and the same arithmetic must give the
        // same bits, and a single shortened number would break it.
        EXPECT_EQ(r.declination, expected.declination);
        EXPECT_EQ(r.inclination, expected.inclination);
        EXPECT_EQ(r.intensity, expected.intensity);
        ExpectReportTable();
        EXPECT_EQ(CMagneticDeclination::GetModelName(), "WMM-2020");
    }
}

TEST(MagneticDeclination, ASecondSetUpGivesTheSameAnswers)
{
    CMagneticDeclination first;
    const FieldResult a = Compute(0, -34, 151, 2024.0);
    const FieldResult b = Compute(2.5, 60, -10, 2021.0);
    // Moves the static state on to an unrelated point, so the second set-up does not start from
    // the values that the comparison needs.
    Compute(0, 0, 0, 2020.0);
    CMagneticDeclination second;
    const FieldResult a2 = Compute(0, -34, 151, 2024.0);
    const FieldResult b2 = Compute(2.5, 60, -10, 2021.0);
    EXPECT_EQ(a.declination, a2.declination);
    EXPECT_EQ(a.intensity, a2.intensity);
    EXPECT_EQ(b.declination, b2.declination);
    EXPECT_EQ(b.inclination, b2.inclination);
}

TEST(MagneticDeclination, CachedTermsDoNotLeakBetweenPoints)
{
    // Changing only the time, only the longitude or only the position must
    // give what a fresh set-up gives for that point.
    struct Point
    {
        // From one point to the next the changes are: the year, the longitude, the altitude, the
        // latitude, and finally nothing at all. A cached term that is not renewed after its input
        // changed would show in the step that changed it.
        double alt, lat, lon, year;
    } points[] = {{0, -34, 151, 2020.0}, {0, -34, 151, 2024.0}, {0, -34, 20, 2024.0},
                  {3, -34, 20, 2024.0},  {3, 45, 20, 2024.0},   {3, 45, 20, 2024.0}};
    CMagneticDeclination model;
    std::vector<double> chained;
    // All points run through one set-up, so each result may depend on terms kept from the point
    // before.
    for (const Point& p : points)
        chained.push_back(Compute(p.alt, p.lat, p.lon, p.year).declination);
    for (std::size_t i = 0; i < std::size(points); ++i)
    {
        SCOPED_TRACE(i);
        // Constructing inside the loop clears the way for each point, which makes this the answer
        // without any predecessor.
        CMagneticDeclination fresh;
        EXPECT_EQ(Compute(points[i].alt, points[i].lat, points[i].lon, points[i].year).declination,
                  chained[i]);
    }
}

TEST(MagneticDeclination, PolesGiveFiniteValues)
{
    CMagneticDeclination model;
    // The cosine of the latitude vanishes at the poles, where a division by it would give infinity
    // or NaN. Declination is checked just for being finite, because the direction of north depends
    // on the meridian there.
    for (double lat : {90.0, -90.0})
    {
        SCOPED_TRACE(lat);
        const FieldResult r = Compute(0, lat, 0, 2020.0);
        EXPECT_TRUE(std::isfinite(r.declination));
        EXPECT_TRUE(std::isfinite(r.inclination));
        EXPECT_TRUE(std::isfinite(r.intensity));
        EXPECT_GT(r.intensity, 50000.0);
        // The field barely changes over the last 0.001 degree to the pole.
        const FieldResult nearPole = Compute(0, lat > 0 ? 89.999 : -89.999, 0, 2020.0);
        EXPECT_NEAR(r.intensity, nearPole.intensity, 1.0);
        EXPECT_NEAR(r.inclination, nearPole.inclination, 0.01);
    }
}

TEST(MagneticDeclination, GridVariationOnlyBeyond55Degrees)
{
    CMagneticDeclination model;
    const FieldResult north = Compute(0, 60, -10, 2020.0);
    // In the north grid variation is declination minus longitude; with longitude -10 that becomes
    // plus 10.
    double expected = north.declination + 10;
    if (expected > 180)
        expected -= 360;
    EXPECT_DOUBLE_EQ(north.gridVariation, expected);
    // Just short of the limit the marker must come back in place of an angle.
    EXPECT_EQ(Compute(0, 54.9, -10, 2020.0).gridVariation, -999.0);
    const FieldResult south = Compute(0, -70, 100, 2020.0);
    // In the south the longitude is added, so 100 east gives plus 100 before the fold at 180.
    expected = south.declination + 100;
    if (expected > 180)
        expected -= 360;
    EXPECT_DOUBLE_EQ(south.gridVariation, expected);
}

TEST(MagneticDeclination, CurrentYearIsWholeAndCapped)
{
    const double year = CMagneticDeclination::GetCurrentYear();
    EXPECT_EQ(year, std::floor(year));
    EXPECT_LE(year, 2025.0);
    // For instance, a clock in 2023 gives 2023 and one in 2030 gives 2025.
    EXPECT_EQ(year, std::min(2025, wxDateTime::Now().GetYear()));
}

TEST(MagneticDeclination, CorruptRecordsAreReportedSkippedAndAskForQuit)
{
    // An extra bad line among the real records: the model must still come out
    // as the built-in one.
    const char* corrupt[] = {
        "  3  4    1.0   2.0   3.0   4.0",      // order above degree
        "  3 -1    1.0   2.0   3.0   4.0",      // negative order
        "  3  1    1.0   2.0",                  // numbers missing
        "  x  y  z",                            // no degree and order
        "",                                     // empty line before the end marker
    };
    for (const char* bad : corrupt)
    {
        SCOPED_TRACE(bad);
        std::vector<const char*> lines = BuiltInLines();
        lines.insert(lines.begin() + 20, bad);
        LogCapture log;
        const int before = Platform::QuitRequestCount();
        CMagneticDeclination::SetUp(12, lines.data(), lines.size());
        EXPECT_EQ(Platform::QuitRequestCount(), before + 1);
        // Must be an assertion that stops the test, because front() below needs at least one
        // entry.
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        const LogEntry e = log.AtLevel(wxLOG_Error).front();
        EXPECT_EQ(e.text, "Corrupt record in model file WMM.COF.");
        EXPECT_EQ(e.file, "Common/MagneticDeclination");
        EXPECT_EQ(e.function, "CMagneticDeclination::E0000");
        // The right declination shows that the records after the bad line were still read.
        EXPECT_NEAR(Compute(0, -34, 151, 2025.0).declination, 12.822, 0.005);
    }
    CMagneticDeclination restore;
}

TEST(MagneticDeclination, ReadingEndsAtTheEndMarkerOrAHigherDegree)
{
    // Lines after the marker, or a record of degree 13, are never read: no
    // complaint about the garbage that follows.
    for (const char* stop : {"9999", "9999 trailing", " 13  0  1.0 0.0 0.0 0.0"})
    {
        SCOPED_TRACE(stop);
        // One header and 90 records, the sum of n + 1 for degrees 1 to 12, make 91 lines. The
        // built-in end markers are left off, so the line appended next is what stops the reading.
        std::vector<const char*> lines(WMMCoefficientLines, WMMCoefficientLines + 91);
        lines.push_back(stop);
        // Its order exceeds its degree, so it would be reported as corrupt if the reader got this
        // far.
        lines.push_back("  1  5  garbage");
        LogCapture log;
        const int before = Platform::QuitRequestCount();
        CMagneticDeclination::SetUp(12, lines.data(), lines.size());
        EXPECT_EQ(Platform::QuitRequestCount(), before);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }
    CMagneticDeclination restore;
    EXPECT_NEAR(Compute(0, -34, 151, 2025.0).declination, 12.822, 0.005);
}

TEST(MagneticDeclination, BuiltInTableHasTheLayoutOfTheModelFile)
{
    EXPECT_STREQ(WMMCoefficientLines[0], "    2020.0            WMM-2020        12/10/2019");
    int record = 1;
    for (int n = 1; n <= 12; ++n)
        for (int m = 0; m <= n; ++m, ++record)
        {
            SCOPED_TRACE(WMMCoefficientLines[record]);
            int fileN = -1, fileM = -1;
            // Stops the test if the two numbers cannot be read, as the comparisons below would
            // then be pointless.
            ASSERT_EQ(std::sscanf(WMMCoefficientLines[record], "%d%d", &fileN, &fileM), 2);
            EXPECT_EQ(fileN, n);
            EXPECT_EQ(fileM, m);
        }
    EXPECT_EQ(record, 91);
    EXPECT_EQ(std::string(WMMCoefficientLines[91]), std::string(48, '9'));
    EXPECT_EQ(std::string(WMMCoefficientLines[92]), std::string(48, '9'));
    // Past the two end markers the table may hold nothing but empty lines.
    for (int i = 93; i < WMMCoefficientLineCount; ++i)
        EXPECT_STREQ(WMMCoefficientLines[i], "");
}
