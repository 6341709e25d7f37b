/*
 * Builds small KML documents in memory, loads them into a map list and checks the points, names,
 * colours and log messages that come out. Text runs from Placemark through Kml into the fixture's
 * Load, which takes a file name and the bytes, and the tests then read list directly or through
 * Shape, Points and Names. Shape gives one letter per point: M for a marked point, L for a point
 * of a line and B for the break that ends a segment. A later Load in the same test replaces the
 * earlier list, so a loop can check each result by itself. Refused files are recognised by a false
 * result together with the logged error.
 */
#include "Common/MapList.h"

#include "tests/support/TestSupport.h"
#include "tests/unit/MapListTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace TestSupport;

namespace
{

// The gx prefix is declared here because the track tests use gx:Track and gx:coord in the body.
// The body is pasted in unescaped, so callers pass ready markup and escape any text themselves.
std::string Kml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n"
           "<Document>\n" +
           body + "</Document>\n</kml>\n";
}

// The order inside inner matters: the reader takes children as they come, so a name has to precede
// the geometry it should label.
std::string Placemark(const std::string& inner)
{
    return "<Placemark>" + inner + "</Placemark>\n";
}

// Adds no state of its own. The separate type gives these tests their own suite name, and the
// framework builds a fresh fixture for each test.
class KMLFile : public PlaceFileTest
{
};

// The third number of a tuple counts only with the mode absolute or relativeToGround. Without a
// mode, or with clampToGround, 25 is dropped and the altitude comes from the ELEVATION data, whose
// name may be in either case, or else is -9999.
TEST_F(KMLFile, PointAltitudeUnderEachMode)
{
    struct Case
    {
        const char* inner;
        // -9999 means that the point has no altitude.
        double alt;
        // Becomes 1 for relativeToGround and stays 0 in the other cases.
        int mode;
    } cases[] = {
        {"<Point><coordinates>151.2,-33.8,25</coordinates></Point>", -9999, 0},
        {"<ExtendedData><Data name=\"ELEVATION\"><value>120</value></Data></ExtendedData>"
         "<Point><coordinates>151.2,-33.8,25</coordinates></Point>", 120, 0},
        {"<ExtendedData><Data name=\"elevation\"><value>120</value></Data></ExtendedData>"
         "<Point><coordinates>151.2,-33.8,25</coordinates></Point>", 120, 0},
        {"<Point><altitudeMode>absolute</altitudeMode><coordinates>151.2,-33.8,25</coordinates></Point>", 25, 0},
        {"<Point><altitudeMode>relativeToGround</altitudeMode><coordinates>151.2,-33.8,25</coordinates></Point>", 25, 1},
        {"<Point><altitudeMode>clampToGround</altitudeMode><coordinates>151.2,-33.8,25</coordinates></Point>", -9999, 0},
        {"<Point><coordinates>151.2,-33.8,25 1,2,3</coordinates></Point>", -9999, 0},
        // Before the mend a last tuple without altitude never took the
        // ExtendedData elevation.
        {"<ExtendedData><Data name=\"ELEVATION\"><value>120</value></Data></ExtendedData>"
         "<Point><coordinates>151.2,-33.8</coordinates></Point>", 120, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.inner);
        // The name goes before the geometry so that it applies to it. The assertion stops the test
        // on a failed load, since front() on an empty list is undefined.
        ASSERT_TRUE(Load("home.kml", Kml(Placemark(std::string("<name>Home</name>") + c.inner))))
            << log.Dump();
        // Holds for the Point with two tuples as well: the first gives the place and 1,2,3 adds no
        // point.
        ASSERT_EQ(Shape(), "MB");
        const MapPoint& p = list.front();
        // KML writes longitude first, so 151.2,-33.8 must end up as latitude -33.8 and longitude
        // 151.2.
        EXPECT_DOUBLE_EQ(p.lat, -33.8);
        EXPECT_DOUBLE_EQ(p.lon, 151.2);
        EXPECT_DOUBLE_EQ(p.alt, c.alt);
        EXPECT_EQ(p.altMode, c.mode);
        EXPECT_EQ(p.name, "Home");
        EXPECT_EQ(p.type, MapPointMarked);
    }
}

// Each coordinates element becomes one segment with its own break. An open ring gains a closing
// point, so four tuples give LLLLLB, while a ring whose last tuple equals its first gains none and
// gives LLLLB. In the polygon, the closed outer ring of five gives LLLLLB and the open inner ring
// of three gives LLLLB.
TEST_F(KMLFile, LinesRingsAndPolygons)
{
    struct Case
    {
        const char* inner;
        const char* shape;
        int named; // every coordinates element names its first point
    } cases[] = {
        {"<LineString><coordinates>\n1,2,0\n3,4,0\n5,6,0\n</coordinates></LineString>", "LLLB", 1},
        {"<LinearRing><coordinates>1,2 3,4 5,6 7,8</coordinates></LinearRing>", "LLLLLB", 1},
        {"<LinearRing><coordinates>1,2 3,4 5,6 1,2</coordinates></LinearRing>", "LLLLB", 1},
        {"<Polygon><outerBoundaryIs><LinearRing><coordinates>0,0 4,0 4,4 0,4 0,0</coordinates></LinearRing>"
         "</outerBoundaryIs><innerBoundaryIs><LinearRing><coordinates>1,1 2,1 2,2</coordinates></LinearRing>"
         "</innerBoundaryIs></Polygon>", "LLLLLBLLLLB", 2},
        {"<MultiGeometry><Point><coordinates>1,2</coordinates></Point>"
         "<LineString><coordinates>1,2 3,4</coordinates></LineString></MultiGeometry>", "MBLLB", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.inner);
        ASSERT_TRUE(Load("shapes.kml", Kml(Placemark(std::string("<name>Shape</name>") + c.inner))))
            << log.Dump();
        EXPECT_EQ(Shape(), c.shape);
        EXPECT_EQ(list.front().name, "Shape");
        int named = 0;
        // A bool adds 0 or 1, so this counts the named points. Breaks are counted too and must
        // therefore have empty names.
        for (const MapPoint& p : list)
            named += !p.name.empty();
        EXPECT_EQ(named, c.named);
    }
}

// Four open tuples give four points, the closing copy at index 4 and the break at index 5. The
// copy takes the position and colour of the first point but not its name, so the label is not
// there twice.
TEST_F(KMLFile, RingIsClosedWithAnUnnamedCopy)
{
    ASSERT_TRUE(Load("ring.kml",
                     Kml("<Style id=\"p\"><PolyStyle><color>ff00ff00</color></PolyStyle></Style>" +
                         Placemark("<name>Ring</name><styleUrl>#p</styleUrl><LinearRing><coordinates>"
                                   "1,2 3,4 5,6 7,8</coordinates></LinearRing>"))));
    const std::vector<MapPoint> p = Points();
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[4].lat, p[0].lat);
    EXPECT_EQ(p[4].lon, p[0].lon);
    EXPECT_EQ(p[4].name, "");
    // KML colours run alpha, blue, green, red, so ff00ff00 is opaque green. The loop stops before
    // index 5 because the break does not carry the style's colour rule being tested.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RGB(p[i].colour), "0,255,0,255");
}

// Before the mend only a blank (or a line break) separated tuples.
TEST_F(KMLFile, AnyWhiteSpaceSeparatesTuples)
{
    // Covers a tab, a line break, a mixed run, tuples with an altitude, and white space at both
    // ends, which must not yield an empty tuple.
    for (const char* coordinates : {"1,2\t3,4", "1,2\n3,4", "1,2 \t\n  3,4", "1,2,0\t3,4,0", "\t1,2\r\n3,4\t"})
    {
        SCOPED_TRACE(coordinates);
        ASSERT_TRUE(Load("t.kml", Kml(Placemark(std::string("<name>T</name><LineString><coordinates>") +
                                                coordinates + "</coordinates></LineString>"))))
            << log.Dump();
        ASSERT_EQ(Shape(), "LLB");
        // Longitude 1 from the first tuple and latitude 4 from the second show that the numbers
        // were split at the right place, which the shape alone would not.
        EXPECT_EQ(list.front().lon, 1);
        EXPECT_EQ(std::next(list.begin())->lat, 4);
    }
}

// Before the mend the coordinates were not range-checked and a text that was
// no number read as 0.
TEST_F(KMLFile, BadCoordinatesStopTheLoad)
{
    // One text per rule: a separator that is not white space, a latitude of 91 or 95, a longitude
    // of 361, a part that is no finite number, and a tuple with a single number. "1,2,x" shows
    // that the altitude must be a number even where it would not be used, and "1,2 3" that a good
    // first tuple does not rescue the element.
    const char* texts[] = {"1,2;3,4", "200,95", "1,91", "361,1", "abc,1", "1,abc", "nan,1",
                           "1,inf", "1", "1,2,x", "1,2 3"};
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Load("t.kml", Kml(Placemark(std::string("<LineString><coordinates>") + text +
                                                 "</coordinates></LineString>"))));
        // The expected text ends before the character position, as Logged accepts a part of the
        // message. The second message adds which file was at fault.
        EXPECT_TRUE(Logged(wxLOG_Error, "Invalid KML coordinates format from char # ")) << log.Dump();
        EXPECT_TRUE(Logged(wxLOG_Error, "Error in KML file:\n" + path));
    }
    // Commas and white space alone count as no coordinates at all, which has its own message
    // instead of the format error.
    EXPECT_FALSE(Load("t.kml", Kml(Placemark("<Point><coordinates> , ,\n </coordinates></Point>"))));
    EXPECT_TRUE(Logged(wxLOG_Error, "Empty KML coordinates at char # "));
}

// Before the mend an empty Document or Folder ended the whole load.
TEST_F(KMLFile, EmptyContainersAreSkipped)
{
    // Three kinds of empty container stand before the real place: self-closed, holding only a
    // name, and opened then closed. The folder's name x must not turn into a place.
    ASSERT_TRUE(Load("e.kml", Kml("<Folder/>\n<Folder><name>x</name></Folder><Document></Document>" +
                                  Placemark("<name>After</name><Point><coordinates>1,2</coordinates></Point>"))))
        << log.Dump();
    EXPECT_EQ(Names(), std::vector<wxString>{"After"});
}

// Before the mend a MultiGeometry inside a MultiGeometry was "an unrecognised
// geometry" and the whole file was lost.
TEST_F(KMLFile, NestedMultiGeometryIsReadAsItsMembers)
{
    // Members are read in document order whatever their level: two points give MB each and the
    // line gives LLB.
    ASSERT_TRUE(Load("m.kml", Kml(Placemark(
                                  "<name>M</name><MultiGeometry><Point><coordinates>1,2</coordinates></Point>"
                                  "<MultiGeometry><Point><coordinates>3,4</coordinates></Point>"
                                  "<LineString><coordinates>5,6 7,8</coordinates></LineString></MultiGeometry>"
                                  "</MultiGeometry>"))))
        << log.Dump();
    EXPECT_EQ(Shape(), "MBMBLLB");
    // An unknown member is not skipped; it fails the load, and the message names the element.
    EXPECT_FALSE(Load("m.kml", Kml(Placemark("<MultiGeometry><Model/></MultiGeometry>"))));
    EXPECT_TRUE(Logged(wxLOG_Error, "Unrecognised KML Geometry type Model, at char # "));
}

// Reading that recurses once per level would exhaust the stack at such depths, so the load has to
// stop at the limit of 512. Folders, multi-geometries and polygons are each tried, because a depth
// count missing from one of these routes would not show in the others.
TEST_F(KMLFile, DeepNestingIsRefusedWithoutOverflow)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<Folder>";
    for (int i = 0; i < 100000; ++i)
        deep += "</Folder>";
    EXPECT_FALSE(Load("deep.kml", "<kml>" + deep + "</kml>"));
    EXPECT_TRUE(Logged(wxLOG_Error, "KML elements nested deeper than 512 levels")) << log.Dump();

    std::string multi;
    for (int i = 0; i < 100000; ++i)
        multi += "<MultiGeometry>";
    for (int i = 0; i < 100000; ++i)
        multi += "</MultiGeometry>";
    EXPECT_FALSE(Load("deep.kml", Kml(Placemark(multi))));
    EXPECT_TRUE(Logged(wxLOG_Error, "KML elements nested deeper than 512 levels"));

    // A Polygon's boundary may hold a Polygon again, straight from the
    // placemark or from a MultiGeometry member.
    std::string polygons;
    // Each turn opens two elements, so 70000 turns nest 140000 deep.
    for (int i = 0; i < 70000; ++i)
        polygons += "<Polygon><outerBoundaryIs>";
    for (int i = 0; i < 70000; ++i)
        polygons += "</outerBoundaryIs></Polygon>";
    EXPECT_FALSE(Load("deep.kml", Kml(Placemark(polygons))));
    EXPECT_TRUE(Logged(wxLOG_Error, "KML elements nested deeper than 512 levels")) << log.Dump();
    EXPECT_FALSE(Load("deep.kml", Kml(Placemark("<MultiGeometry>" + polygons + "</MultiGeometry>"))));
    EXPECT_TRUE(Logged(wxLOG_Error, "KML elements nested deeper than 512 levels")) << log.Dump();

    // A few levels, each with its ring, still read.
    std::string shallow;
    // Each turn leaves its boundary open, so the next Polygon stands beside the ring in the same
    // outerBoundaryIs.
    for (int i = 0; i < 3; ++i)
        shallow += "<Polygon><outerBoundaryIs><LinearRing><coordinates>1,2 3,4 1,2</coordinates>"
                   "</LinearRing>";
    for (int i = 0; i < 3; ++i)
        shallow += "</outerBoundaryIs></Polygon>";
    EXPECT_TRUE(Load("shallow.kml", Kml(Placemark("<MultiGeometry>" + shallow + "</MultiGeometry>"))))
        << log.Dump();
    // Each of the three rings is already closed and gives three points and a break: 3 * (3 + 1) =
    // 12.
    EXPECT_EQ(Points().size(), 12u) << Shape();
}

// At document level a style can be reached only through its id, so one without an id is an error.
// Inside a placemark it applies directly to the geometries there and needs none.
TEST_F(KMLFile, StylesWithoutIdDependOnWhereTheyStand)
{
    const std::string style = "<Style><LineStyle><color>ff0000ff</color></LineStyle></Style>";
    EXPECT_FALSE(Load("s.kml", Kml(style)));
    EXPECT_TRUE(Logged(wxLOG_Error, "Invalid Style has no id attribute, at char # "));
    ASSERT_TRUE(Load("s.kml", Kml(Placemark(style + "<LineString><coordinates>1,2 3,4</coordinates></LineString>"))));
    EXPECT_EQ(RGB(list.front().colour), "255,0,0,255");
    // The inline style colours the line without being entered in the list of shared styles.
    EXPECT_TRUE(list.styleList.empty());
}

// The geometry is finished before the name is met, and it is not changed afterwards.
TEST_F(KMLFile, NameAppliesToLaterGeometriesOnly)
{
    ASSERT_TRUE(Load("n.kml", Kml(Placemark("<Point><coordinates>1,2</coordinates></Point><name>Late</name>"))));
    EXPECT_EQ(list.front().name, "");
}

// Times and coordinates are paired by position, and each time becomes the name of its point, so
// the two counts must agree. Three times with two coordinates therefore fail.
TEST_F(KMLFile, Tracks)
{
    const std::string when3 = "<when>t1</when><when>t2</when><when>t3</when>";
    EXPECT_FALSE(Load("t.kml", Kml(Placemark("<gx:Track>" + when3 +
                                             "<gx:coord>1 2 3</gx:coord><gx:coord>4 5 6</gx:coord></gx:Track>"))));
    EXPECT_TRUE(Logged(wxLOG_Error, "Number of <when> elements exceeds number of <gx:coord> elements, at char # "));

    ASSERT_TRUE(Load("t.kml", Kml(Placemark("<gx:Track>" + when3 +
                                            "<gx:coord>1 2 3</gx:coord><gx:coord>4 5 6</gx:coord>"
                                            "<gx:coord>7 8</gx:coord></gx:Track>"))));
    EXPECT_EQ(Shape(), "LLLB");
    const std::vector<wxString> names = {"t1", "t2", "t3"};
    EXPECT_EQ(Names(), names);
    // A track keeps its altitude without any altitudeMode, unlike a Point, and a gx:coord with two
    // numbers gets 0 and not -9999.
    EXPECT_EQ(Points()[0].alt, 3);
    EXPECT_EQ(Points()[2].alt, 0);

    EXPECT_FALSE(Load("t.kml", Kml(Placemark("<gx:Track><when>t1</when><gx:coord>1 2 3</gx:coord>"
                                             "<gx:coord>4 5 6</gx:coord></gx:Track>"))));
    EXPECT_TRUE(Logged(wxLOG_Error, "Number of <gx:coord> elements exceeds number of <when> elements"));
    // With no times at all the message differs from the one for unequal counts.
    EXPECT_FALSE(Load("t.kml", Kml(Placemark("<gx:Track><gx:coord>1 2 3</gx:coord></gx:Track>"))));
    EXPECT_TRUE(Logged(wxLOG_Error, "No valid <when> elements in <gx:track>, at char # "));
    // Latitude 95 shows that gx:coord passes the same range check as coordinates.
    EXPECT_FALSE(Load("t.kml", Kml(Placemark("<gx:Track><when>t</when><gx:coord>1 95 3</gx:coord></gx:Track>"))));
    EXPECT_TRUE(Logged(wxLOG_Error, "Invalid KML coordinates format from char # "));

    // With interpolate 1 the two tracks join into one line, LLB. With 0 each track ends in its own
    // break, LBLB.
    for (const char* interpolate : {"1", "0"})
    {
        SCOPED_TRACE(interpolate);
        ASSERT_TRUE(Load("t.kml", Kml(Placemark(std::string("<gx:MultiTrack><gx:interpolate>") + interpolate +
                                                "</gx:interpolate><gx:Track><when>a</when><gx:coord>1 2 3</gx:coord>"
                                                "</gx:Track><gx:Track><when>b</when><gx:coord>4 5 6</gx:coord>"
                                                "</gx:Track></gx:MultiTrack>"))));
        // The conversion to std::string makes this compare text; two char pointers would compare
        // addresses.
        EXPECT_EQ(Shape(), std::string(interpolate) == "1" ? "LLB" : "LBLB");
    }
}

// The first name holds an escaped CDATA wrapper, which the XML parser delivers as plain text, so
// the reader itself must strip it, the tags and the inner entity. A real CDATA section arrives
// already unwrapped and keeps its tags. A line break turns into one blank, so with the two that
// follow "Two" and "lines" stand three apart.
TEST_F(KMLFile, NamesAreCleaned)
{
    ASSERT_TRUE(Load("n.kml",
                     Kml(Placemark("<name>&lt;![CDATA[&lt;b&gt;Tom &amp;amp; Jerry&lt;/b&gt;]]&gt;</name>"
                                   "<Point><coordinates>1,2</coordinates></Point>") +
                         Placemark("<name>Two\n  lines</name><Point><coordinates>1,2</coordinates></Point>") +
                         Placemark("<name><![CDATA[Real <i>cdata</i>]]></name><Point><coordinates>1,2</coordinates></Point>"))));
    const std::vector<wxString> names = {"Tom & Jerry", "Two   lines", "Real <i>cdata</i>"};
    EXPECT_EQ(Names(), names);
    // Commas, blanks and tabs go from both ends in any mixture.
    EXPECT_EQ(MapList::CleanKMLText(" ,\tHome, \t"), "Home");
}

TEST_F(KMLFile, ForeignRootsAndPrefixes)
{
    EXPECT_FALSE(Load("g.kml", "<gpx><wpt lat=\"1\" lon=\"2\"/></gpx>"));
    EXPECT_TRUE(Logged(wxLOG_Error, "XML file is not valid KML format.\n" + path + "\nType: gpx\n"));
    EXPECT_TRUE(list.empty());
    // The root is compared with its prefix included, so kml:kml is refused even though its
    // namespace is the right one.
    EXPECT_FALSE(Load("g.kml", "<kml:kml xmlns:kml=\"http://www.opengis.net/kml/2.2\"/>"));
    EXPECT_TRUE(Logged(wxLOG_Error, "Type: kml:kml"));
    // Below a plain root a prefixed element is passed over, so the load succeeds with nothing in
    // the list.
    EXPECT_TRUE(Load("g.kml", Kml("<kml:Placemark><Point><coordinates>1,2</coordinates></Point></kml:Placemark>")));
    EXPECT_TRUE(list.empty());
    // An empty but valid document counts as success and gives only a warning.
    EXPECT_TRUE(Load("g.kml", "<kml/>"));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Logged(wxLOG_Warning, "No places found in file:\n" + path));
    // Unclosed elements fail in the XML parser, before the root is looked at, hence the separate
    // message with the parser's result.
    EXPECT_FALSE(Load("g.kml", "<kml><Placemark>"));
    EXPECT_TRUE(Logged(wxLOG_Error, "Error loading KML file:\n" + path + "\nResult: "));
}

// This locale writes a decimal comma. Number reading that followed it would stop at the point and
// give 151 for 151.25, so coordinates and ELEVATION must be read independently of it.
TEST_F(KMLFile, GermanLocaleReadsPointNumbers)
{
    ScopedNumericLocale german("de_DE.UTF-8");
    // Without the locale the test would pass and prove nothing, so it fails here instead.
    ASSERT_TRUE(german.Ok());
    ASSERT_TRUE(Load("g.kml", Kml(Placemark("<name>Home</name><ExtendedData><Data name=\"ELEVATION\"><value>120.5</value>"
                                            "</Data></ExtendedData><Point><coordinates>151.25,-33.75</coordinates></Point>"))));
    EXPECT_DOUBLE_EQ(list.front().lat, -33.75);
    EXPECT_DOUBLE_EQ(list.front().lon, 151.25);
    EXPECT_DOUBLE_EQ(list.front().alt, 120.5);
}

} // namespace
