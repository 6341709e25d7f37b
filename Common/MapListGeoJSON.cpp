// GeoJSON (RFC 7946): features, geometries and their positions, with names
// and stroke colours taken from the objects' own members or properties.
#include "Common/MapList.h"

#include "Common/Log.h"
#include "Common/QuotedText.h"
#include "Common/zwxFileCommon.h"
#include "Common/zwxJSON.h"

#include <nlohmann/json.hpp>

#include <wx/log.h>
#include <wx/wfstream.h>

namespace
{
const char* const kSource = "Common/MapList";

// GeometryCollections nested deeper than this are refused: each level is one
// call deeper on the stack.
constexpr int kMaxCollectionNesting = 256;

using Json = nlohmann::ordered_json;

const wxString kType = L"type";
const wxString kStroke = L"stroke";
const wxString kColor = L"color";

// The message goes through "%s", so a percent sign in it is not taken as a format.
void LogError(const char* function, const wxString& message)
{
    PZ_LOG_ERROR(kSource, function)("%s", message);
}
} // namespace

// The order is relied on by number: 6 selects the collection branch, 7 and 8 the feature branches
// in LoadGeoJSON, and 0 to 5 go on to the switch in LoadJSONCoordinates. Moving a name means
// changing all of those.
const wxString GeoJSONTypeNames[9] = {"Point",           "MultiPoint", "LineString",
                                      "MultiLineString", "Polygon",    "MultiPolygon",
                                      "GeometryCollection", "Feature", "FeatureCollection"};

// The comparison is exact, letter case included, so "point" gives -1 and the callers refuse it.
int MapList::GeoJSONTypeIndex(const wxString& type)
{
    for (int i = 0; i < 9; ++i)
        if (type == GeoJSONTypeNames[i])
            return i;
    return -1;
}

bool MapList::LoadGeoJSON(wxString path)
{
    const char* const function = "MapList::LoadGeoJSON";
    ResetReader();
    m_jsonDepth = 0;
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return false;
    Json value;
    if (!qzJSON::LoadJSONFromFile(stream, value) || !value.is_object())
    {
        LogError(function, "Invalid JSON file.");
        return false;
    }
    if (!value.contains("type"))
    {
        LogError(function, "Invalid GeoJSON file: GeoJSON object missing \"type\" member.");
        return false;
    }
    const wxString type = qzJSON::GetString(value, kType);
    const int code = GeoJSONTypeIndex(type);
    if (code < 0)
    {
        PZ_LOG_ERROR(kSource, function)
        ("Invalid GeoJSON file: GeoJSON object has invalid type.\n%s\n", Quoted(type));
        return false;
    }
    if (code == 7)
        return LoadJSONFeature(value);
    if (code == 8)
    {
        const auto features = value.find("features");
        if (features == value.end())
        {
            LogError(function, "Invalid GeoJSON file: FeatureCollection object missing "
                               "\"features\" member.");
            return false;
        }
        if (!features->is_array())
        {
            LogError(function, "Invalid GeoJSON file: \"features\" member is not array.");
            return false;
        }
        // The first feature that fails ends the load. Each member must itself be a Feature, so a
        // collection inside a collection is refused by LoadJSONFeature.
        for (const Json& feature : *features)
            if (!LoadJSONFeature(feature))
                return false;
        return true;
    }
    // A bare geometry has no feature to inherit from, so it starts with the default colour and no
    // name; LoadJSONGeometry may still find its own.
    return LoadJSONGeometry(value, defaultColour, wxString());
}

bool MapList::LoadJSONFeature(const Json& feature)
{
    const char* const function = "MapList::LoadJSONFeature";
    if (!feature.is_object())
    {
        LogError(function, "Invalid JSON file.");
        return false;
    }
    if (!feature.contains("type"))
    {
        LogError(function, "Invalid GeoJSON file: GeoJSON object missing \"type\" member.");
        return false;
    }
    const wxString type = qzJSON::GetString(feature, kType);
    if (type != "Feature")
    {
        PZ_LOG_ERROR(kSource, function)
        ("Invalid GeoJSON file: Expected a feature object not %s.", Quoted(type));
        return false;
    }
    const auto geometry = feature.find("geometry");
    if (geometry == feature.end())
    {
        LogError(function, "Invalid GeoJSON file: Feature object missing \"geometry\" member.");
        return false;
    }
    // GeoJSON allows a feature without a location. It counts as read and adds nothing.
    if (geometry->is_null())
        return true;
    // GetGeoJSONColour returns a colour that is not IsOk when the feature gives none it can read;
    // the default then stands in. This is the colour the geometry inherits.
    wxColour colour = GetGeoJSONColour(feature);
    if (!colour.IsOk())
        colour = defaultColour;
    const bool result = LoadJSONGeometry(*geometry, colour, GetGeoJSONName(feature));
    EndSegment();
    return result;
}

bool MapList::LoadJSONGeometry(const Json& geometry, wxColour colour, wxString name)
{
    const char* const function = "MapList::LoadJSONGeometry";
    if (!geometry.is_object())
    {
        LogError(function, "Invalid JSON file.");
        return false;
    }
    if (!geometry.contains("type"))
    {
        LogError(function, "Invalid GeoJSON file: GeoJSON object missing \"type\" member.");
        return false;
    }
    const wxString type = qzJSON::GetString(geometry, kType);
    const int code = GeoJSONTypeIndex(type);
    // Codes 7 and 8 are valid type names but not geometries, so a Feature placed inside a geometry
    // is refused here.
    if (code < 0 || code > 6)
    {
        PZ_LOG_ERROR(kSource, function)
        ("Invalid GeoJSON file: Geometry object has invalid type.\n%s\n", Quoted(type));
        return false;
    }
    // Replaces the inherited colour and name only where this geometry has its own. Both are
    // by-value parameters, so the change reaches the members below but not the siblings or the
    // caller. The nearest level wins: geometry, then enclosing collections from the inside out,
    // then feature, then default.
    auto takeOwn = [&]() {
        const wxColour own = GetGeoJSONColour(geometry);
        if (own.IsOk())
            colour = own;
        const wxString ownName = GetGeoJSONName(geometry);
        if (!ownName.empty())
            name = ownName;
    };

    if (code == 6)
    {
        const auto members = geometry.find("geometries");
        if (members == geometry.end())
        {
            LogError(function, "Invalid GeoJSON file: GeometryCollection object missing "
                               "\"geometries\" member.");
            return false;
        }
        if (!members->is_array())
        {
            LogError(function, "Invalid GeoJSON file: \"geometries\" member is not array.");
            return false;
        }
        if (members->empty())
            return true;
        // The depth counts the collections already open, so 256 may be nested and a non-empty one
        // inside the 256th is refused. An empty one has returned above, since it makes no further
        // call.
        if (m_jsonDepth >= kMaxCollectionNesting)
        {
            PZ_LOG_ERROR(kSource, function)
            ("Invalid GeoJSON file: GeometryCollection objects nested deeper than %i levels.",
             kMaxCollectionNesting);
            return false;
        }
        takeOwn();
        ++m_jsonDepth;
        bool result = true;
        for (const Json& member : *members)
        {
            result = LoadJSONGeometry(member, colour, name);
            // Runs for a failed member too, so the line it began is closed before the loop is
            // left.
            EndSegment();
            if (!result)
                break;
        }
        // Reached on success and on failure alike, so the count is back at its old value for the
        // next collection.
        --m_jsonDepth;
        return result;
    }

    const auto coordinates = geometry.find("coordinates");
    if (coordinates == geometry.end())
    {
        LogError(function, "Invalid GeoJSON file: Geometry object missing \"coordinates\" member.");
        return false;
    }
    if (!coordinates->is_array())
    {
        PZ_LOG_ERROR(kSource, function)
        ("Invalid GeoJSON file: %s object \"coordinates\" member is not array.", type);
        return false;
    }
    if (coordinates->empty())
        return true;
    takeOwn();
    const bool result = LoadJSONCoordinates(*coordinates, code, colour, name);
    EndSegment();
    return result;
}

bool MapList::LoadJSONCoordinates(const Json& coordinates, int type, const wxColour& colour,
                                  wxString name)
{
    const char* const function = "MapList::LoadJSONCoordinates";
    // Types 0 and -1 are single positions and end the recursion. Larger types walk their array and
    // call this method for each element: a MultiPolygon goes 5, 4, 2, -1, so the depth here is
    // fixed by the type, not by the file.
    if (type <= 0)
    {
        // GeoJSON puts longitude first: [151.2, -33.9] is latitude -33.9. A value that is not a
        // number leaves -999, which ValidLatLon refuses as out of range.
        double lon = -999;
        double lat = -999;
        if (coordinates.is_array() && coordinates.size() >= 2)
        {
            if (coordinates[0].is_number())
                lon = coordinates[0].get<double>();
            if (coordinates[1].is_number())
                lat = coordinates[1].get<double>();
        }
        // Projected coordinates (metres) and swapped pairs fail here rather
        // than giving places off the globe.
        if (!(coordinates.is_array() && coordinates.size() >= 2) || !ValidLatLon(lat, lon))
        {
            LogError(function, "Invalid GeoJSON file: invalid Point coordinates format.");
            return false;
        }
        MapPoint point;
        point.lat = lat;
        point.lon = lon;
        // The altitude is optional. A third value that is not a number is passed over, and the
        // point keeps -9999.
        if (coordinates.size() > 2 && coordinates[2].is_number())
            point.alt = coordinates[2].get<double>();
        // Type 0 is a place in its own right; -1 is a vertex to be joined to its neighbours.
        point.type = type == 0 ? MapPointMarked : MapPointLine;
        point.colour = colour;
        point.name = name;
        AddPoint(point);
        return true;
    }

    int elementType;
    const char* message;
    switch (type)
    {
    case 1:
        elementType = 0;
        message = "Invalid GeoJSON file: invalid MultiPoint coordinates format.";
        break;
    case 2:
        elementType = -1;
        message = "Invalid GeoJSON file: invalid LineString coordinates format.";
        break;
    case 3:
        elementType = 2;
        message = "Invalid GeoJSON file: invalid MultiLineString coordinates format.";
        break;
    case 4:
        elementType = 2;
        message = "Invalid GeoJSON file: invalid MultiLineString coordinates format.";
        break;
    default:
        elementType = 4;
        message = "Invalid GeoJSON file: invalid MultiLineString coordinates format.";
        break;
    }
    bool result = true;
    for (const Json& element : coordinates)
    {
        // Each element must be an array at every level. A LineString written as [151, -33] fails
        // at 151, because its elements have to be positions.
        if (!element.is_array())
        {
            LogError(function, message);
            result = false;
            break;
        }
        if (element.empty())
        {
            name.clear();
            continue;
        }
        result = LoadJSONCoordinates(element, elementType, colour, name);
        // Only the first element has the name. A polygon called "Lake" passes it to its first
        // ring, and that ring to its first vertex; the other rings and vertices are unnamed.
        name.clear();
        // Points and parts are separated after each element. The positions of a LineString or ring
        // must stay joined, so for type 2 the break waits until the loop has ended.
        if (type != 2)
            EndSegment();
        if (!result)
            break;
    }
    if (type == 2)
        EndSegment();
    return result;
}

wxColour MapList::GetGeoJSONColour(const Json& object)
{
    wxColour colour;
    const auto properties = object.find("properties");
    // In nlohmann's library, find on something other than an object returns end() rather than
    // throwing, so it may come before the is_object test.
    if (!object.is_object() || properties == object.end())
        return colour;
    wxString text = qzJSON::GetString(*properties, kStroke);
    // "color" is consulted only when "stroke" gives no text; with both present, "stroke" decides.
    if (text.empty())
        text = qzJSON::GetString(*properties, kColor);
    // departure: the toolkit also reads the short HTML form (#f00); only the
    // six-digit form is taken, as the colour-from-text rule of the format says.
    if (!text.empty() && !(text[0] == '#' && text.length() != 7))
    {
        // Silences wx logging until the block ends. Text that is no colour leaves the result not
        // IsOk, and the caller keeps the colour it has.
        wxLogNull quiet;
        colour.Set(text);
    }
    return colour;
}

wxString MapList::GetGeoJSONName(const Json& object)
{
    // The order is the preference: "title" is used only when "name" is missing, empty or not a
    // text or number.
    static const char* const keys[] = {"name", "title", "description"};
    // Only texts and numbers name a place: null, true, an object or an array
    // would otherwise become names such as "null".
    auto firstText = [](const Json& holder) {
        if (holder.is_object())
            for (const char* key : keys)
            {
                const auto member = holder.find(key);
                if (member == holder.end() || !(member->is_string() || member->is_number()))
                    continue;
                const wxString text = qzJSON::ValueText(*member);
                if (!text.empty())
                    return text;
            }
        return wxString();
    };
    // The object's own members come before those in "properties", so a "description" on the object
    // itself beats a "name" in its properties.
    wxString text = firstText(object);
    if (text.empty() && object.is_object())
    {
        const auto properties = object.find("properties");
        if (properties != object.end())
            text = firstText(*properties);
    }
    // A description may run over several lines: the first names the place.
    const size_t lineEnd = text.find_first_of("\r\n");
    // "Lookout\nOpen all year" becomes "Lookout". The cut comes before the markup is handled, so
    // MarkupToText sees only this line.
    if (lineEnd != wxString::npos)
        text.erase(lineEnd);
    qzFileCommon::MarkupToText(text);
    return text;
}
