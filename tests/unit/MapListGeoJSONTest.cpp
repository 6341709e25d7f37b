/*
 * Loads GeoJSON texts and checks the shapes, names, colours and errors they give. Most tests walk
 * a table of cases, each written to disk and read by Load, with SCOPED_TRACE naming the failing
 * one. Feature and Collection build the outer objects where a test cares about just the inner
 * part. Each Load fills list anew; Shape and Names then describe its records, and Logged searches
 * the messages for a given part. The later tests cover ranges, structure, nesting depth, text
 * encodings and the decimal comma.
 */
#include "Common/MapList.h"

#include "tests/support/TestSupport.h"
#include "tests/unit/MapListTestSupport.h"
#include "tests/unit/TextEncodingsSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

// The properties are the members without their braces, while the geometry is a complete JSON
// value. Both are inserted as they stand, so quotes inside them must already be escaped.
std::string Feature(const std::string& properties, const std::string& geometry)
{
    return R"({"type":"Feature","properties":{)" + properties + R"(},"geometry":)" + geometry + "}";
}

// Several features must come already separated by commas.
std::string Collection(const std::string& features)
{
    return R"({"type":"FeatureCollection","features":[)" + features + "]}";
}

class GeoJSONFile : public PlaceFileTest
{
};

TEST_F(GeoJSONFile, GeometriesGiveTheirShapes)
{
    // A line or MultiPoint gives its name to the first position alone. If that position is empty,
    // as in the second MultiPoint, the name is lost with it and the next point stays unnamed. A
    // GeometryCollection works differently: it hands its name to each child that has none, so G,
    // Own, G results. A null geometry adds nothing and does not stop the features after it.
    struct Case
    {
        const char* json;
        const char* shape;
        // One entry for each point or vertex and none for the breaks, so "LLLB" has three names.
        std::vector<wxString> names;
    } cases[] = {
        {R"({"type":"FeatureCollection","features":[
             {"type":"Feature","properties":{"name":"A"},"geometry":{"type":"Point","coordinates":[1,2]}},
             {"type":"Feature","properties":{"name":"B"},"geometry":{"type":"Point","coordinates":[3,4]}}]})",
         "MBMB", {"A", "B"}},
        {R"({"type":"LineString","name":"L","coordinates":[[1,2],[3,4],[5,6]]})", "LLLB", {"L", "", ""}},
        {R"({"type":"MultiPoint","name":"P","coordinates":[[1,2],[3,4],[5,6]]})", "MBMBMB", {"P", "", ""}},
        {R"({"type":"MultiPoint","name":"P","coordinates":[[],[3,4]]})", "MB", {""}},
        {R"({"type":"Polygon","coordinates":[[[0,0],[4,0],[4,4],[0,0]],[[1,1],[2,1],[2,2],[1,1]]]})",
         "LLLLBLLLLB", {"", "", "", "", "", "", "", ""}},
        {R"({"type":"MultiLineString","coordinates":[[[0,0],[1,1]],[[2,2],[3,3]]]})", "LLBLLB", {"", "", "", ""}},
        {R"({"type":"MultiPolygon","coordinates":[[[[0,0],[1,0],[0,0]]],[[[5,5],[6,5],[5,5]]]]})", "LLLBLLLB",
         {"", "", "", "", "", ""}},
        {R"({"type":"GeometryCollection","name":"G","geometries":[
             {"type":"Point","coordinates":[1,2]},{"type":"Point","name":"Own","coordinates":[3,4]},
             {"type":"Point","coordinates":[5,6]}]})",
         "MBMBMB", {"G", "Own", "G"}},
        {R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":null},
             {"type":"Feature","properties":{"name":"After"},"geometry":{"type":"Point","coordinates":[1,2]}}]})",
         "MB", {"After"}},
    };
    // A polygon's rings come out as separate lines, holes included: two rings of four positions
    // give "LLLLBLLLLB".
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        // Stops the whole test on failure, as the list would not match the case any more.
        ASSERT_TRUE(Load("shapes.geojson", c.json)) << log.Dump();
        EXPECT_EQ(Shape(), c.shape);
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(GeoJSONFile, BarePointAtTheTop)
{
    ASSERT_TRUE(Load("p.json", R"({"type":"Point","coordinates":[151.2,-33.8]})"));
    ASSERT_EQ(Shape(), "MB");
    // A reference into list, which the second Load fills again, so p must not be used after that
    // call.
    const MapPoint& p = list.front();
    // GeoJSON puts longitude first: in [151.2,-33.8] the second number is the latitude.
    EXPECT_DOUBLE_EQ(p.lat, -33.8);
    EXPECT_DOUBLE_EQ(p.lon, 151.2);
    EXPECT_EQ(p.alt, -9999);
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(RGB(p.colour), "255,255,255,255");
    // The third number is the height; whatever follows it is ignored, even when it is no number.
    ASSERT_TRUE(Load("p.json", R"({"type":"Point","coordinates":[151.2,-33.8,25,"x"]})"));
    EXPECT_EQ(list.front().alt, 25);
}

TEST_F(GeoJSONFile, ColoursFromProperties)
{
    // The stroke member goes before color. If a stroke is present but cannot be read, as with the
    // short form #f00, color is not tried and the place turns white, as it does with no colour at
    // all. The rgb case needs the delimiter j because its text contains a bracket followed by a
    // quote, which would end a plain raw string.
    struct Case
    {
        const char* properties;
        const char* rgba;
    } cases[] = {
        {R"("stroke":"#ff0000")", "255,0,0,255"},
        {R"("color":"blue")", "0,0,255,255"},
        {R"("stroke":"#ff0000","color":"blue")", "255,0,0,255"},
        {R"("stroke":"#f00","color":"blue")", "255,255,255,255"},
        {R"j("stroke":"rgb(0, 128, 0)")j", "0,128,0,255"},
        {R"("name":"none")", "255,255,255,255"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.properties);
        ASSERT_TRUE(Load("c.geojson", Collection(Feature(c.properties, R"({"type":"Point","coordinates":[1,2]})"))));
        EXPECT_EQ(RGB(list.front().colour), c.rgba);
    }
}

TEST_F(GeoJSONFile, NamesAreTextsAndNumbers)
{
    // A number is taken as text, markup is removed and entities are decoded. A title goes before a
    // description, of which the first line is used. Null counts as absent, so the search goes on
    // to the next source, while true, an object or an array leaves the place unnamed.
    struct Case
    {
        // A fragment placed between the type and the geometry, so a case can put a name on the
        // feature itself as well as in its properties.
        const char* feature;
        const char* name;
    } cases[] = {
        {R"("properties":{"name":5})", "5"},
        {R"("properties":{"name":"<b>Tom &amp; Jerry</b>"})", "Tom & Jerry"},
        {R"("properties":{"title":"T","description":"D"})", "T"},
        {R"("properties":{"description":"First line\nSecond line"})", "First line"},
        {R"("properties":{"name":"a/nb"})", "a/nb"},
        // Before the mend these gave places named "null", "true", "{}" or "[1]",
        // or hid the name in the properties.
        {R"("name":null,"properties":{"name":"Inner"})", "Inner"},
        {R"("properties":{"name":null,"title":"T"})", "T"},
        {R"("properties":{"name":true})", ""},
        {R"("properties":{"name":{"en":"x"}})", ""},
        {R"("properties":{"name":[1]})", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.feature);
        ASSERT_TRUE(Load("n.geojson", std::string(R"({"type":"Feature",)") + c.feature +
                                          R"(,"geometry":{"type":"Point","coordinates":[1,2]}})"))
            << log.Dump();
        EXPECT_EQ(list.front().name, wxString::FromUTF8(c.name));
    }
}

// Before the mend a position beyond the globe (projected metres, swapped
// pairs) was taken as it stood.
TEST_F(GeoJSONFile, PositionOffTheGlobeIsRefused)
{
    // Latitude is limited to 90 either way, so a swapped pair such as [-33.8,151.2] fails on
    // 151.2. A swapped pair with both numbers below 90 cannot be noticed this way. The other cases
    // have a longitude beyond 360, values that are no numbers, or a single number.
    const char* positions[] = {"[200,95]", "[151,91]", "[361,0]", "[-400,10]", "[\"a\",\"b\"]",
                               "[1]", "[null,2]", "[500000.5,6000000.25]"};
    for (const char* position : positions)
    {
        SCOPED_TRACE(position);
        EXPECT_FALSE(Load("p.geojson", std::string(R"({"type":"Point","coordinates":)") + position + "}"));
        EXPECT_TRUE(Logged(wxLOG_Error, "Invalid GeoJSON file: invalid Point coordinates format.")) << log.Dump();
        EXPECT_TRUE(list.empty());
    }
    // Longitudes above 180 are allowed, and the pole itself is within the range.
    EXPECT_TRUE(Load("p.geojson", R"({"type":"Point","coordinates":[359,-90]})"));
}

TEST_F(GeoJSONFile, StructureErrors)
{
    struct Case
    {
        const char* json;
        // Part of the expected message. The first case is valid JSON but no object, and gets the
        // same answer as broken JSON. A bad ring in a Polygon is reported under the name
        // MultiLineString.
        const char* message;
    } cases[] = {
        {"[1,2]", "Invalid JSON file."},
        {"{\"type\":", "Invalid JSON file."},
        {R"({"coordinates":[1,2]})", "Invalid GeoJSON file: GeoJSON object missing \"type\" member."},
        {R"({"type":"Topology"})", "Invalid GeoJSON file: GeoJSON object has invalid type.\nTopology\n"},
        {R"({"type":"FeatureCollection"})", "Invalid GeoJSON file: FeatureCollection object missing \"features\" member."},
        {R"({"type":"FeatureCollection","features":{}})", "Invalid GeoJSON file: \"features\" member is not array."},
        {R"({"type":"FeatureCollection","features":[{"type":"Point"}]})", "Invalid GeoJSON file: Expected a feature object not Point."},
        {R"({"type":"Feature"})", "Invalid GeoJSON file: Feature object missing \"geometry\" member."},
        {R"({"type":"Feature","geometry":{"type":"Feature"}})", "Invalid GeoJSON file: Geometry object has invalid type.\nFeature\n"},
        {R"({"type":"GeometryCollection"})", "Invalid GeoJSON file: GeometryCollection object missing \"geometries\" member."},
        {R"({"type":"Point"})", "Invalid GeoJSON file: Geometry object missing \"coordinates\" member."},
        {R"({"type":"Point","coordinates":5})", "\"coordinates\" member is not array."},
        {R"({"type":"MultiPoint","coordinates":[5]})", "Invalid GeoJSON file: invalid MultiPoint coordinates format."},
        {R"({"type":"LineString","coordinates":[[1,2],5]})", "Invalid GeoJSON file: invalid LineString coordinates format."},
        {R"({"type":"Polygon","coordinates":[5]})", "Invalid GeoJSON file: invalid MultiLineString coordinates format."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        EXPECT_FALSE(Load("e.geojson", c.json));
        EXPECT_TRUE(Logged(wxLOG_Error, c.message)) << log.Dump();
    }
    // An empty feature array is well formed, so the load succeeds and just warns that there are no
    // places.
    EXPECT_TRUE(Load("e.geojson", R"({"type":"FeatureCollection","features":[]})"));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Logged(wxLOG_Warning, "No places found in file:\n" + path));
}

// Nesting beyond the JSON reader's limit is refused with its message; it must
// never overflow the stack.
TEST_F(GeoJSONFile, DeepNestingIsRefused)
{
    // Far beyond the limit of 512, so a reader that recursed once for each level would be at risk
    // of using up the stack.
    const int depth = 100000;
    const std::string arrays = R"({"type":"Point","coordinates":)" + std::string(depth, '[') +
                               std::string(depth, ']') + "}";
    // Before the limit the arrays were built in full and this gave the Point
    // message; deeper still, the stack overflowed.
    EXPECT_FALSE(Load("deep.geojson", arrays));
    EXPECT_TRUE(Logged(wxLOG_Error, "nesting deeper than 512 levels")) << log.Dump();
    EXPECT_TRUE(Logged(wxLOG_Error, "Invalid JSON file."));

    // The second text nests real geometries, which would also take the geometry code down level by
    // level. Each collection adds an object and an array, so the JSON is about 200000 levels deep.
    std::string collections;
    for (int i = 0; i < depth; ++i)
        collections += R"({"type":"GeometryCollection","geometries":[)";
    collections += R"({"type":"Point","coordinates":[1,2]})";
    for (int i = 0; i < depth; ++i)
        collections += "]}";
    EXPECT_FALSE(Load("deep.geojson", collections));
    EXPECT_GE(log.Count(wxLOG_Error), 1);
}

// Before, a UTF-16 file with a mark was refused ("parse error at line 1,
// column 1") where the line-based place readers took it.
TEST_F(GeoJSONFile, EveryMarkedEncodingAndWindows1252Read)
{
    // The opening quote of the name is the last character of the raw string, and the closing one
    // is added after the name.
    auto text = [](const std::string& name) {
        return Feature(R"("name":")" + name + "\"", R"({"type":"Point","coordinates":[151.25,-33.75]})");
    };
    // An accented letter of two UTF-8 bytes and a character of four. The latter lies above U+FFFF
    // and needs a surrogate pair in UTF-16, which a reader taking one unit for one character would
    // spoil.
    const std::string name = "Caf\xC3\xA9 \xF0\x9F\x8F\x94";
    for (const TextEncodings::Form& form : TextEncodings::MarkedForms())
    {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(Load("e.geojson", TextEncodings::Encode(text(name), form))) << log.Dump();
        ASSERT_EQ(Names(), std::vector<wxString>{wxString::FromUTF8(name)});
        EXPECT_DOUBLE_EQ(list.front().lat, -33.75);
    }
    // E9 followed by a space is not valid UTF-8 and there is no mark, so the bytes are read as
    // Windows-1252, where E9 is the accented e and 80 the euro sign.
    ASSERT_TRUE(Load("e.geojson", text("Caf\xE9 \x80"))) << log.Dump();
    ASSERT_EQ(Names(), std::vector<wxString>{wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC")});
}

TEST_F(GeoJSONFile, GermanLocaleReadsPointNumbers)
{
    ScopedNumericLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    // Covers both coordinates and the height, as each has a fraction that a comma locale could cut
    // off.
    ASSERT_TRUE(Load("g.geojson", R"({"type":"Point","coordinates":[151.25,-33.75,10.5]})"));
    EXPECT_DOUBLE_EQ(list.front().lat, -33.75);
    EXPECT_DOUBLE_EQ(list.front().lon, 151.25);
    EXPECT_DOUBLE_EQ(list.front().alt, 10.5);
}

} // namespace
