// Every number of an element, place, horizon or preferences file is read
// as decimal: hexadecimal, inf and nan are refused with the reader's
// message (the preferences keep their default), beside .5, 5., +5 and 5e-1,
// which are read. Before, the C library's conversion read "0x33" as 51 and
// a GPX lat="-0x21" as -33.
#include "Common/HorizonList.h"
#include "Common/MapList.h"
#include "Common/TLEList.h"
#include "Pelorin/PreferencesValues.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/ElementFileTests.h"
#include "tests/unit/MapListTestSupport.h"
#include "tests/unit/OmmTestFiles.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>

#include <fstream>
#include <string>
#include <vector>

using namespace OmmTestFiles;

namespace
{

// Numbers in other forms than decimal, and decimal ones in every spelling,
// with their value.
const char* const kRefused[] = {"0x33", "0X1E", "-0x21", "0x1.8p5", "inf", "-Infinity", "nan", "NAN"};
// The values 0, 0.5 and 5 are exact in binary floating point, so the tests can compare them with
// EXPECT_EQ and no tolerance. They also serve as latitude, longitude, elevation and inclination,
// so a value added here has to be valid as any of these. "+.5E+1" combines a sign, a missing
// leading digit and a signed exponent: 0.5 times 10 is 5.
const struct
{
    const char* text;
    double value;
} kDecimal[] = {{".5", 0.5}, {"5.", 5}, {"+5", 5}, {"5e-1", 0.5}, {"0.", 0}, {"+.5E+1", 5}};

// The inclination field of line 2 (columns 9-16) for a value given above.
std::string InclinationField(double degrees)
{
    // The format pads to the eight columns of the field, so 0.5 becomes two spaces and "0.5000";
    // 16 bytes leave room for that and the terminating null.
    char field[16];
    std::snprintf(field, sizeof field, "%8.4f", degrees);
    return field;
}

// Adds a builder for two-set files to the shared fixture. FIRST stays valid, so a refused SECOND
// shows both that the load fails and what it leaves in the list.
class DecimalElementSets : public ElementFileTests::Fixture
{
protected:
    // The file of a set FIRST and a set SECOND whose value of key is text,
    // in the form of the extension (a string in JSON).
    wxString SecondWith(const char* extension, const std::string& key, const std::string& text)
    {
        // JSON's own grammar has no number such as +5, .5 or 0x33. The quotes keep the file well
        // formed, so the text reaches the number check instead of failing as bad syntax.
        const Values second = {{key, std::string(extension) == "json" ? "\"" + text + "\"" : text}};
        const std::vector<Values> sets = {Named("FIRST"), Named("SECOND", second)};
        // An extension other than json or csv falls through to XML.
        const std::string file = std::string(extension) == "json" ? Json(sets)
                                 : std::string(extension) == "csv" ? Csv(sets)
                                                                   : Xml(sets);
        return Write((std::string("numbers.") + extension).c_str(), file);
    }
};

TEST_F(DecimalElementSets, OnlyDecimalNumbersAreValues)
{
    for (const char* extension : {"json", "csv", "xml"})
    {
        // One key takes a fraction and the other a whole number, so both kinds of value are tried
        // with the refused texts.
        for (const char* key : {"INCLINATION", "NORAD_CAT_ID"})
            for (const char* text : kRefused)
            {
                SCOPED_TRACE(std::string(extension) + " " + key + " " + text);
                const wxString path = SecondWith(extension, key, text);
                // Cleared after the file is written and before it is loaded, so the message found
                // below comes from this load and not from an earlier pass of the loops.
                log.Clear();
                EXPECT_FALSE(list.LoadFile(path));
                // A failed load still keeps the set read before the bad one. The exact match also
                // shows that sets from earlier passes do not pile up in the list the loops share.
                EXPECT_EQ(ElementFileTests::Names(list), std::vector<wxString>{"FIRST"});
                EXPECT_TRUE(log.Contains(
                    wxLOG_Error, wxString::Format("Invalid value for %s, on satellite: SECOND\n"
                                                  "Value: %s\nFile: %s",
                                                  key, text, path)))
                    << log.Dump();
            }
        for (const auto& d : kDecimal)
        {
            SCOPED_TRACE(std::string(extension) + " " + d.text);
            // ASSERT stops the test here on failure, since list.back() below needs a list that is
            // not empty.
            ASSERT_TRUE(list.LoadFile(SecondWith(extension, "INCLINATION", d.text))) << log.Dump();
            ASSERT_EQ(list.size(), 2u);
            // The spelling must not survive into the element line: both "5." and "+.5E+1" have to
            // give "  5.0000" in columns 9-16.
            EXPECT_EQ(Columns(list.back().line2.ToStdString(), 9, 16), InclinationField(d.value));
        }
        SCOPED_TRACE(extension);
        // A catalogue number may carry a plus sign and a bare decimal point. The line holds the
        // plain digits 25543, without either.
        ASSERT_TRUE(list.LoadFile(SecondWith(extension, "NORAD_CAT_ID", "+25543."))) << log.Dump();
        EXPECT_EQ(Columns(list.back().line1.ToStdString(), 3, 7), "25543");
    }
}

class DecimalPlaces : public PlaceFileTest
{
};

TEST_F(DecimalPlaces, GpxAndOsmCoordinatesAndElevations)
{
    // Only the second point's latitude and elevation vary. The first point is valid and comes
    // earlier in the file, so it is what remains when the second is refused.
    auto gpx = [](const std::string& lat, const std::string& ele) {
        return "<gpx><wpt lat=\"1\" lon=\"2\"><name>First</name></wpt><wpt lat=\"" + lat +
               "\" lon=\"151.2\"><ele>" + ele + "</ele><name>Second</name></wpt></gpx>";
    };
    // The same two places as in gpx, but here the elevation is a tag inside the node rather than
    // an element of its own.
    auto osm = [](const std::string& lat, const std::string& ele) {
        return "<osm><node id=\"1\" lat=\"1\" lon=\"2\"><tag k=\"name\" v=\"First\"/></node>"
               "<node id=\"2\" lat=\"" +
               lat + "\" lon=\"151.2\"><tag k=\"name\" v=\"Second\"/><tag k=\"ele\" v=\"" + ele +
               "\"/></node></osm>";
    };
    for (const char* text : kRefused)
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Load("lat.gpx", gpx(text, "58")));
        EXPECT_TRUE(Logged(wxLOG_Error, "Invalid GPX Point element. at char #: ")) << log.Dump();
        EXPECT_EQ(Names(), std::vector<wxString>{"First"});
        // The latitude is valid here, so the error can come only from the elevation. Texts such as
        // "0x33" begin with the decimal digit 0 and must still be refused, not read as 0 followed
        // by other text.
        EXPECT_FALSE(Load("ele.gpx", gpx("-33.8", text)));
        EXPECT_TRUE(Logged(wxLOG_Error, "Invalid GPX Point element. at char #: ")) << log.Dump();
        EXPECT_FALSE(Load("lat.osm", osm(text, "58")));
        EXPECT_TRUE(Logged(wxLOG_Error, "Invalid OSM node elements. at char #: ")) << log.Dump();
        EXPECT_FALSE(Load("ele.osm", osm("-33.8", text)));
        EXPECT_TRUE(Logged(wxLOG_Error, "Invalid OSM node elements. at char #: ")) << log.Dump();
    }
    for (const auto& d : kDecimal)
    {
        SCOPED_TRACE(d.text);
        for (const bool isGpx : {true, false})
        {
            ASSERT_TRUE(isGpx ? Load("d.gpx", gpx(d.text, d.text)) : Load("d.osm", osm(d.text, d.text)))
                << log.Dump();
            const std::vector<MapPoint> points = Points();
            // The two places give four points, and those of Second start at index 2. The size is
            // asserted first because the lines below index the vector.
            ASSERT_EQ(points.size(), 4u);
            EXPECT_EQ(points[2].lat, d.value);
            EXPECT_EQ(points[2].alt, d.value);
        }
    }
    // An OSM way's elevation too.
    EXPECT_FALSE(Load("way.osm", "<osm><node id=\"1\" lat=\"1\" lon=\"2\"/><way><nd ref=\"1\"/>"
                                 "<tag k=\"ele\" v=\"0x3A\"/></way></osm>"));
    EXPECT_TRUE(Logged(wxLOG_Error, "Invalid OSM way elements. at char #: ")) << log.Dump();
    // An elevation is still the number at the start of its text.
    ASSERT_TRUE(Load("unit.gpx", gpx("-33.8", "58 m"))) << log.Dump();
    // The unit after the number is ignored and 58 is kept, unlike "0x3A" above, which is refused
    // as a whole.
    EXPECT_EQ(Points()[2].alt, 58);
}

TEST_F(DecimalPlaces, KmlCoordinatesAndElevations)
{
    auto kml = [](const std::string& placemark) {
        return "<kml><Placemark><name>First</name><Point><coordinates>2,1</coordinates></Point>"
               "</Placemark><Placemark><name>Second</name>" +
               placemark + "</Placemark></kml>";
    };
    // KML ignores the altitude of a point clamped to the ground, which is its default mode;
    // absolute makes the third number of the tuple count.
    auto point = [](const std::string& tuple) {
        return "<Point><altitudeMode>absolute</altitudeMode><coordinates>" + tuple +
               "</coordinates></Point>";
    };
    // The copy into a std::string is needed for the + below, which cannot join two C strings.
    for (const std::string text : kRefused)
    {
        SCOPED_TRACE(text);
        // The refused text takes the place of longitude, latitude and altitude in turn, with valid
        // numbers before and after it.
        for (const std::string& tuple : {text + ",-33.8", "151.2," + text, "151.2,-33.8," + text})
        {
            EXPECT_FALSE(Load("c.kml", kml(point(tuple))));
            EXPECT_TRUE(Logged(wxLOG_Error, "Invalid KML coordinates format from char # "))
                << log.Dump();
            EXPECT_EQ(Names(), std::vector<wxString>{"First"});
        }
        // The point itself is valid, so the error has to come from the ELEVATION value, which has
        // a message of its own.
        EXPECT_FALSE(Load("e.kml", kml("<ExtendedData><Data name=\"ELEVATION\"><value>" + text +
                                       "</value></Data></ExtendedData>" + point("151.2,-33.8"))));
        EXPECT_TRUE(Logged(wxLOG_Error, "Invalid KML ELEVATION value at char # ")) << log.Dump();
        // A track's gx:coord separates its numbers by spaces instead of commas, yet a bad number
        // gives the same message as in a coordinates tuple.
        EXPECT_FALSE(Load("t.kml", kml("<gx:Track><when>t</when><gx:coord>151.2 -33.8 " + text +
                                       "</gx:coord></gx:Track>")));
        EXPECT_TRUE(Logged(wxLOG_Error, "Invalid KML coordinates format from char # "))
            << log.Dump();
    }
    for (const auto& d : kDecimal)
    {
        SCOPED_TRACE(d.text);
        const std::string t = d.text;
        ASSERT_TRUE(Load("d.kml", kml(point(t + "," + t + "," + t)))) << log.Dump();
        const std::vector<MapPoint> points = Points();
        ASSERT_EQ(points.size(), 4u);
        // KML puts longitude before latitude, the reverse of the text formats tested below.
        EXPECT_EQ(points[2].lon, d.value);
        EXPECT_EQ(points[2].lat, d.value);
        EXPECT_EQ(points[2].alt, d.value);
    }
}

TEST_F(DecimalPlaces, MapListAndAmgText)
{
    for (const std::string text : kRefused)
    {
        SCOPED_TRACE(text);
        // The two lines cover both columns and both separators: a bad latitude between spaces and
        // a bad longitude between commas. Text that is no number is reported with the same message
        // as a value out of range.
        for (const std::string& line : {text + " 151.2 Sydney", "-33.8, " + text + ", Sydney"})
        {
            EXPECT_FALSE(Load("places.txt", "1 2 First\n" + line + "\n"));
            EXPECT_TRUE(Logged(wxLOG_Error, "Latitude or Longitude value out of range.")) << log.Dump();
        }
        EXPECT_FALSE(Load("grid.amg", "56 334000 6252000 First\n56 " + text + " 6252000 Second\n"));
        EXPECT_TRUE(Logged(wxLOG_Error, "AMG coordinates invalid.")) << log.Dump();
        EXPECT_FALSE(Load("grid.amg", "56 334000 6252000 First\n56 334000 " + text + " Second\n"));
        EXPECT_TRUE(Logged(wxLOG_Error, "AMG coordinates invalid.")) << log.Dump();
    }
    // An altitude field that is no plain number is part of the name, as
    // "600m" is.
    ASSERT_TRUE(Load("places.txt", "-33.8 151.2 0x3A Sydney\n")) << log.Dump();
    // The line counts as having no altitude, which leaves -9999, and the load still succeeds.
    EXPECT_EQ(Points()[0].alt, -9999);
    EXPECT_EQ(Points()[0].name, "0x3A Sydney");
    for (const auto& d : kDecimal)
    {
        SCOPED_TRACE(d.text);
        const std::string t = d.text;
        ASSERT_TRUE(Load("places.txt", t + " " + t + " " + t + " Name\n")) << log.Dump();
        EXPECT_EQ(Points()[0].lat, d.value);
        EXPECT_EQ(Points()[0].lon, d.value);
        EXPECT_EQ(Points()[0].alt, d.value);
        // The third number was taken as the altitude, so it must not appear in the name as well.
        EXPECT_EQ(Points()[0].name, "Name");
    }
    // Grid values in any decimal spelling give the same place.
    ASSERT_TRUE(Load("plain.amg", "56 334000 6252000 Hill\n"));
    // Kept as a copy, because the next Load replaces the places.
    const MapPoint plain = Points()[0];
    ASSERT_TRUE(Load("spelt.amg", "56 +334000. 6.252e6 Hill\n")) << log.Dump();
    // "+334000." is 334000 and "6.252e6" is 6252000, so both files put the same numbers through
    // the same conversion and the results must match exactly.
    EXPECT_EQ(Points()[0].lat, plain.lat);
    EXPECT_EQ(Points()[0].lon, plain.lon);
}

TEST(DecimalHorizon, OnlyDecimalAzimuthsAndElevations)
{
    TestSupport::TempDir dir;
    TestSupport::LogCapture log;
    HorizonList horizon;
    // Writes and loads one horizon file and returns its path for the expected message. It checks
    // the write with EXPECT_TRUE because ASSERT_TRUE needs a function that returns void.
    auto load = [&](const std::string& text) {
        const wxString path = dir.File("horizon.txt");
        EXPECT_TRUE(TestSupport::WriteFile(path, text));
        log.Clear();
        horizon.LoadFile(path);
        return path;
    };
    for (const std::string text : kRefused)
    {
        SCOPED_TRACE(text);
        // the second line, and a first line of two such values, which is no heading
        for (const std::string& file : {"1 2\n" + text + " 5\n", "1 2\n10 " + text + " Tree\n",
                                        text + "," + text + "\n"})
        {
            const wxString path = load(file);
            // The search starts before the final newline, so it finds one only in a file of two
            // lines. "nan,nan\n" has 8 characters, the search from index 6 finds nothing and the
            // line is 1; in "1 2\nnan 5\n" it finds index 3 and the line is 2.
            const int line = file.rfind('\n', file.size() - 2) == std::string::npos ? 1 : 2;
            EXPECT_TRUE(log.Contains(wxLOG_Error,
                                     wxString::Format("Horizon File format error: Line %i", line)))
                << log.Dump();
            EXPECT_TRUE(log.Contains(wxLOG_Error, "Error Reading from File:\n" + path));
            // Points read before the bad line are kept: the valid "1 2" counts as one, and a bad
            // first line leaves none, even though horizon is reused from load to load.
            EXPECT_EQ(horizon.count, line == 1 ? 0u : 1u);
        }
    }
    for (const auto& d : kDecimal)
    {
        SCOPED_TRACE(d.text);
        load(std::string(d.text) + " " + d.text + " Tree\n");
        // front() needs at least one point, so an empty horizon ends the test here.
        ASSERT_FALSE(horizon.points.empty()) << log.Dump();
        EXPECT_EQ(horizon.points.front().azimuth, d.value);
        EXPECT_EQ(horizon.points.front().elevation, d.value);
        EXPECT_EQ(horizon.points.front().label, "Tree");
    }
}

TEST(DecimalPreferences, OnlyDecimalNumbersAreTaken)
{
    TestSupport::TempDir dir;
    // Writes one text under all three keys and reads the site back over preset values. The presets
    // 12.25, 100.5 and 7 differ from one another and from the values in kDecimal, so a kept
    // default cannot pass for a number read.
    auto site = [&](const std::string& lat) {
        const wxString path = dir.File("Pelorin.ini");
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before Open reads it.
        std::ofstream(path.fn_str(), std::ios::binary) << "[DEFAULT]\nLAT=" << lat << "\nLON=" << lat
                                                      << "\nALTM=" << lat << "\n";
        PreferencesValues::Site read;
        read.latitude = 12.25;
        read.longitude = 100.5;
        read.altitudeM = 7;
        PreferencesValues::ReadSite(*PreferencesValues::Open(path, "Pelorin", "T"), read);
        return read;
    };
    for (const char* text : kRefused)
    {
        SCOPED_TRACE(text);
        const PreferencesValues::Site read = site(text);
        // A refused text leaves the preset as it was, rather than setting it to 0.
        EXPECT_EQ(read.latitude, 12.25);
        EXPECT_EQ(read.longitude, 100.5);
        EXPECT_EQ(read.altitudeM, 7);
    }
    for (const auto& d : kDecimal)
    {
        SCOPED_TRACE(d.text);
        const PreferencesValues::Site read = site(d.text);
        // The text "0." must replace the preset with 0: a zero that was read is a value, not a
        // missing one.
        EXPECT_EQ(read.latitude, d.value);
        EXPECT_EQ(read.longitude, d.value);
        EXPECT_EQ(read.altitudeM, d.value);
    }
}

} // namespace
