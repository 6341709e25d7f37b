/*
 * Checks the plain text formats of the map list, the list's own segment and circle building, and
 * the choice of reader by file extension. The text tests send lines through the fixture's Load and
 * compare the resulting points, or their Shape string, with a table; command lines set a state
 * that shapes the points after them. The core tests call MapList directly, without a file. The AMG
 * tests work out the expected position with CWorld and compare the loaded point with that. Text
 * errors are fatal: one bad line leaves the list empty, including the places read before it.
 */
#include "Common/MapList.h"

#include "Common/World.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/MapListTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace TestSupport;

namespace
{

// Shared by the text format tests and the extension test further down; it adds nothing to the base
// fixture.
class MapListText : public PlaceFileTest
{
};

// Latitude comes first here, the reverse of KML. The third field is an altitude only if the whole
// field is a finite number; otherwise it begins the name, as with "600m Camp" and "inf Peak", and
// the altitude is -9999. Quotes round a name are removed, a doubled quote inside them becomes one,
// and a trailing comma is dropped.
TEST_F(MapListText, DataLinesWithEachSeparator)
{
    struct Case
    {
        const char* line;
        // Longitudes up to 360 either way are accepted and kept as written: 359 stays 359 and is
        // not turned into -1.
        double lat, lon, alt;
        const char* name;
    } cases[] = {
        {"-35.3 149.1 600 Canberra City", -35.3, 149.1, 600, "Canberra City"},
        {"-35.3\t149.1\t600\tCanberra City", -35.3, 149.1, 600, "Canberra City"},
        {"-35.3,149.1,600,Canberra City", -35.3, 149.1, 600, "Canberra City"},
        {"  -35.3 , 149.1 , 600 , Canberra City ,", -35.3, 149.1, 600, "Canberra City"},
        {"-35.3 149.1 Canberra City", -35.3, 149.1, -9999, "Canberra City"},
        {"-35.3,149.1,Canberra, ACT", -35.3, 149.1, -9999, "Canberra, ACT"},
        {"-35.3 149.1 \"Canberra, ACT\"", -35.3, 149.1, -9999, "Canberra, ACT"},
        {"-35.3 149.1 600 \"Say \"\"hi\"\"\"", -35.3, 149.1, 600, "Say \"hi\""},
        {"-35.3 149.1 600", -35.3, 149.1, 600, ""},
        {"-35.3 149.1 600m Camp", -35.3, 149.1, -9999, "600m Camp"},
        {"10 359 East", 10, 359, -9999, "East"},
        {"-90 -360 Corner", -90, -360, -9999, "Corner"},
        {"1.5e1 2.5E1 1e2 Exp", 15, 25, 100, "Exp"},
        {"-35.3 149.1 -5 Valley", -35.3, 149.1, -5, "Valley"},
        {"-35.3 149.1 .5", -35.3, 149.1, 0.5, ""},
        {"-35.3 149.1 inf Peak", -35.3, 149.1, -9999, "inf Peak"},
        {"-35.3 149.1 Nowhere 600", -35.3, 149.1, -9999, "Nowhere 600"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(Load("sites.maplist", std::string(c.line) + "\n")) << log.Dump();
        ASSERT_EQ(Shape(), "MB");
        const MapPoint& p = list.front();
        EXPECT_DOUBLE_EQ(p.lat, c.lat);
        EXPECT_DOUBLE_EQ(p.lon, c.lon);
        EXPECT_DOUBLE_EQ(p.alt, c.alt);
        EXPECT_EQ(p.name, wxString::FromUTF8(c.name));
        // Opaque white is the colour when no C line has come before.
        EXPECT_EQ(RGB(p.colour), "255,255,255,255");
        EXPECT_EQ(p.altMode, 0);
    }
}

// A quote inside the first word after the longitude sends the altitude test
// through the field reader that minds quotes.
TEST_F(MapListText, QuoteInsideTheFirstNameWordLoads)
{
    // Neither word is a number, so both stay part of the name. Only the end of the name is
    // checked, which leaves open how the stray quote is kept.
    ASSERT_TRUE(Load("q.maplist", "-35.3 149.1 Bob\"s Hut\n-35.3 149.1 12\"3 Hut\n")) << log.Dump();
    ASSERT_EQ(Shape(), "MMB");
    for (const MapPoint& p : Points())
    {
        // The break has a latitude of -999 and no name, so it would fail the checks below.
        if (p.type == MapPointBreak)
            continue;
        EXPECT_DOUBLE_EQ(p.lat, -35.3);
        EXPECT_EQ(p.alt, -9999);
        EXPECT_TRUE(p.name.EndsWith("Hut")) << p.name;
    }
}

// Before the mend a line that did not start with a number read latitude 0,
// lost its first character and gave a place at 0,0 (or -35,3 for "-35,3").
TEST_F(MapListText, LineWithoutLatitudeOrLongitudeEndsTheLoad)
{
    // Each line lacks a usable pair at its start: a value out of range, a word, a number that is
    // not finite, or no longitude. "Derby 1 2" shows that the reader does not look further along
    // the line for numbers.
    const char* lines[] = {"91 0 Over", "0 361 Over", "-91 0 Over", "0 -361 Over",
                           "Name,Lat,Lon", "Tent", "-35.3 Canberra", "nan 5 x", "5 nan x",
                           "inf 5 x", "5 -infinity x", "5", "Derby 1 2"};
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        // Good lines stand before and after the bad one. The two read first are discarded, and the
        // single error shows that reading ended there.
        EXPECT_FALSE(Load("sites.csv", std::string("-35 149 First\n-36 150 Second\n") + line +
                                           "\n-37 151 Third\n"));
        EXPECT_TRUE(list.empty());
        wxString expected = "Invalid file format.\n\nLatitude or Longitude value out of range.\n";
        // The message repeats the offending line, so it is built anew for each case.
        expected << line << "\nTerminating file load.\n";
        EXPECT_TRUE(Logged(wxLOG_Error, expected)) << log.Dump();
        EXPECT_EQ(log.Count(wxLOG_Error), 1);
        // The empty list must not also bring the warning that no places were found.
        EXPECT_EQ(log.Count(wxLOG_Warning), 0);
    }
}

// A header row is not skipped, although the row after it is valid.
TEST_F(MapListText, HeaderRowOfASpreadsheetIsFatal)
{
    // Before: "Name,Lat,Lon" gave a place at 0,0 named "ame,Lat,Lon".
    EXPECT_FALSE(Load("sites.csv", "Name,Lat,Lon\n-35.3,149.1,Canberra\n"));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Logged(wxLOG_Error, "Latitude or Longitude value out of range.\nName,Lat,Lon\n"));
}

// A decimal comma in the locale must not affect the coordinates, nor the radius on the R line,
// which would otherwise read as 2.
TEST_F(MapListText, GermanLocaleReadsPointNumbers)
{
    ScopedNumericLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    ASSERT_TRUE(Load("sites.txt", "-35.3 149.1 600 Canberra City\nR 2.5\n-35 149 Camp\n"));
    const MapPoint& p = list.front();
    EXPECT_DOUBLE_EQ(p.lat, -35.3);
    EXPECT_DOUBLE_EQ(p.lon, 149.1);
    EXPECT_DOUBLE_EQ(p.alt, 600);
    EXPECT_EQ(p.name, "Canberra City");
    // The R line closes the open segment, so the list starts with the place, its break and then
    // the circle's header. The header keeps the radius in lat.
    auto header = std::next(list.begin(), 2);
    ASSERT_EQ(header->type, MapPointCircle);
    EXPECT_DOUBLE_EQ(header->lat, 2.5);
}

// Before the mend a file without places ended the command in silence.
TEST_F(MapListText, FileWithoutPlacesSaysSo)
{
    struct Case
    {
        const char* name;
        const char* text;
        // The line file loads with true because it has points, yet it still warns, since line
        // points are not places. The other two hold no points and return false.
        bool result;
    } cases[] = {
        {"comments.txt", "/ a comment\n; another\n\nL\nC 255 0 0\n", false},
        {"empty.maplist", "", false},
        {"lines.maplist", "W\n1 2\n3 4\n", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.name, c.text), c.result);
        EXPECT_TRUE(Logged(wxLOG_Warning, "No places found in file:\n" + path)) << log.Dump();
        EXPECT_EQ(log.Count(wxLOG_Error), 0);
    }
    // In spite of its name this file exists; its one line is bad. The count of 0 after three loads
    // that warned also shows that the log covers just the latest load.
    EXPECT_FALSE(Load("missing.txt", "x"));
    EXPECT_EQ(log.Count(wxLOG_Warning), 0) << "a fatal line has its own message";
}

TEST_F(MapListText, FileNotFoundLeavesTheListAlone)
{
    list.AddPoint(MapPoint());
    LogCapture capture;
    // Calls LoadFile directly with its own log capture, because Load supplies text for the file
    // and here there must be no file. The point added before has to survive, so the list may not
    // be cleared until the file is found.
    EXPECT_FALSE(list.LoadFile(dir.File("none.txt")));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(capture.Contains(wxLOG_Error, "Error - File not found:\n" + dir.File("none.txt")));
}

// P marks points, W draws lines, L gives each point its own segment and S draws rays from the
// first point of a group. A blank line ends a segment or a star, and A breaks a line, but going
// from P to W does not: MLB. The last segment is closed at the end of the file, with or without a
// final line break.
TEST_F(MapListText, CommandsShapeThePoints)
{
    struct Case
    {
        const char* text;
        const char* shape;
    } cases[] = {
        {"1 1 a\n2 2 b\n3 3 c\n", "MMMB"},
        {"P\n1 1 a\n2 2 b\n\n3 3 c\n", "MMBMB"},
        {"P\n1 1 a\nW\n2 2\n", "MLB"},
        {"L\n1 1 a\n2 2 b\n", "MBMB"},
        {"Line\n1 1 a\n2 2 b\n", "MBMB"},
        {"S\n1 1 centre\n2 2 b\n3 3 c\n", "MBMMBMMB"},
        {"S\n1 1 c1\n2 2 b\n\n3 3 c2\n4 4 d\n", "MBMMBMBMMB"},
        {"W\n1 1\n2 2\nA\n3 3\n", "LLBLB"},
        {"/ comment\n; comment\n1 1 a\n", "MB"},
        {"1 1 a\n2 2 b", "MMB"},
        {"1 1 a\r\n2 2 b\r\n", "MMB"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Load("shapes.maplist", c.text);
        EXPECT_EQ(Shape(), c.shape);
    }
}

// The centre is written once alone and then again before each ray, so two rays give it three
// times. In Shape terms this is MB, MMB, MMB.
TEST_F(MapListText, StarRepeatsItsCentre)
{
    ASSERT_TRUE(Load("star.maplist", "S\n1 1 Centre\n2 2 Two\n3 3 Three\n"));
    const std::vector<wxString> expected = {"Centre", "Centre", "Two", "Centre", "Three"};
    EXPECT_EQ(Names(), expected);
}

// H sets altitude mode 1 and A sets it back to 0, and each of them ends the open segment. C
// changes the colour without a break, so High and Unset share a segment at indices 2 and 3.
TEST_F(MapListText, ColourAndAltitudeModeCommands)
{
    ASSERT_TRUE(Load("c.maplist", "C 255,0,0\n1 1 Red\nH\n2 2 10 High\nC\n3 3 Unset\nA\n4 4 Abs\n"));
    const std::vector<MapPoint> p = Points();
    // Confirms the layout before the fixed indices below are used.
    ASSERT_EQ(Shape(), "MBMMBMB");
    EXPECT_EQ(RGB(p[0].colour), "255,0,0,255");
    EXPECT_EQ(p[0].altMode, 0);
    EXPECT_EQ(p[2].altMode, 1);
    EXPECT_DOUBLE_EQ(p[2].alt, 10);
    EXPECT_FALSE(p[3].colour.IsOk()) << "a C line without numbers unsets the colour";
    EXPECT_EQ(p[5].altMode, 0);
}

TEST_F(MapListText, RadiusTurnsPointsIntoCircles)
{
    // With R 2 each place becomes a circle. R 0 then makes circles of no size, so Lost leaves
    // nothing behind, and P returns to marked points.
    ASSERT_TRUE(Load("r.maplist", "R 2\n-35 149 One\n-36 150 Two\nR 0\n-37 151 Lost\nP\n-38 152 Kept\n"));
    int headers = 0;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->type == MapPointCircle && (it == list.begin() || std::prev(it)->type == MapPointBreak))
        {
            ++headers;
            EXPECT_DOUBLE_EQ(it->lat, 2);
        }
    EXPECT_EQ(headers, 2);
    // A circle takes a header, a centre, 361 rim points and a break, 364 in all. Two circles and
    // the pair for Kept make 730.
    EXPECT_EQ(list.size(), 2u * (1 + 1 + 361 + 1) + 2u);
    EXPECT_EQ(list.back().type, MapPointBreak);
    EXPECT_EQ(std::prev(list.end(), 2)->name, "Kept");
    for (const MapPoint& p : list)
        EXPECT_NE(p.name, "Lost");
}

// The rest of the word is not read as a number, so the radius is 0. Here the place stays a marked
// point, whereas R 0 after R 2 in the test above drops it.
TEST_F(MapListText, RadiusWordIsARadiusOfZero)
{
    ASSERT_TRUE(Load("r.maplist", "Radius\n-35 149 One\n"));
    EXPECT_EQ(Shape(), "MB");
    EXPECT_EQ(list.circleRadius, 0);
}

// Callers may end a segment at any time: an empty list gets no break, and neither does one that
// already ends in a break.
TEST(MapListCore, EndSegmentAddsOneBreakAfterAPoint)
{
    MapList list;
    list.EndSegment();
    EXPECT_TRUE(list.empty());
    list.AddPoint(MapPoint());
    list.EndSegment();
    list.EndSegment();
    ASSERT_EQ(list.size(), 2u);
    const MapPoint& pause = list.back();
    EXPECT_EQ(pause.type, MapPointBreak);
    // These values lie outside the valid ranges, so a break cannot be taken for a real position.
    EXPECT_EQ(pause.lat, -999);
    EXPECT_EQ(pause.lon, -999);
    EXPECT_EQ(pause.alt, -9999);
    EXPECT_EQ(RGB(pause.colour), "255,255,255,255");
}

// The header carries the radius in lat and 0 in lon; the position itself is in the centre point
// that follows. The altitude mode and colour are repeated on each rim point.
TEST(MapListCore, CircleHasHeaderCentreAndRim)
{
    MapList list;
    list.AddCircle(-35, 149, 5, wxColour(1, 2, 3), "Camp", 600, 1);
    ASSERT_EQ(list.size(), 1u + 1 + 361 + 1);
    auto it = list.begin();
    EXPECT_EQ(it->type, MapPointCircle);
    EXPECT_EQ(it->lat, 5);
    EXPECT_EQ(it->lon, 0);
    EXPECT_TRUE(it->name.empty());
    ++it;
    EXPECT_EQ(it->lat, -35);
    EXPECT_EQ(it->lon, 149);
    EXPECT_EQ(it->name, "Camp");
    EXPECT_EQ(it->alt, 600);
    ++it;
    const MapPoint first = *it;
    // Bearing 0 goes due north by 5 km: about 0.045 degrees of latitude.
    EXPECT_NEAR(first.lat, -35 + 5 / 110.95, 1e-3);
    EXPECT_NEAR(first.lon, 149, 1e-9);
    int named = 0;
    // Advances it along with i, so after the loop it stands on the break and the point before it
    // is the last of the rim.
    for (int i = 0; i < 361; ++i, ++it)
    {
        EXPECT_EQ(it->type, MapPointCircle);
        EXPECT_EQ(it->altMode, 1);
        EXPECT_EQ(RGB(it->colour), "1,2,3,255");
        named += !it->name.empty();
    }
    // The last rim point falls on the first again, which is why there are 361 and not 360: the
    // outline closes. It is also the one rim point with the name.
    const MapPoint& last = *std::prev(it);
    EXPECT_EQ(last.name, "Camp");
    EXPECT_EQ(named, 1);
    EXPECT_NEAR(last.lat, first.lat, 1e-9);
    EXPECT_NEAR(last.lon, first.lon, 1e-9);
    EXPECT_EQ(it->type, MapPointBreak);
}

// A radius of zero or less adds no circle but still ends the open segment, so a single point grows
// to two entries while an empty list stays empty.
TEST(MapListCore, CircleEdgeCases)
{
    MapList list;
    list.AddCircle(-35, 149, 0, wxColour(255, 255, 255), "None", -9999, 0);
    EXPECT_TRUE(list.empty());
    list.AddPoint(MapPoint());
    list.AddCircle(-35, 149, -1, wxColour(0, 0, 0), "None", -9999, 0);
    EXPECT_EQ(list.size(), 2u);

    list.Clear();
    list.AddCircle(10, 200, 5, wxColour(0, 0, 0), "East", -9999, 0);
    auto it = std::next(list.begin());
    EXPECT_EQ(it->lon, 200);
    ++it;
    // The centre keeps the longitude as given, 200, but rim points are computed and come out
    // between -180 and 180: 200 - 360 = -160.
    EXPECT_NEAR(it->lon, -160, 1e-6);
}

// ---- Extension dispatch --------------------------------------------------------------

// Before the mend "SITES.KML" and "Track.GPX" went to the map-list text
// reader, which refused their first line.
TEST_F(MapListText, ExtensionChoosesTheReaderWhateverItsCase)
{
    // Each sample holds one place with a name of its own, so the name shows which reader ran. The
    // formats differ in order: the attributes give latitude 1 and longitude 2, while the KML and
    // JSON coordinates start with the longitude.
    const std::string gpx = "<gpx><wpt lat=\"1\" lon=\"2\"><name>G</name></wpt></gpx>";
    const std::string kml =
        "<kml><Placemark><name>K</name><Point><coordinates>2,1</coordinates></Point></Placemark></kml>";
    const std::string osm = "<osm><node id=\"1\" lat=\"1\" lon=\"2\"><tag k=\"name\" v=\"O\"/></node></osm>";
    const std::string json = R"({"type":"Feature","properties":{"name":"J"},"geometry":{"type":"Point","coordinates":[2,1]}})";
    const std::string amg = "55 500000 6000000 A\n";
    const std::string text = "1 2 T\n";
    struct Case
    {
        const char* name;
        // A reference to one of the strings above, which outlive the table.
        const std::string& bytes;
        const char* place;
    } cases[] = {
        {"track.gpx", gpx, "G"},      {"Track.GPX", gpx, "G"},     {"SITES.KML", kml, "K"},
        {"sites.kml", kml, "K"},      {"map.OSM", osm, "O"},       {"a.json", json, "J"},
        {"a.geojson", json, "J"},     {"A.GeoJSON", json, "J"},    {"grid.AMG", amg, "A"},
        {"grid.amg", amg, "A"},       {"sites", text, "T"},        {"sites.maplist", text, "T"},
        {"sites.txt", text, "T"},     {"sites.csv", text, "T"},    {"sites.kml.txt", text, "T"},
    };
    // The last extension decides, so sites.kml.txt is read as text, and so is a name without an
    // extension.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(c.name, c.bytes)) << log.Dump();
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front().name, c.place);
    }
}

// ---- AMG text ---------------------------------------------------------------------------

class AMGText : public PlaceFileTest
{
protected:
    // Datum 0, 1 and 2 stand for the commands 66, 84 and 94. The first two are shifted to GDA94
    // after the conversion, and 2 is there already. The longitude is left unwrapped, which the
    // range test below relies on.
    static MapPoint Expected(int zone, double easting, double northing, int datum)
    {
        MapPoint p;
        CWorld::AMGToLatLon(zone, easting, northing, &p.lat, &p.lon, datum);
        if (datum != 2)
            CWorld::ShiftToGDA94(p.lat, p.lon, &p.lat, &p.lon, datum);
        return p;
    }
    // The tolerance is tiny because the expected value comes from the same conversion; what is
    // tested is the reading of fields and the choice of datum.
    void ExpectAt(const MapPoint& point, const MapPoint& expected)
    {
        EXPECT_NEAR(point.lat, expected.lat, 1e-12);
        EXPECT_NEAR(point.lon, expected.lon, 1e-12);
    }
};

// Without a D line the datum is 94. A D line holds for the records after it, may be in lower case
// or lack the blank, and does not break the segment.
TEST_F(AMGText, DatumCommandsChooseTheConversion)
{
    ASSERT_TRUE(Load("grid.amg", "55 692000 6092000 580 Black Mountain\n"
                                 "D 66\n55 692000 6092000 On 66\n"
                                 "D84\n55,692000,6092000,On 84\n"
                                 "d 94\n55 692000 6092000\n"))
        << log.Dump();
    const std::vector<MapPoint> p = Points();
    ASSERT_EQ(Shape(), "MMMMB");
    ExpectAt(p[0], Expected(55, 692000, 6092000, 2));
    // A rough check against fixed numbers, since an error in the conversion itself would appear on
    // both sides of ExpectAt.
    EXPECT_NEAR(p[0].lat, -35.27, 0.05);
    EXPECT_NEAR(p[0].lon, 149.1, 0.05);
    EXPECT_EQ(p[0].alt, 580);
    EXPECT_EQ(p[0].name, "Black Mountain");
    ExpectAt(p[1], Expected(55, 692000, 6092000, 0));
    EXPECT_EQ(p[1].name, "On 66");
    ExpectAt(p[2], Expected(55, 692000, 6092000, 1));
    ExpectAt(p[3], Expected(55, 692000, 6092000, 2));
    // Makes sure that the datums really give different positions; otherwise the checks above could
    // not tell them apart.
    EXPECT_GT(std::fabs(p[1].lat - p[0].lat), 1e-5) << "AGD66 is shifted to GDA94";
}

// A wrong datum is not ignored in favour of the previous one, because later records would land in
// the wrong place. Record A is discarded too.
TEST_F(AMGText, BadDatumIsFatal)
{
    EXPECT_FALSE(Load("grid.amg", "55 692000 6092000 A\nD 95\n55 692000 6092000 B\n"));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Logged(wxLOG_Error,
                       "Invalid Datum Command.\n\nD 95\nValid values 66, 84 or 94 only.\n"));
}

// Fields are gathered across line ends until zone, easting and northing are complete, and the next
// line may give the name. A blank line in its place leaves the name empty.
TEST_F(AMGText, RecordSpreadOverLines)
{
    ASSERT_TRUE(Load("grid.amg", "55\n692000 6092000\nBlack Mountain\n56\n334000\n6252000\n\n"))
        << log.Dump();
    const std::vector<MapPoint> p = Points();
    ASSERT_EQ(Shape(), "MMB");
    ExpectAt(p[0], Expected(55, 692000, 6092000, 2));
    EXPECT_EQ(p[0].name, "Black Mountain");
    ExpectAt(p[1], Expected(56, 334000, 6252000, 2));
    EXPECT_EQ(p[1].name, "");
}

// The northing is missing once at the end of the file and once at a blank line; neither may be
// filled with a default.
TEST_F(AMGText, MissingEastingOrNorthing)
{
    for (const char* text : {"55 692000\n", "55\n692000\n\n"})
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Load("grid.amg", text));
        EXPECT_TRUE(Logged(wxLOG_Error, "Expected AMG data missing."));
    }
}

// Before the mend zone 80 gave a longitude of 297, zone 0 a central meridian
// of -183 and northing 0 a latitude beyond the pole; a northing of 6 m, inside
// the grid's ranges, converted to a longitude of -10489.6 that one wrap by
// 360 did not bring back.
TEST_F(AMGText, CoordinatesOutsideTheGridAreFatal)
{
    // Several values lie just past a limit: zones 0 and 61, eastings -1 and 1000001, northing
    // 10000001. The first line is inside the limits and is refused for the position it converts
    // to.
    const char* lines[] = {"55 494190 6 X", "0 500000 6000000", "61 500000 6000000", "80 500000 6000000",
                           "-55 500000 6000000", "55 -1 6000000", "55 1000001 6000000",
                           "55 500000 10000001", "55 500000 -5", "55 500000 0",
                           "X 500000 6000000", "55 east 6000000", "55 500000 north",
                           "55 nan 6000000", "55 500000 inf"};
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        EXPECT_FALSE(Load("grid.amg", std::string("55 692000 6092000 Good\n") + line + "\n"));
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(Logged(wxLOG_Error,
                           "Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n"))
            << log.Dump();
    }
}

// Zone 60 is centred on 177 degrees and zone 1 on -177, so the extreme eastings cross the 180
// degree line and must be brought back by 360. These eastings, 1000000 and 0, are themselves still
// valid.
TEST_F(AMGText, LongitudeBroughtIntoRange)
{
    ASSERT_TRUE(Load("grid.amg", "60 1000000 5000000 Far east\n1 0 5000000 Far west\n")) << log.Dump();
    const std::vector<MapPoint> p = Points();
    const MapPoint east = Expected(60, 1000000, 5000000, 2);
    const MapPoint west = Expected(1, 0, 5000000, 2);
    // Guards the test: if the raw values were already in range, the comparisons below would not
    // exercise the wrap.
    ASSERT_GT(east.lon, 180);
    ASSERT_LT(west.lon, -180);
    EXPECT_NEAR(p[0].lon, east.lon - 360, 1e-12);
    EXPECT_NEAR(p[1].lon, west.lon + 360, 1e-12);
}

// Easting, northing and altitude each have a fraction, which would be lost if the decimal comma of
// the locale applied.
TEST_F(AMGText, GermanLocaleReadsPointNumbers)
{
    ScopedNumericLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    ASSERT_TRUE(Load("grid.amg", "55 692000.5 6092000.25 580.5 Black Mountain\n"));
    ExpectAt(list.front(), Expected(55, 692000.5, 6092000.25, 2));
    EXPECT_EQ(list.front().alt, 580.5);
}

// Comments and datum lines are valid but give no place, so the result is false with a warning.
TEST_F(AMGText, FileWithoutRecordsSaysSo)
{
    EXPECT_FALSE(Load("grid.amg", "/ only a comment\nD 66\n"));
    EXPECT_TRUE(Logged(wxLOG_Warning, "No places found in file:\n" + path));
}

} // namespace
