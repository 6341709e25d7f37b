/*
 * Loads small GPX and OSM texts and checks the records, colours, names and log messages that come
 * out. Gpx and Osm wrap a fragment in its root element; Load stores the text under the given name,
 * reads it and returns whether that worked. The records land in list, where Shape sums them up as
 * letters: a single place gives "MB" and a line of three vertices "LLLB". Since each Load starts
 * with an empty list, one test can run many texts in turn. Logged looks for a part of a message,
 * so the expected texts can leave out positions and parser details.
 */
#include "Common/MapList.h"

#include "tests/support/TestSupport.h"
#include "tests/unit/MapListTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace TestSupport;

namespace
{

// The body goes in unescaped, so it must already be well-formed XML. Tests of a wrong root or of
// broken XML pass their own text to Load.
std::string Gpx(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           body + "</gpx>\n";
}

std::string Osm(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n" + body + "</osm>\n";
}

// Adds nothing to the base fixture; the separate type gives the GPX tests their own suite name.
class GPXFile : public PlaceFileTest
{
};

TEST_F(GPXFile, WaypointRouteAndTrack)
{
    ASSERT_TRUE(Load("walk.gpx",
                     Gpx("<metadata><name>Walk</name></metadata>\n"
                         "<wpt lat=\"-35.5\" lon=\"148.9\"><ele>1200</ele><name>Summit</name></wpt>\n"
                         "<rte><name>Road</name><rtept lat=\"1\" lon=\"2\"/><rtept lat=\"3\" lon=\"4\"/>"
                         "<rtept lat=\"5\" lon=\"6\"><ele>7.5</ele></rtept></rte>\n"
                         "<trk><trkseg><trkpt lat=\"10\" lon=\"11\"/><trkpt lat=\"12\" lon=\"13\"/></trkseg>"
                         "<trkseg><trkpt lat=\"14\" lon=\"15\"/><trkpt lat=\"16\" lon=\"17\"/></trkseg></trk>\n"
                         "<extensions><x/></extensions>\n")))
        << log.Dump();
    // The waypoint gives MB, the route LLLB and each of the two track segments LLB. The break
    // after every segment keeps the end of one from being joined to the start of the next. The
    // metadata and extensions elements add no record.
    EXPECT_EQ(Shape(), "MBLLLBLLBLLB");
    // Breaks take an index too: 0 is the waypoint, 2 to 4 the route, 6 and 7 the first segment, 9
    // and 10 the second.
    const std::vector<MapPoint> p = Points();
    EXPECT_EQ(p[0].name, "Summit");
    EXPECT_DOUBLE_EQ(p[0].lat, -35.5);
    EXPECT_DOUBLE_EQ(p[0].lon, 148.9);
    EXPECT_DOUBLE_EQ(p[0].alt, 1200);
    // Colour tells the kinds apart: waypoints are white, routes blue and tracks red.
    EXPECT_EQ(RGB(p[0].colour), "255,255,255,255");
    EXPECT_EQ(RGB(p[2].colour), "0,0,255,255");
    // -9999 stands for a missing height, which keeps it distinct from a real height of 0.
    EXPECT_EQ(p[2].alt, -9999);
    EXPECT_DOUBLE_EQ(p[4].alt, 7.5);
    EXPECT_EQ(RGB(p[6].colour), "255,0,0,255");
    EXPECT_DOUBLE_EQ(p[10].lat, 16);
    EXPECT_EQ(log.Count(wxLOG_Warning), 0);
}

TEST_F(GPXFile, MetadataOrTracksOnlyLoadsButSaysSo)
{
    for (const char* body :
         {"<metadata><name>x</name></metadata>", "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>"})
    {
        // The second text does produce a line, yet it still gets the warning: a track does not
        // count as a place.
        SCOPED_TRACE(body);
        EXPECT_TRUE(Load("t.gpx", Gpx(body)));
        EXPECT_TRUE(Logged(wxLOG_Warning, "No places found in file:\n" + path)) << log.Dump();
    }
}

TEST_F(GPXFile, WaypointWithoutLatitudeStopsTheLoad)
{
    EXPECT_FALSE(Load("w.gpx", Gpx("<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>\n"
                                   "<wpt lon=\"2\"><name>B</name></wpt>\n"
                                   "<wpt lat=\"3\" lon=\"4\"><name>C</name></wpt>\n")));
    // Place A was stored before the failure and stays, while C after it is not reached. A caller
    // that gets false can therefore still hold part of the data.
    EXPECT_EQ(Shape(), "MB");
    EXPECT_TRUE(Logged(wxLOG_Error, "Invalid GPX Point element. at char #: "));
    EXPECT_TRUE(Logged(wxLOG_Error, "Error in GPX file:\n" + path));
}

// Before the mend a coordinate that was no number read as 0, and one beyond
// the globe was taken as it stood.
TEST_F(GPXFile, CoordinateThatIsNoPlaceIsRefused)
{
    // These cover text, an empty value, latitude beyond 90, longitude beyond 360, NaN, infinity, a
    // decimal comma, a value too large for a double, and digits followed by letters. The last
    // shows that the whole attribute must be a number, not just its beginning.
    const char* attributes[] = {"lat=\"abc\" lon=\"2\"", "lat=\"1\" lon=\"\"",   "lat=\"91\" lon=\"2\"",
                                "lat=\"1\" lon=\"361\"", "lat=\"nan\" lon=\"2\"", "lat=\"1\" lon=\"inf\"",
                                "lat=\"1,5\" lon=\"2\"", "lat=\"1e999\" lon=\"2\"", "lat=\"12abc\" lon=\"2\""};
    for (const char* attribute : attributes)
    {
        SCOPED_TRACE(attribute);
        EXPECT_FALSE(Load("w.gpx", Gpx(std::string("<wpt ") + attribute + "><name>X</name></wpt>")));
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(Logged(wxLOG_Error, "Invalid GPX Point element. at char #: ")) << log.Dump();
    }
}

TEST_F(GPXFile, WrongRootOrBrokenXml)
{
    // Element names in XML are case-sensitive, so GPX in capitals is a different root from gpx.
    EXPECT_FALSE(Load("w.gpx", "<GPX><wpt lat=\"1\" lon=\"2\"/></GPX>"));
    EXPECT_TRUE(Logged(wxLOG_Error, "XML file is not valid GPX format.\n" + path + "\nType: GPX\n"));
    // The wpt element is not closed, so this fails in the XML parser before the root is looked at.
    EXPECT_FALSE(Load("w.gpx", "<gpx><wpt lat=\"1\" lon=\"2\"></gpx>"));
    EXPECT_TRUE(Logged(wxLOG_Error, "Error loading GPX file:\n" + path + "\nResult: "));
    EXPECT_FALSE(Load("w.gpx", ""));
    EXPECT_TRUE(Logged(wxLOG_Error, "Error loading GPX file:"));
}

TEST_F(GPXFile, GermanLocaleReadsPointNumbers)
{
    // With this locale the C library expects a comma, and a locale-bound reading of -35.25 would
    // end at -35.
    ScopedNumericLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    ASSERT_TRUE(Load("w.gpx", Gpx("<wpt lat=\"-35.25\" lon=\"149.125\"><ele>600.5</ele><name>Camp</name></wpt>")));
    EXPECT_DOUBLE_EQ(list.front().lat, -35.25);
    EXPECT_DOUBLE_EQ(list.front().lon, 149.125);
    EXPECT_DOUBLE_EQ(list.front().alt, 600.5);
}

TEST_F(GPXFile, NamesAreUtf8)
{
    // The two escaped bytes are one letter in UTF-8, and the n after them is no hexadecimal digit,
    // so the escape ends there. The entity must arrive as a plain ampersand.
    ASSERT_TRUE(Load("w.gpx", Gpx("<wpt lat=\"1\" lon=\"2\"><name>M\xC3\xBCnchen &amp; Co</name></wpt>")));
    EXPECT_EQ(list.front().name, wxString::FromUTF8("M\xC3\xBCnchen & Co"));
}

class OSMFile : public PlaceFileTest
{
};

// A named node becomes a place; unnamed nodes serve as vertices for the ways that refer to them.
// Relations are passed over.
TEST_F(OSMFile, NamedNodesThenWays)
{
    ASSERT_TRUE(Load("m.osm",
                     Osm("<node id=\"1\" lat=\"-35\" lon=\"149\"><tag k=\"name\" v=\"Hut\"/><tag k=\"ele\" v=\"900\"/></node>\n"
                         "<node id=\"2\" lat=\"-35.1\" lon=\"149.1\"/>\n"
                         "<node id=\"3\" lat=\"-35.2\" lon=\"149.2\"><tag k=\"ele\" v=\"950 m\"/></node>\n"
                         "<way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/><tag k=\"name\" v=\"Track\"/></way>\n"
                         "<way id=\"11\"><nd ref=\"2\"/><nd ref=\"1\"/><nd ref=\"3\"/><tag k=\"ele\" v=\"50\"/></way>\n"
                         "<relation id=\"5\"><member type=\"way\" ref=\"10\"/></relation>\n")))
        << log.Dump();
    // The one named node gives MB, then the ways give LLB and LLLB.
    EXPECT_EQ(Shape(), "MBLLBLLLB");
    const std::vector<MapPoint> p = Points();
    EXPECT_EQ(p[0].name, "Hut");
    EXPECT_DOUBLE_EQ(p[0].alt, 900);
    EXPECT_EQ(RGB(p[0].colour), "255,255,255,255");
    EXPECT_EQ(p[2].name, "Track") << "the first vertex carries the way's name";
    // This way has no height of its own, so the vertex keeps the 900 of node 1.
    EXPECT_DOUBLE_EQ(p[2].alt, 900);
    EXPECT_EQ(p[3].name, "");
    EXPECT_EQ(p[5].name, "");
    // Way 11 has no name, so its vertices keep those of their nodes, here the second vertex, node
    // 1.
    EXPECT_EQ(p[6].name, "Hut");
    // The way's own height replaces those of its nodes, even the 900 of node 1.
    for (int i : {5, 6, 7})
        EXPECT_DOUBLE_EQ(p[i].alt, 50);
}

TEST_F(OSMFile, WaysOnlyHaveNoNodes)
{
    // With no nodes there are no positions for the way to use, so the load fails instead of giving
    // an empty list.
    EXPECT_FALSE(Load("m.osm", Osm("<way id=\"10\"><nd ref=\"1\"/></way>")));
    EXPECT_TRUE(Logged(wxLOG_Error, "Found no valid OSM node elements."));
    EXPECT_TRUE(Logged(wxLOG_Error, "Error in OSM file:\n" + path));
}

// Before the mend one way cut by the extract's box stopped the load and every
// place was lost.
TEST_F(OSMFile, WayWithNodesOutsideTheFileIsLeftOut)
{
    ASSERT_TRUE(Load("m.osm",
                     Osm("<node id=\"1\" lat=\"1\" lon=\"2\"><tag k=\"name\" v=\"Inside\"/></node>\n"
                         "<node id=\"2\" lat=\"3\" lon=\"4\"/>\n"
                         "<way id=\"10\"><nd ref=\"1\"/><nd ref=\"99\"/><nd ref=\"98\"/></way>\n"
                         "<way id=\"11\"><nd ref=\"1\"/><nd ref=\"2\"/></way>\n"
                         "<way id=\"12\"><nd ref=\"97\"/></way>\n")))
        << log.Dump();
    // Way 10 is dropped whole although node 1 is known, since a line drawn from the remaining
    // nodes could be wrong or a single point. Way 12 lacks its only node, and way 11 is kept.
    EXPECT_EQ(Shape(), "MBLLB");
    // Both dropped ways share one warning, which gives their number and the first reference not
    // found, 99. A large extract thus does not flood the log.
    EXPECT_EQ(log.Count(wxLOG_Warning), 1);
    EXPECT_TRUE(Logged(wxLOG_Warning, "2 OSM ways left out")) << log.Dump();
    EXPECT_TRUE(Logged(wxLOG_Warning, "\"99\""));
    EXPECT_EQ(log.Count(wxLOG_Error), 0);
}

TEST_F(OSMFile, BadNodeStopsTheLoad)
{
    // In turn: no id, no latitude, a longitude that is no number, a latitude beyond 90 and a
    // longitude below -360.
    const char* nodes[] = {"<node lat=\"1\" lon=\"2\"/>", "<node id=\"1\" lon=\"2\"/>",
                           "<node id=\"1\" lat=\"1\" lon=\"x\"/>", "<node id=\"1\" lat=\"95\" lon=\"2\"/>",
                           "<node id=\"1\" lat=\"1\" lon=\"-400\"/>"};
    for (const char* node : nodes)
    {
        SCOPED_TRACE(node);
        // The good named node in front shows what is kept when the node after it fails.
        EXPECT_FALSE(Load("m.osm", Osm(std::string("<node id=\"0\" lat=\"0\" lon=\"0\"><tag k=\"name\" v=\"A\"/></node>") + node)));
        EXPECT_TRUE(Logged(wxLOG_Error, "Invalid OSM node elements. at char #: ")) << log.Dump();
        EXPECT_EQ(Shape(), "MB") << "records before the failure stay";
    }
}

TEST_F(OSMFile, WrongRoot)
{
    EXPECT_FALSE(Load("m.osm", "<gpx/>"));
    EXPECT_TRUE(Logged(wxLOG_Error, "XML file is not valid OSM format.\n" + path + "\nType: gpx\n"));
}

TEST_F(OSMFile, GermanLocaleReadsPointNumbers)
{
    ScopedNumericLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    // The height comes from a tag and the coordinates from attributes, so both ways of reading a
    // number are tried.
    ASSERT_TRUE(Load("m.osm", Osm("<node id=\"1\" lat=\"-35.25\" lon=\"149.125\"><tag k=\"name\" v=\"Hut\"/>"
                                  "<tag k=\"ele\" v=\"900.5\"/></node>")));
    EXPECT_DOUBLE_EQ(list.front().lat, -35.25);
    EXPECT_DOUBLE_EQ(list.front().lon, 149.125);
    EXPECT_DOUBLE_EQ(list.front().alt, 900.5);
}

} // namespace
