// GPX (waypoints, routes, tracks) and OpenStreetMap XML (nodes, ways).
#include "Common/MapList.h"

#include "Common/Colours.h"
#include "Common/DecimalNumber.h"
#include "Common/Log.h"
#include "Common/Platform.h"
#include "Common/QuotedText.h"
#include "Common/XmlText.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace
{
const char* const kSource = "Common/MapList";

// pugixml gives "" and not null for an absent name or value, so strlen has a string to measure
// when such text is passed straight in.
wxString Utf8(const char* text)
{
    return Platform::FromUtf8(text, std::strlen(text));
}

// A coordinate attribute: the whole text a finite decimal number.
bool ReadCoordinate(const pugi::xml_attribute& attribute, double& value)
{
    // A missing attribute comes back from pugixml as "", so a point without lat or lon reaches the
    // parser as a text of length 0.
    const char* text = attribute.value();
    return DecimalNumber::Parse(text, std::strlen(text), value);
}

// An elevation: the decimal number at the start of the text ("1200 m" is
// 1200); none (-9999) when the text does not start with a number. False
// for a number written in another form ("0x3A", "inf", "nan"), which is
// refused rather than read as something the file does not say.
bool ReadElevation(const char* text, double& altitude)
{
    const DecimalNumber::Leading number = DecimalNumber::ReadLeading(text, std::strlen(text));
    // On refusal altitude is left as the caller had it.
    if (number.form == DecimalNumber::Form::Refused)
        return false;
    // Text without a leading number writes -9999 rather than keeping the old value, so a later
    // "ele" tag reading "unknown" undoes an earlier "350".
    altitude = number.form == DecimalNumber::Form::Number ? number.value : -9999;
    return true;
}

int Offset(const pugi::xml_node& node)
{
    // The position counts from the start of the parsed buffer and is -1 when pugixml cannot tell
    // it. It is cast to int to fit the %i of the messages, its one use.
    return static_cast<int>(node.offset_debug());
}
} // namespace

// ---- GPX --------------------------------------------------------------------------

bool MapList::AddGPXWaypoint(const pugi::xml_node& element, int type)
{
    // Serves wpt, rtept and trkpt alike. The caller chooses the type, and must set lineColour
    // first, since the point takes its colour from there.
    MapPoint point;
    if (!ReadCoordinate(element.attribute("lat"), point.lat) ||
        !ReadCoordinate(element.attribute("lon"), point.lon) ||
        !ValidLatLon(point.lat, point.lon))
    {
        PZ_LOG_ERROR(kSource, "MapList::AddGPXWaypoint")
        ("Invalid GPX Point element. at char #: %i", Offset(element));
        return false;
    }
    point.type = type;
    point.colour = lineColour;
    // Both XmlText calls share this buffer. The second call comes only after elevationText has
    // been used, so a pointer into the buffer is not read once the contents change.
    std::string scratch;
    const pugi::xml_node elevation = element.child("ele");
    const char* elevationText = elevation ? XmlText::PlaceNumber(elevation, scratch) : "";
    // Three cases meet here: null is an error, empty text (also used for a point without ele)
    // skips the reading and keeps the default -9999, and any other text must pass ReadElevation.
    if (!elevationText || (*elevationText != 0 && !ReadElevation(elevationText, point.alt)))
    {
        PZ_LOG_ERROR(kSource, "MapList::AddGPXWaypoint")
        ("Invalid GPX Point element. at char #: %i", Offset(element));
        return false;
    }
    const pugi::xml_node name = element.child("name");
    if (name)
        point.name = Utf8(XmlText::PlaceText(name, scratch));
    AddPoint(point);
    return true;
}

bool MapList::LoadGPX(wxString path)
{
    const char* const function = "MapList::LoadGPX";
    ResetReader();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.utf8_str().data());
    if (!parsed)
    {
        PZ_LOG_ERROR(kSource, function)
        ("Error loading GPX file:\n%s\nResult: %s\nAt char #: %i", path,
         parsed.description(), static_cast<int>(parsed.offset));
        return false;
    }
    // pugixml's default parsing drops the XML declaration and comments, so the first child is the
    // root element even when the file opens with them.
    const pugi::xml_node root = document.first_child();
    if (std::strcmp(root.name(), "gpx") != 0)
    {
        PZ_LOG_ERROR(kSource, function)
        ("XML file is not valid GPX format.\n%s\nType: %s\n", path, Quoted(Utf8(root.name())));
        return false;
    }

    bool ok = true;
    // Only direct children of the root are looked at, and the loop stops at the first bad point.
    // Elements such as metadata reach the continue and leave the list untouched.
    for (pugi::xml_node child = root.first_child(); child && ok; child = child.next_sibling())
    {
        const char* name = child.name();
        if (std::strcmp(name, "wpt") == 0)
        {
            EndSegment();
            // Set again for each waypoint, because a route or track before it leaves lineColour
            // blue or red.
            lineColour = defaultColour;
            ok = AddGPXWaypoint(child, MapPointMarked);
        }
        else if (std::strcmp(name, "rte") == 0)
        {
            EndSegment();
            lineColour = ColourBlue;
            for (pugi::xml_node point = child.child("rtept"); point && ok;
                 point = point.next_sibling("rtept"))
                ok = AddGPXWaypoint(point, MapPointLine);
        }
        else if (std::strcmp(name, "trk") == 0)
        {
            EndSegment();
            lineColour = ColourRed;
            for (pugi::xml_node segment = child.child("trkseg"); segment && ok;
                 segment = segment.next_sibling("trkseg"))
            {
                // EndSegment adds nothing to an empty list or after a break, so these repeated
                // calls never double one. A file with one track of two segments, two points each,
                // gives point, point, break, point, point, break.
                EndSegment();
                for (pugi::xml_node point = segment.child("trkpt"); point && ok;
                     point = point.next_sibling("trkpt"))
                    ok = AddGPXWaypoint(point, MapPointLine);
                EndSegment();
            }
        }
        else
            continue;
        EndSegment();
    }
    if (!ok)
    {
        // AddGPXWaypoint has already logged the element and its position; this adds which file it
        // was in.
        PZ_LOG_ERROR(kSource, function)("Error in GPX file:\n%s", path);
        return false;
    }
    return true;
}

// ---- OSM --------------------------------------------------------------------------

bool MapList::LoadOSM(wxString path)
{
    const char* const function = "MapList::LoadOSM";
    ResetReader();
    // Has to follow ResetReader, which sets the starting state. Named nodes are drawn in this
    // colour.
    labelColour = defaultColour;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.utf8_str().data());
    if (!parsed)
    {
        PZ_LOG_ERROR(kSource, function)
        ("Error loading OSM file:\n%s\nResult: %s\nAt char #: %i", path,
         parsed.description(), static_cast<int>(parsed.offset));
        return false;
    }
    const pugi::xml_node root = document.first_child();
    if (std::strcmp(root.name(), "osm") != 0)
    {
        PZ_LOG_ERROR(kSource, function)
        ("XML file is not valid OSM format.\n%s\nType: %s\n", path, Quoted(Utf8(root.name())));
        return false;
    }

    // Node ids are compared as text, exactly.
    std::map<std::string, MapPoint> nodes;
    bool ok = true;
    // All nodes are collected before the first way is read, so a way may stand ahead of its nodes
    // in the file.
    for (pugi::xml_node node = root.child("node"); node; node = node.next_sibling("node"))
    {
        MapPoint point;
        // The id is the key by which ways find the node, so a node without one is refused like a
        // bad coordinate.
        const char* id = node.attribute("id").value();
        if (!ReadCoordinate(node.attribute("lat"), point.lat) ||
            !ReadCoordinate(node.attribute("lon"), point.lon) ||
            !ValidLatLon(point.lat, point.lon) || *id == 0)
        {
            PZ_LOG_ERROR(kSource, function)
            ("Invalid OSM node elements. at char #: %i", Offset(node));
            ok = false;
            break;
        }
        for (pugi::xml_node tag = node.child("tag"); tag && ok; tag = tag.next_sibling("tag"))
        {
            const char* key = tag.attribute("k").value();
            if (std::strcmp(key, "name") == 0)
                point.name = Utf8(tag.attribute("v").value());
            else if (std::strcmp(key, "ele") == 0)
                ok = ReadElevation(tag.attribute("v").value(), point.alt);
        }
        if (!ok)
        {
            PZ_LOG_ERROR(kSource, function)
            ("Invalid OSM node elements. at char #: %i", Offset(node));
            break;
        }
        point.type = MapPointLine;
        point.colour = ColourWhite;
        // Stored while still a white line vertex. The changes below touch only the local copy;
        // made earlier, they would put marked points in the label colour into the ways.
        nodes[id] = point;
        if (!point.name.empty())
        {
            point.type = MapPointMarked;
            point.colour = labelColour;
            AddPoint(point);
            // Keeps named nodes apart; without the break, neighbours in the file would form one
            // run.
            EndSegment();
        }
    }
    if (ok && nodes.empty())
    {
        PZ_LOG_ERROR(kSource, function)("Found no valid OSM node elements.");
        ok = false;
    }

    // An extract cuts ways at its box: a way whose nodes are not all in the
    // file is left out, and the rest of the file is still read.
    int waysLeftOut = 0;
    wxString firstMissing;
    int firstMissingOffset = 0;
    // After a node error the loop starts from a null node and so reads no way.
    for (pugi::xml_node way = ok ? root.child("way") : pugi::xml_node(); way;
         way = way.next_sibling("way"))
    {
        EndSegment();
        wxString wayName;
        double wayAltitude = -9999;
        for (pugi::xml_node tag = way.child("tag"); tag && ok; tag = tag.next_sibling("tag"))
        {
            const char* key = tag.attribute("k").value();
            if (std::strcmp(key, "name") == 0)
                wayName = Utf8(tag.attribute("v").value());
            else if (std::strcmp(key, "ele") == 0)
                ok = ReadElevation(tag.attribute("v").value(), wayAltitude);
        }
        if (!ok)
        {
            PZ_LOG_ERROR(kSource, function)
            ("Invalid OSM way elements. at char #: %i", Offset(way));
            break;
        }
        // Vertices are gathered first and added only when the way is complete, so a way left out
        // leaves no partial line. The pointers stay valid because the map no longer changes.
        std::vector<const MapPoint*> vertices;
        bool complete = true;
        for (pugi::xml_node nd = way.child("nd"); nd; nd = nd.next_sibling("nd"))
        {
            const auto found = nodes.find(nd.attribute("ref").value());
            if (found == nodes.end())
            {
                if (waysLeftOut == 0)
                {
                    firstMissing = Utf8(nd.attribute("ref").value());
                    firstMissingOffset = Offset(nd);
                }
                // The break below makes this a count of ways, not of missing nodes: a way lacking
                // five nodes adds 1.
                ++waysLeftOut;
                complete = false;
                break;
            }
            vertices.push_back(&found->second);
        }
        if (!complete)
            continue;
        for (std::size_t i = 0; i < vertices.size(); ++i)
        {
            MapPoint point = *vertices[i];
            // The first vertex takes the way's name, even an empty one, while later vertices keep
            // their nodes' names. In a closed way 1 2 3 1 the last vertex therefore still has the
            // name of node 1.
            if (i == 0)
                point.name = wayName;
            // An elevation on the way replaces those of its nodes; without one, each vertex keeps
            // its own.
            if (wayAltitude > -9999)
                point.alt = wayAltitude;
            AddPoint(point);
        }
    }
    EndSegment();
    // Ways left out do not clear ok, so an otherwise readable extract still loads, with one
    // warning for them all.
    if (waysLeftOut > 0)
        PZ_LOG_WARNING(kSource, function)
        ("%i OSM ways left out: they refer to nodes that are not in the file.\nFirst missing "
         "node ref: \"%s\" at char #: %i\n%s",
         waysLeftOut, Quoted(firstMissing), firstMissingOffset, path);
    if (!ok)
    {
        PZ_LOG_ERROR(kSource, function)("Error in OSM file:\n%s", path);
        return false;
    }
    return true;
}
