// An XML value is the element's whole text: every text and CDATA piece in
// order, comments and processing instructions left out, in the element-set
// reader (NDM XML) and the GPX and KML place readers. Before, only the first
// piece was read: <INCLINATION>5<!-- checked -->1.6416</INCLINATION> loaded
// as an inclination of 5 degrees, a GPX <name>Syd<!-- -->ney</name> as "Syd".
#include "Common/MapList.h"
#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/ElementFileTests.h"
#include "tests/unit/MapListTestSupport.h"
#include "tests/unit/OmmTestFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace OmmTestFiles;

namespace
{

// Fixture for the element-set half of these tests: each case writes a small NDM XML file, loads it
// into the list and checks the set it gives or the messages in the log. The class adds nothing to
// its base and only gives the tests a suite name of their own. The list and the log belong to the
// fixture, so within one test they are shared by all the cases of its table.
class XmlElementSet : public ElementFileTests::Fixture
{
};

// Each case changes one field of an otherwise good set and splits its text differently. Reading
// the first piece alone often gives a number that still parses, such as 5 for 51.6416, so a
// successful load proves nothing and the written columns are compared.
TEST_F(XmlElementSet, AValueIsEveryPieceOfItsText)
{
    // The expected fields are the file's values as the TLE format writes
    // them (columns of line 1 or 2).
    const struct
    {
        const char* key;
        // Raw markup for the inside of the element; it must reach the parser unescaped, or the
        // comments and CDATA marks would be plain characters.
        const char* content;
        // The TLE line, 1 or 2, and the first and last column, counted from 1 with both ends
        // included: 9 to 16 is eight characters.
        int line, from, to;
        // The field with its padding and in TLE notation. Noon on 20 September 2008 is day 264 and
        // a half, so 08264.50000000; -0.000011606 is -0.11606 times ten to the -4, written
        // -11606-4.
        const char* field;
    } cases[] = {
        {"INCLINATION", "5<!-- checked -->1.6416", 2, 9, 16, " 51.6416"},
        {"INCLINATION", "<!-- before -->51.6416", 2, 9, 16, " 51.6416"},
        {"INCLINATION", "51.6416<!-- after -->", 2, 9, 16, " 51.6416"},
        {"INCLINATION", "51<?check it?>.64<!-- a -->16", 2, 9, 16, " 51.6416"},
        {"MEAN_ANOMALY", "3<![CDATA[25.0288]]>", 2, 44, 51, "325.0288"},
        {"MEAN_ANOMALY", "<![CDATA[325]]>.0288", 2, 44, 51, "325.0288"},
        {"MEAN_ANOMALY", "<![CDATA[325.0288]]><!-- after -->", 2, 44, 51, "325.0288"},
        {"MEAN_MOTION", " 15.<![CDATA[72125391]]> ", 2, 53, 63, "15.72125391"},
        {"EPOCH", "2008-09-20T<!-- noon -->12:00:00", 1, 19, 32, "08264.50000000"},
        {"NORAD_CAT_ID", "255<!-- -->44", 1, 3, 7, "25544"},
        {"BSTAR", "-0.0000<![CDATA[11606]]>", 1, 54, 61, "-11606-4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.content);
        const wxString path = Write("iss.xml", Xml({{{c.key, c.content}}}));
        ASSERT_TRUE(list.LoadFile(path)) << log.Dump();
        // The same list is loaded again for every case, so one set also means that a load replaces
        // what the last one left. It must hold before front() is called, which is undefined on an
        // empty list.
        ASSERT_EQ(list.size(), 1u);
        const TLEData& set = list.front();
        EXPECT_EQ(Columns((c.line == 1 ? set.line1 : set.line2).ToStdString(), c.from, c.to),
                  c.field);
        // The name was not touched by the case, so it must come through unchanged beside the split
        // field.
        EXPECT_EQ(set.name, "ISS (ZARYA)");
    }
}

// Names follow the same joining rule as numbers, but here the spaces matter too. In "ISS <!--
// station -->(ZARYA)" the space survives because it shares a piece with "ISS"; only a piece made
// of nothing but white space is lost.
TEST_F(XmlElementSet, ANameIsEveryPieceOfItsText)
{
    const struct
    {
        const char* content;
        const char* name;
    } cases[] = {
        {"ISS <!-- station -->(ZARYA)", "ISS (ZARYA)"},
        {"<![CDATA[ISS]]> (ZARYA)", "ISS (ZARYA)"},
        {"<?pi?>ISS (ZARYA)<!-- after -->", "ISS (ZARYA)"},
        // a piece of white space only is dropped by the parser, as before
        {"Syd<!--a--> <!--b-->ney", "Sydney"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.content);
        const wxString path = Write("named.xml", Xml({Named(c.content)}));
        ASSERT_TRUE(list.LoadFile(path)) << log.Dump();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().name, wxString::FromUTF8(c.name));
    }
}

// An element inside a value is an error even where the text around it would join to a good value:
// 5<x/>1.6416 shows as 51.6416 and is still refused. That way the refusal can only come from the
// element, not from a number that fails to parse.
TEST_F(XmlElementSet, AValueHoldingAnElementIsRefused)
{
    const struct
    {
        const char* key;
        const char* content;
        const char* shown; // the value as the message gives it: the text around the element
    } cases[] = {
        {"INCLINATION", "5<x/>1.6416", "51.6416"},
        {"EPOCH", "2008-09-20<T/>T12:00:00", "2008-09-20T12:00:00"},
        {"NORAD_CAT_ID", "<b>25544</b>", ""},
        {"OBJECT_ID", "1998-067A<x/>", "1998-067A"},
        {"CENTER_NAME", "EAR<x/>TH", "EARTH"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.content);
        // the first set stays; the second, with the element inside, ends the reading
        std::string file = Xml({Named("FIRST"), Named("SECOND", {{c.key, c.content}})});
        // CENTER_NAME is put in by editing the finished text, where the plain EARTH element still
        // stands.
        if (std::string(c.key) == "CENTER_NAME")
        {
            const std::string plain = "<CENTER_NAME>EARTH</CENTER_NAME>";
            // The last match is the one in SECOND, so FIRST stays valid. If the plain element were
            // absent, rfind would give npos and replace would throw, so the case cannot run on an
            // unedited file.
            file.replace(file.rfind(plain), plain.size(),
                         std::string("<CENTER_NAME>") + c.content + "</CENTER_NAME>");
        }
        const wxString path = Write("inside.xml", file);
        // Every case uses the same file name, so the closing "Error in XML-NDM file" message is
        // the same each time; without clearing, one from an earlier case would satisfy the check.
        log.Clear();
        EXPECT_FALSE(list.LoadFile(path));
        // A failed load returns false but keeps the sets read before the bad one. Comparing the
        // whole vector also shows that SECOND was not added half read.
        EXPECT_EQ(ElementFileTests::Names(list), std::vector<wxString>{"FIRST"});
        EXPECT_TRUE(log.Contains(wxLOG_Error, wxString::Format("Invalid value for %s, on "
                                                               "satellite: SECOND\nValue: %s\nFile: %s",
                                                               c.key, c.shown, path)))
            << log.Dump();
        EXPECT_TRUE(log.Contains(wxLOG_Error, "Error in XML-NDM file:\n" + path));
    }
}

// Fixture for the GPX and KML half; it too only names the suite. Its tests call Load with a file
// name and text, then look at the shape, the points and the log.
class XmlPlaceText : public PlaceFileTest
{
};

// One waypoint whose elevation and name are inserted as raw markup, so a case can split either
// with comments, CDATA or instructions. The position is in attributes and stays whole.
std::string Gpx(const std::string& ele, const std::string& name)
{
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\">\n"
           "<wpt lat=\"-33.8688\" lon=\"151.2093\"><ele>" +
           ele + "</ele><name>" + name + "</name></wpt>\n</gpx>\n";
}

TEST_F(XmlPlaceText, AGpxElevationAndNameAreEveryPieceOfTheirText)
{
    const struct
    {
        const char* ele;
        const char* name;
        // The joined number: "5" and "8" make 58, and "5" and "8.5" make 58.5, where the first
        // piece alone would give 5.
        double alt;
        const char* expected;
    } cases[] = {
        {"58", "Sydney", 58, "Sydney"},
        {"5<!-- m -->8", "Syd<!-- harbour -->ney", 58, "Sydney"},
        {"<![CDATA[5]]>8", "<![CDATA[Syd]]>ney", 58, "Sydney"},
        {"<!-- m -->58<?unit m?>", "<!-- a -->Sydney<!-- b -->", 58, "Sydney"},
        {"5<?x?>8.5", "Syd<!--a--> <!--b-->ney", 58.5, "Sydney"},
        // A name with an element inside is read as before: its first piece.
        {"58", "Syd<b>x</b>ney", 58, "Syd"},
        {"58", "<b>x</b>Sydney", 58, "Sydney"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.ele) + " " + c.name);
        ASSERT_TRUE(Load("place.gpx", Gpx(c.ele, c.name))) << log.Dump();
        // Checked with ASSERT so that a wrong result ends the test before the point at index 0 is
        // read.
        ASSERT_EQ(Shape(), "MB");
        const MapPoint point = Points()[0];
        EXPECT_DOUBLE_EQ(point.alt, c.alt);
        EXPECT_EQ(point.name, wxString::FromUTF8(c.expected));
        EXPECT_DOUBLE_EQ(point.lat, -33.8688);
    }
}

// Wraps the inside of a single Placemark. The gx prefix is declared here because the track cases
// use gx:Track and gx:coord.
std::string Kml(const std::string& placemark)
{
    return "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
           "xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><Document><Placemark>" +
           placemark + "</Placemark></Document></kml>\n";
}

TEST_F(XmlPlaceText, KmlCoordinatesNamesAndElevationsAreEveryPieceOfTheirText)
{
    const struct
    {
        const char* placemark;
        // Latitude comes first here, but KML text gives longitude, latitude, altitude. The
        // altitude is -9999 where the file gives none, as in the first case; the others take 58
        // from the coordinates or from the ELEVATION data.
        double lat, lon, alt;
        const char* name;
    } cases[] = {
        {"<name>Sydney</name><Point><coordinates>151.2093,-3<![CDATA[3.8688]]></coordinates></Point>",
         -33.8688, 151.2093, -9999, "Sydney"},
        {"<name>Syd<!-- harbour -->ney</name><Point><altitudeMode>absolute</altitudeMode>"
         "<coordinates>151.2093,<!-- lat -->-33.8688,5<?m?>8</coordinates></Point>",
         -33.8688, 151.2093, 58, "Sydney"},
        {"<name><![CDATA[Syd]]>ney</name><ExtendedData><Data name=\"ELEVATION\"><value>5<!-- m "
         "-->8</value></Data></ExtendedData><Point><coordinates>151.2093,-33.8688</coordinates>"
         "</Point>",
         -33.8688, 151.2093, 58, "Sydney"},
        // the mode, too, is its whole text: "abso" alone would drop the altitude
        {"<name>Sydney</name><Point><altitudeMode>abso<!-- -->lute</altitudeMode>"
         "<coordinates>151.2093,-33.8688,58</coordinates></Point>",
         -33.8688, 151.2093, 58, "Sydney"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.placemark);
        ASSERT_TRUE(Load("place.kml", Kml(c.placemark))) << log.Dump();
        ASSERT_EQ(Shape(), "MB");
        const MapPoint point = Points()[0];
        EXPECT_DOUBLE_EQ(point.lat, c.lat);
        EXPECT_DOUBLE_EQ(point.lon, c.lon);
        EXPECT_DOUBLE_EQ(point.alt, c.alt);
        EXPECT_EQ(point.name, c.name);
    }
}

// Before, a number with an element inside was read from its first piece:
// <ele>5<b>1</b>.64</ele> gave 5 m, KML coordinates 151.2,5<b>1</b>.64 a
// latitude of 5, a colour ff<b/>0000ff a colour made of "ff".
TEST_F(XmlPlaceText, ANumberHoldingAnElementIsRefusedWithItsReadersMessage)
{
    // A good place ahead of the bad element, to show what a failed load leaves in the list.
    const std::string first = "<Placemark><name>First</name><Point><coordinates>150,-30"
                               "</coordinates></Point></Placemark>";
    // Unlike Kml(), this takes whole elements, since a case may put a Style directly under
    // Document, and it sets the good place before them.
    auto kml = [&](const std::string& body) {
        return "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
               "xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><Document>" +
               first + body + "</Document></kml>\n";
    };
    const struct
    {
        const char* file;
        std::string text;
        const char* message; // with the offset of the element named next
        // Text whose first match is the element the message points at. It must be long enough to
        // pass over the good place: "<coordinates>" alone would find the one of First. For GPX the
        // message gives the waypoint, not the ele inside it.
        const char* element;
        const char* error;
    } cases[] = {
        {"place.gpx",
         "<gpx><wpt lat=\"-30\" lon=\"150\"><name>First</name></wpt>"
         "<wpt lat=\"-33.8688\" lon=\"151.2093\"><ele>5<b>1</b>.64</ele><name>Sydney</name></wpt></gpx>",
         "Invalid GPX Point element. at char #: %i", "<wpt lat=\"-33", "Error in GPX file:\n"},
        {"place.gpx",
         "<gpx><wpt lat=\"-30\" lon=\"150\"><name>First</name></wpt>"
         "<wpt lat=\"-33.8688\" lon=\"151.2093\"><ele>58<x/></ele><name>Sydney</name></wpt></gpx>",
         "Invalid GPX Point element. at char #: %i", "<wpt lat=\"-33", "Error in GPX file:\n"},
        {"place.kml",
         kml("<Placemark><name>Sydney</name><Point><coordinates>151.2,5<b>1</b>.64,25"
             "</coordinates></Point></Placemark>"),
         "Invalid KML coordinates format from char # %i.", "<coordinates>151.2,5",
         "Error in KML file:\n"},
        {"place.kml",
         kml("<Placemark><name>Sydney</name><LineString><coordinates><b/>151.2,-33.8 151.3,-33.9"
             "</coordinates></LineString></Placemark>"),
         "Invalid KML coordinates format from char # %i.", "<coordinates><b/>",
         "Error in KML file:\n"},
        {"place.kml",
         kml("<Placemark><gx:Track><when>2024-01-15T12:00:00Z</when>"
             "<gx:coord>151.2 -3<b/>3.8 25</gx:coord></gx:Track></Placemark>"),
         "Invalid KML coordinates format from char # %i.", "<gx:coord>", "Error in KML file:\n"},
        {"place.kml",
         kml("<Placemark><name>Sydney</name><ExtendedData><Data name=\"ELEVATION\"><value>5<b>1</b>.64"
             "</value></Data></ExtendedData><Point><coordinates>151.2,-33.8</coordinates></Point>"
             "</Placemark>"),
         "Invalid KML ELEVATION value at char # %i.", "<value>", "Error in KML file:\n"},
        {"place.kml",
         kml("<Style id=\"s\"><LineStyle><color>ff<b/>0000ff</color></LineStyle></Style>"),
         "Invalid KML Style Color element. at char #: %i", "<color>", "Error in KML file:\n"},
        {"place.kml",
         kml("<Placemark><Style><PolyStyle><color>7f00ff00<b/></color></PolyStyle></Style>"
             "<Point><coordinates>151.2,-33.8</coordinates></Point></Placemark>"),
         "Invalid KML Style Color element. at char #: %i", "<color>", "Error in KML file:\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string::size_type at = c.text.find(c.element);
        // Without this, a mistyped search text would turn npos into a meaningless offset in the
        // expected message.
        ASSERT_NE(at, std::string::npos);
        EXPECT_FALSE(Load(c.file, c.text));
        // pugixml's offset of an element is that of its name, after the '<'
        EXPECT_TRUE(Logged(wxLOG_Error, wxString::Format(c.message, static_cast<int>(at) + 1)))
            << log.Dump();
        EXPECT_TRUE(Logged(wxLOG_Error, c.error + path)) << log.Dump();
        // the places before it stay, as after any failure of these readers
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front().name, "First");
        // First lies at latitude -30 in both the GPX and the KML texts, so one check serves every
        // case.
        EXPECT_DOUBLE_EQ(list.front().lat, -30);
        for (const MapPoint& point : list)
            EXPECT_NE(point.name, "Sydney");
    }
}

// Names, modes and times are text, not numbers, so an element inside does not refuse them; the
// reader falls back to the first piece.
TEST_F(XmlPlaceText, ATextHoldingAnElementKeepsItsFirstPiece)
{
    ASSERT_TRUE(Load("place.kml",
                     Kml("<name>Syd<b>x</b>ney</name><Point><altitudeMode>absolute<b/>x"
                         "</altitudeMode><coordinates>151.2093,-33.8688,58</coordinates></Point>")))
        << log.Dump();
    ASSERT_EQ(Shape(), "MB");
    EXPECT_EQ(Points()[0].name, "Syd");
    // The mode's first piece is "absolute", which keeps the altitude of 58; joined with the "x"
    // after the element it would be another word.
    EXPECT_DOUBLE_EQ(Points()[0].alt, 58);
    ASSERT_TRUE(Load("track.kml",
                     Kml("<gx:Track><when>2024-01-15T<b/>12:00:00Z</when>"
                         "<gx:coord>151.2093 -33.8688 58</gx:coord></gx:Track>")))
        << log.Dump();
    ASSERT_EQ(Shape(), "LB");
    // A track point is named after its when text, so the fallback shows as a time cut at the
    // element.
    EXPECT_EQ(Points()[0].name, "2024-01-15T");
    EXPECT_DOUBLE_EQ(Points()[0].lat, -33.8688);
}

TEST_F(XmlPlaceText, KmlTrackTimesAndPositionsAreEveryPieceOfTheirText)
{
    // The coord text is split inside the latitude and inside the altitude. The space that opens
    // the piece " 5" has to survive the joining, as it is all that separates the two numbers.
    ASSERT_TRUE(Load("track.kml",
                     Kml("<gx:Track><when>2024-01-15T<!-- -->12:00:00Z</when>"
                         "<gx:coord>151.2093 -3<![CDATA[3.8688]]> 5<!-- -->8</gx:coord></gx:Track>")))
        << log.Dump();
    ASSERT_EQ(Shape(), "LB");
    const MapPoint point = Points()[0];
    EXPECT_EQ(point.name, "2024-01-15T12:00:00Z");
    EXPECT_DOUBLE_EQ(point.lat, -33.8688);
    EXPECT_DOUBLE_EQ(point.lon, 151.2093);
    // "5" and "8" joined. The track has no altitudeMode, and its third number is still taken as
    // the altitude.
    EXPECT_DOUBLE_EQ(point.alt, 58);
}

} // namespace
