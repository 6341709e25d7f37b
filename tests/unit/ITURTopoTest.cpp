/*
 * Checks ITURTopo, which turns latitude and longitude into a height in kilometres by bicubic
 * interpolation over a grid of 16-bit metres, and which fills that grid from a file. Lookup tests
 * build their grids with MakeGrid or BlockGrid and need no file; loading tests write files of
 * chosen sizes and pass them to LoadTopo. The expected cells follow from y = 1081.5 - 12 *
 * latitude and x = 2161.5 + 12 * longitude, with four rows and four columns starting one before
 * the whole part.
 */
#include "Common/ITURTopo.h"

#include "Common/Platform.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Unprivileged.h"

#include <wx/filename.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

namespace
{

// Synthetic grids of the real size: the real file may not be redistributed.
// The object is 18.7 MB and always lives on the heap.
std::unique_ptr<ITURTopo> MakeGrid(const std::function<int(int row, int column)>& height)
{
    // The heights given must fit in 16 bits, because the cast below would otherwise change them.
    auto topo = std::make_unique<ITURTopo>();
    for (int r = 0; r < ITURTopo::Rows; ++r)
        for (int c = 0; c < ITURTopo::Columns; ++c)
            topo->grid[r][c] = static_cast<std::int16_t>(height(r, c));
    // Set by hand since no file is read; without it GetHeight would answer 0 for every point.
    topo->loaded = true;
    return topo;
}

// Every cell 9000 m except the 4 x 4 block at the given rows and columns
// (500 m): the result is exactly 0.5 km only when the lookup used that block.
std::unique_ptr<ITURTopo> BlockGrid(int firstRow, int firstColumn)
{
    // The sixteen weights sum to 1, so a block of equal heights gives back exactly that height. A
    // stencil shifted by even one row or column would mix in 9000 m and miss 500.
    return MakeGrid([=](int r, int c) {
        const bool inRows = r >= firstRow && r < firstRow + 4;
        const bool inColumns = c >= firstColumn && c < firstColumn + 4;
        return inRows && inColumns ? 500 : 9000;
    });
}

// Patches of 3 rows by 5 columns alternate between a high and a low base, and the remainder makes
// neighbouring cells differ, so an index off by one shows. Cell (2, 2) gives 800 + 40 = 840; the
// values stay within -40 to 896.
int Checkerboard(int r, int c)
{
    return ((r / 3 + c / 5) % 2 == 0 ? 800 : -40) + (r * 7 + c * 13) % 97;
}

std::string Bytes(std::size_t count, char fill)
{
    return std::string(count, fill);
}

} // namespace

TEST(ITURTopo, NothingIsReadBeforeAGridIsLoaded)
{
    auto topo = std::make_unique<ITURTopo>();
    EXPECT_FALSE(topo->loaded);
    EXPECT_EQ(topo->GetHeight(-34, 151), 0.0);
    // Even coordinates that can't be turned into an index are harmless here, and the answer is the
    // same plain 0.
    EXPECT_EQ(topo->GetHeight(std::nan(""), 1e300), 0.0);
}

TEST(ITURTopo, TheGridTakesNoMemoryUntilAFileIsReadIntoIt)
{
    // Before, creating the object as the main window does zeroed the whole
    // grid: 18.7 MB resident from every start, with no grid file on most
    // machines.
    TempDir dir;
    const wxString path = dir.File("ITURTopo2019.dat");
    ASSERT_TRUE(WriteFile(path, Bytes(ITURTopo::FileBytes, '\x01')));
    ResetPeakResident();
    // VmRSS counts resident pages only, so memory that is reserved but not yet touched doesn't
    // show in it.
    const long long before = StatusBytes("VmRSS");
    auto topo = std::make_unique<ITURTopo>();
    const long long created = StatusBytes("VmRSS");
    // The limit is 1 MiB, far below the size of the grid but with room for small allocations.
    EXPECT_LT(created - before, 1 << 20);
    EXPECT_FALSE(topo->loaded);
    ASSERT_TRUE(topo->LoadTopo(path));
    // Shows that the measurement does see the grid once it is filled; otherwise the check above
    // could pass for nothing. A tenth is left as slack.
    EXPECT_GT(StatusBytes("VmRSS") - created, static_cast<long long>(ITURTopo::FileBytes) * 9 / 10);
    EXPECT_EQ(topo->GetHeight(0, 0), 0.257); // every sample 0x0101 m
}

TEST(ITURTopo, CubicKernelWeights)
{
    // The kernel is 1 at distance 0 and 0 at other whole distances, so a point on a grid cell gets
    // that cell's height alone. Halfway between cells the four weights are -0.0625, 0.5625, 0.5625
    // and -0.0625, which sum to 1. All are exact binary fractions, so plain equality will do.
    EXPECT_EQ(ITURTopo::CubicKernel(0), 1.0);
    EXPECT_EQ(ITURTopo::CubicKernel(1), 0.0);
    EXPECT_EQ(ITURTopo::CubicKernel(-2), 0.0);
    EXPECT_EQ(ITURTopo::CubicKernel(2.5), 0.0);
    EXPECT_EQ(ITURTopo::CubicKernel(0.5), 0.5625);
    EXPECT_EQ(ITURTopo::CubicKernel(-1.5), -0.0625);
}

TEST(ITURTopo, ConstantGridGivesItsHeightEverywhere)
{
    auto topo = MakeGrid([](int, int) { return 1234; });
    const double points[][2] = {{0, 0},     {90, -180},  {-90, 180}, {-33.87, 151.21},
                                {45.3, 200}, {89.99, 359.99}, {-0.04, -179.96}, {12.3, -180.5}};
    for (const auto& p : points)
    {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        // Exact equality holds because the result is rounded to whole metres, which removes tiny
        // errors in the sum of the weights.
        EXPECT_EQ(topo->GetHeight(p[0], p[1]), 1.234);
    }
}

TEST(ITURTopo, GridPointsGiveTheStoredHeight)
{
    auto topo = MakeGrid(Checkerboard);
    // Row r lies at 90.125 - r/12, column k at -180.125 + k/12.
    const int cells[][2] = {{1080, 2163}, {2, 2}, {2161, 4321}, {700, 10}, {1500, 3000}};
    for (const auto& cell : cells)
    {
        const int r = cell[0], k = cell[1];
        SCOPED_TRACE(testing::Message() << "row " << r << " column " << k);
        const double lat = 90.125 - r / 12.0;
        const double lon = -180.125 + k / 12.0;
        // The division by 12 may put the index a hair beside the whole number; rounding to metres
        // absorbs that, and the tolerance covers the final division.
        EXPECT_NEAR(topo->GetHeight(lat, lon), Checkerboard(r, k) / 1000.0, 1e-12);
    }
}

TEST(ITURTopo, LinearRampInLatitudeIsReproduced)
{
    // Heights falling 1 m per row: the bicubic kernel reproduces a ramp exactly.
    auto topo = MakeGrid([](int r, int) { return 3000 - r; });
    for (double lat : {-89.0, -33.8688, 0.0, 0.01, 17.77, 60.5, 89.9})
    {
        SCOPED_TRACE(lat);
        // At latitude 0 this is 3000 - 1081.5 = 1918.5 m, halfway between two whole metres.
        // Rounding can therefore move the result by up to half a metre, the 0.0005 km allowed
        // below.
        const double metres = 3000 - (1081.5 - 12 * lat);
        EXPECT_NEAR(topo->GetHeight(lat, 151.2), metres / 1000.0, 0.0005 + 1e-12);
    }
}

TEST(ITURTopo, EachOfTheSixteenSamplesCarriesItsKernelWeight)
{
    // Latitude 0, longitude 0: y = 1081.5, x = 2161.5, weights K(1.5), K(0.5),
    // K(0.5), K(1.5) per axis. One cell of 1000 m gives its own product.
    const double w[4] = {-0.0625, 0.5625, 0.5625, -0.0625};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            SCOPED_TRACE(testing::Message() << "row " << 1080 + i << " column " << 2160 + j);
            auto topo = MakeGrid([=](int r, int c) {
                return r == 1080 + i && c == 2160 + j ? 1000 : 0;
            });
            // Rounds to the nearest metre, below zero as well: 0.5625 * -0.0625 * 1000 is -35.156
            // and gives -35, where cutting off after adding 0.5 would give -34. The inner cells
            // give 316 and the corners 4.
            const double expected = std::floor(w[i] * w[j] * 1000 + 0.5) / 1000;
            EXPECT_NEAR(topo->GetHeight(0, 0), expected, 1e-12);
        }
}

TEST(ITURTopo, StencilRowsAndColumnsAtTheEdges)
{
    struct Case
    {
        double lat, lon;
        // First row and column of the 4 x 4 block that the lookup must use. Longitudes -180 and
        // 180 are the same meridian but read different columns, at opposite ends of the grid.
        int firstRow, firstColumn;
    } cases[] = {
        {90, -180, 0, 0},        // y = 1.5, x = 1.5
        {-90, 180, 2160, 4320},  // longitude 180 stays 180: x = 4321.5
        {0, 190, 1080, 120},     // treated as -170: x = 121.5
        {0, -180.5, 1080, 4318}, // x = -4.5: columns -6..-3 wrap to 4318..4321
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon);
        EXPECT_EQ(BlockGrid(c.firstRow, c.firstColumn)->GetHeight(c.lat, c.lon), 0.5);
    }
}

TEST(ITURTopo, BadCoordinatesStayInsideTheGrid)
{
    // Before, NaN, infinite and far-away coordinates indexed outside the grid.
    auto topo = MakeGrid(Checkerboard);
    const double inf = std::numeric_limits<double>::infinity();
    // Coordinates that aren't finite give 0 even with a grid loaded, whichever of the two is bad.
    for (double bad : {std::nan(""), inf, -inf})
    {
        EXPECT_EQ(topo->GetHeight(bad, 10), 0.0);
        EXPECT_EQ(topo->GetHeight(10, bad), 0.0);
    }
    struct Case
    {
        // The second pair is the position that the first must be treated as. Latitude is limited
        // to the poles, so 95 acts as 90. Longitude beyond 360 either way keeps its remainder with
        // its sign: 725 acts as 5 and -361 as -1.
        double lat, lon, sameAsLat, sameAsLon;
    } cases[] = {
        {95, 10, 90, 10},       {-1e9, 10, -90, 10},    {1e300, 10, 90, 10},
        {20, 725, 20, 5},       {20, -725, 20, -5},     {20, 1e6, 20, std::fmod(1e6, 360.0)},
        {-45, -361, -45, -1},   {-45, 360.5, -45, 0.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon);
        // Equality is exact because both calls must end up with the same coordinates before
        // interpolating.
        EXPECT_EQ(topo->GetHeight(c.lat, c.lon), topo->GetHeight(c.sameAsLat, c.sameAsLon));
    }
    // Inside -360..360 the grid's own rule holds, and stays inside the grid.
    for (double lon = -360; lon <= 360; lon += 0.37)
        EXPECT_TRUE(std::isfinite(topo->GetHeight(-89.99, lon)));
}

TEST(ITURTopo, LoadsTheFileBytesAsLittleEndianHeights)
{
    TempDir dir;
    std::string bytes = Bytes(ITURTopo::FileBytes, '\0');
    // The low byte comes first: 0x39, 0x30 is 0x3039, which is 12345.
    bytes[0] = '\x39';
    bytes[1] = '\x30'; // 12345 m
    bytes[bytes.size() - 2] = '\xFE';
    bytes[bytes.size() - 1] = '\xFF'; // -2 m
    // Samples lie row after row, two bytes each, hence the row times Columns plus the column,
    // doubled.
    const std::size_t cell = (1080 * ITURTopo::Columns + 2163) * 2;
    bytes[cell] = '\x2C';
    bytes[cell + 1] = '\x01'; // 300 m at latitude 0.125, longitude 0.125
    const wxString path = dir.File("ITURTopo2019.dat");
    ASSERT_TRUE(WriteFile(path, bytes));

    LogCapture log;
    auto topo = std::make_unique<ITURTopo>();
    EXPECT_TRUE(topo->LoadTopo(path));
    EXPECT_TRUE(topo->loaded);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    EXPECT_EQ(topo->grid[0][0], 12345);
    // The last cell shows that the file is read to its end without a shift, and that 0xFFFE is
    // taken as signed.
    EXPECT_EQ(topo->grid[ITURTopo::Rows - 1][ITURTopo::Columns - 1], -2);
    // Here y is exactly 1080 and x exactly 2163, so the zero cells around this one have no weight.
    EXPECT_EQ(topo->GetHeight(0.125, 0.125), 0.3);
}

TEST(ITURTopo, FileSizeRule)
{
    TempDir dir;
    struct Case
    {
        std::size_t size;
        // A file one byte short is refused, while one byte too many is accepted and the surplus
        // ignored.
        bool accepted;
    } cases[] = {
        {ITURTopo::FileBytes - 1, false}, {ITURTopo::FileBytes + 1, true}, {0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        const wxString path = dir.File("grid.dat");
        ASSERT_TRUE(WriteFile(path, Bytes(c.size, '\x01')));
        LogCapture log;
        auto topo = std::make_unique<ITURTopo>();
        EXPECT_EQ(topo->LoadTopo(path), c.accepted);
        EXPECT_EQ(topo->loaded, c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
            EXPECT_EQ(topo->GetHeight(0, 0), 0.257); // every cell 0x0101
        }
        else
        {
            // Must stop the test if it fails, because front() on an empty list is undefined.
            ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
            const LogEntry e = log.AtLevel(wxLOG_Error).front();
            EXPECT_EQ(e.text, "Error: incompatible file size\n" + path + "\n");
            EXPECT_EQ(e.file, "Common/ITURTopo");
            EXPECT_EQ(e.function, "ITURTopo::LoadTopo");
            EXPECT_EQ(topo->GetHeight(0, 0), 0.0);
        }
    }
}

TEST(ITURTopo, MissingOrUnreadableFileLeavesTheGridUnloaded)
{
    TempDir dir;
    // Starts out loaded, so the checks show that a failed load clears the flag and doesn't just
    // leave it false.
    auto topo = MakeGrid([](int, int) { return 1; });
    {
        LogCapture log;
        const wxString path = dir.File("none.dat");
        EXPECT_FALSE(topo->LoadTopo(path));
        EXPECT_FALSE(topo->loaded);
        EXPECT_TRUE(log.Contains(wxLOG_Error, "Error - File not found:\n" + path)) << log.Dump();
    }
    // Before, this half was skipped when the tests ran as root, as in CI.
    const wxString path = dir.File("locked.dat");
    ASSERT_TRUE(WriteFile(path, Bytes(16, '\0')));
    // The unprivileged child has to be able to enter the folder; otherwise the failure could come
    // from the folder and not from the file's own mode.
    chmod(dir.Path().fn_str(), 0777);
    // Mode 0 denies reading to ordinary users but not to root, which is why the load runs in an
    // unprivileged child.
    ASSERT_EQ(chmod(path.fn_str(), 0), 0);
    // The child hands its findings back as bits, 1 for a grid counted as loaded and 2 for wrong
    // messages, and the parent turns them into test failures.
    const int failed = RunUnprivileged(
        [&topo, &path]
        {
            LogCapture log;
            int bits = 0;
            if (topo->LoadTopo(path) || topo->loaded)
                bits |= 1;
            if (!log.Contains(wxLOG_Error, "Error - Failed to open file:\n" + path) ||
                log.Count(wxLOG_Error) != 1)
                bits |= 2;
            return bits;
        });
    // If the child couldn't run, the result is -1, which has every bit set, so all three checks
    // fail together.
    EXPECT_EQ(failed & 1, 0) << "an unreadable file counted as loaded";
    EXPECT_EQ(failed & 2, 0) << "not the one open-failure message";
    EXPECT_NE(failed, -1) << "the unprivileged child could not run";
}

TEST(ITURTopo, DefaultFileLiesInTheProgramFolder)
{
    const wxString path = ITURTopo::DefaultPath();
    EXPECT_EQ(path, Platform::ProgramFolder() + "/ITURTopo2019.dat");
    // With a grid file in place the load below could succeed, so the rest of the test applies only
    // without one.
    if (wxFileName::FileExists(path))
        GTEST_SKIP() << "a grid file lies beside the tests";
    // The program runs without the grid: it says so and stays unloaded.
    LogCapture log;
    auto topo = std::make_unique<ITURTopo>();
    // Called without a path, LoadTopo must look for the default file, as the path in the message
    // confirms.
    EXPECT_FALSE(topo->LoadTopo());
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Error - File not found:\n" + path)) << log.Dump();
    EXPECT_EQ(topo->GetHeight(-34, 151), 0.0);
}
