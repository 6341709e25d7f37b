// KML 2.2 with the gx: track extensions: placemarks and their geometries,
// tracks, altitude modes and styles. Element names are compared exactly, as
// written (no namespace resolution).
#include "Common/MapList.h"

#include "Common/AsciiCase.h"
#include "Common/DecimalNumber.h"
#include "Common/Log.h"
#include "Common/Platform.h"
#include "Common/QuotedText.h"
#include "Common/XmlText.h"
#include "Common/zwxFileCommon.h"

#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace
{
const char* const kSource = "Common/MapList";

// Documents, Folders, MultiGeometries and Polygons nested deeper than this
// are refused: each level is one call deeper on the stack. A Polygon counts
// because its boundaries may hold Polygons again.
constexpr int kMaxKMLNesting = 512;

// pugixml hands out an empty string, not null, for a missing node, name or attribute, so callers
// may pass such results straight in. The strlen needs that guarantee.
wxString Utf8(const char* text)
{
    return Platform::FromUtf8(text, std::strlen(text));
}

// A null node and a text node both have an empty name, so they match none of the element names
// asked for here. The prefix counts as part of the name: "gx:Track" does not match "Track".
bool Named(const pugi::xml_node& node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

// A position in the parsed text, used for log messages and not for reading. The cast fits it to
// the %i of those messages.
int Offset(const pugi::xml_node& node)
{
    return static_cast<int>(node.offset_debug());
}

// An element's whole text as the place readers take it, held for as long
// as the object lives: a text (XmlText::PlaceText) or a number
// (XmlText::PlaceNumber), which is refused when it holds a child element.
class ElementText
{
public:
    enum Kind
    {
        Text,
        Number
    };
    explicit ElementText(const pugi::xml_node& element, Kind kind = Text)
        : m_text(kind == Number ? XmlText::PlaceNumber(element, m_scratch)
                                : XmlText::PlaceText(element, m_scratch))
    {
    }
    // A copy's m_text could still point into the scratch buffer of the object it was copied from,
    // so copying is ruled out.
    ElementText(const ElementText&) = delete;
    ElementText& operator=(const ElementText&) = delete;
    // False for a number that holds a child element.
    bool Readable() const { return m_text != nullptr; }
    // Does not return null, so callers can dereference the result or take its length at once. A
    // refused number looks like an empty one here; Readable() is what tells the two apart.
    const char* c_str() const { return m_text ? m_text : ""; }

private:
    std::string m_scratch; // before m_text: it may point into it
    const char* m_text;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Counts one level for as long as the object lives. The destructor takes the level back on
// whichever return path the reader leaves by. Folders, MultiGeometries and Polygons share one
// counter, so a mixed nesting adds up against the same limit.
class NestingGuard
{
public:
    explicit NestingGuard(int& depth) : m_depth(++depth) {}
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool TooDeep(const pugi::xml_node& node) const
    {
        // The constructor has already counted the current element, so 512 nested levels pass and
        // the 513th is refused.
        if (m_depth <= kMaxKMLNesting)
            return false;
        PZ_LOG_ERROR(kSource, "MapList::LoadKMLFeature")
        ("KML elements nested deeper than %i levels, at char # %i.", kMaxKMLNesting,
         Offset(node));
        return true;
    }

private:
    int& m_depth;
};
} // namespace

// ---- The file and its features ----------------------------------------------------

bool MapList::LoadKML(wxString path)
{
    const char* const function = "MapList::LoadKML";
    // Everything a previous load could have left behind is reset before the file is opened, so a
    // styleUrl cannot pick up a style of an earlier file. This also means a failed load does not
    // keep the earlier styles.
    ResetReader();
    styleList.Clear();
    m_kmlDepth = 0;
    pugi::xml_document document;
    // The UTF-8 buffer is a temporary that lives until the end of this full expression, which
    // covers the whole call.
    const pugi::xml_parse_result parsed = document.load_file(path.utf8_str().data());
    if (!parsed)
    {
        PZ_LOG_ERROR(kSource, function)
        ("Error loading KML file:\n%s\nResult: %s\nAt char #: %i", path, parsed.description(),
         static_cast<int>(parsed.offset));
        return false;
    }
    // With pugixml's default parse options the XML declaration, comments and doctype are not kept
    // as nodes, so the first child is the root element.
    const pugi::xml_node root = document.first_child();
    if (!Named(root, "kml"))
    {
        PZ_LOG_ERROR(kSource, function)
        ("XML file is not valid KML format.\n%s\nType: %s\n", path, Quoted(Utf8(root.name())));
        return false;
    }
    // Features are read in one pass in document order. A style link is looked up at the moment it
    // is met, so a shared Style has to stand before the Placemarks and StyleMaps that refer to it.
    // The first feature that fails ends the load, and nothing here takes back the points added
    // before it.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
    {
        if (!LoadKMLFeature(child))
        {
            PZ_LOG_ERROR(kSource, function)("Error in KML file:\n%s", path);
            return false;
        }
    }
    // A joined track at the very end adds no break of its own.
    EndSegment();
    return true;
}

// Sends one feature to its reader and calls itself for the contents of Documents and Folders.
// False means the whole load must stop, and the reader that found the error has already logged it.
bool MapList::LoadKMLFeature(const pugi::xml_node& feature)
{
    if (Named(feature, "Placemark"))
        return LoadKMLPlacemark(feature);
    if (Named(feature, "Document") || Named(feature, "Folder"))
    {
        const NestingGuard guard(m_kmlDepth);
        if (guard.TooDeep(feature))
            return false;
        // An empty Document or Folder is skipped: it holds nothing to read.
        for (pugi::xml_node child = feature.first_child(); child; child = child.next_sibling())
            if (!LoadKMLFeature(child))
                return false;
        return true;
    }
    if (Named(feature, "StyleMap"))
        return LoadKMLStyleMap(feature);
    // A shared Style can be reached through its id alone, so one without an id is an error here,
    // while a Style inside a Placemark may lack it. Reading it also changes the current colours,
    // which does not reach later Placemarks because each starts again from defaultColour.
    if (Named(feature, "Style"))
    {
        bool named = false;
        if (!LoadKMLStyle(feature, named))
            return false;
        if (!named)
        {
            PZ_LOG_ERROR(kSource, "MapList::LoadKMLFeature")
            ("Invalid Style has no id attribute, at char # %i.", Offset(feature));
            return false;
        }
        return true;
    }
    // Other elements, and text between elements, are skipped without an error.
    return true;
}

// Resets the state that the geometry readers take their name, colours and altitude from, then
// handles the children in document order. A name, style or ExtendedData therefore affects the
// geometries that follow it, not those before it.
bool MapList::LoadKMLPlacemark(const pugi::xml_node& placemark)
{
    // Also closes a segment that a joined track of the previous Placemark left open; without it
    // the two would run together.
    EndSegment();
    SetKMLAltitudeMode(wxString());
    placemarkName.clear();
    lineColour = defaultColour;
    labelColour = defaultColour;
    polyColour = defaultColour;
    altMode = 0;
    pointType = MapPointMarked;
    // The value -9999 stands for no altitude. LoadKMLExtendedData may replace it, and
    // LoadKMLCoordinates tests against it.
    kmlAltitude = -9999;

    bool result = true;
    for (pugi::xml_node child = placemark.first_child(); child && result;
         child = child.next_sibling())
    {
        if (Named(child, "name"))
        {
            const wxString text = Utf8(ElementText(child).c_str());
            if (!text.empty())
                placemarkName = CleanKMLText(text);
        }
        else if (Named(child, "styleUrl"))
            ApplyPlacemarkStyleUrl(ElementText(child).c_str());
        else if (Named(child, "Style"))
        {
            // The flag is not looked at: a Style in place applies to this Placemark with or
            // without an id. One that has an id is added to styleList as well.
            bool named = false;
            result = LoadKMLStyle(child, named);
        }
        else if (Named(child, "StyleMap"))
            result = LoadKMLStyleMap(child);
        else if (Named(child, "ExtendedData"))
            result = LoadKMLExtendedData(child);
        else if (Named(child, "Point") || Named(child, "LineString") ||
                 Named(child, "LinearRing"))
            result = LoadKMLGeometry(child, false);
        else if (Named(child, "Polygon"))
            result = LoadKMLPolygon(child);
        else if (Named(child, "MultiGeometry"))
            result = LoadKMLMultiGeometry(child);
        else if (Named(child, "gx:Track"))
            result = LoadKMLTrack(child, false);
        else if (Named(child, "gx:MultiTrack"))
        {
            SetKMLAltitudeMode(Utf8(ElementText(child.child("altitudeMode")).c_str()));
            const ElementText interpolateText(child.child("gx:interpolate"));
            const char* interpolate = interpolateText.c_str();
            // The decision rests on the first character: "1" joins the tracks, while "0" or a
            // missing element keeps them apart. Joined tracks do not end the segment before or
            // after themselves, so the last point of one is followed by the first of the next
            // without a break. The next EndSegment call, in a later reader or at the end of
            // LoadKML, closes the run.
            const bool joined = *interpolate != 0 && *interpolate != '0';
            for (pugi::xml_node track = child.child("gx:Track"); track && result;
                 track = track.next_sibling("gx:Track"))
                result = LoadKMLTrack(track, joined);
        }
    }
    return result;
}

// Reads the members in order, each as a geometry of its own with a fresh altitude mode. A member
// of an unknown type fails the load through LoadKMLGeometry.
bool MapList::LoadKMLMultiGeometry(const pugi::xml_node& multiGeometry)
{
    const NestingGuard guard(m_kmlDepth);
    if (guard.TooDeep(multiGeometry))
        return false;
    for (pugi::xml_node child = multiGeometry.first_child(); child; child = child.next_sibling())
    {
        // Text nodes have to be passed over here, because LoadKMLGeometry would refuse them as an
        // unrecognised geometry type.
        if (child.type() != pugi::node_element)
            continue;
        // A MultiGeometry may hold MultiGeometries: their members are read.
        const bool ok = Named(child, "MultiGeometry") ? LoadKMLMultiGeometry(child)
                                                      : LoadKMLGeometry(child, false);
        if (!ok)
            return false;
    }
    return true;
}

// Turns the mode's text into two settings. "relativeToGround" gives altMode 1 without clamping,
// "absolute" gives altMode 0 without clamping, and any other or empty text gives altMode 0 with
// clamping. The words are searched for inside the text, so white space around them does no harm.
void MapList::SetKMLAltitudeMode(const wxString& text)
{
    altMode = 0;
    clampToGround = true;
    if (text.empty())
        return;
    if (text.Contains(L"relativeToGround"))
    {
        altMode = 1;
        clampToGround = false;
    }
    else if (text.Contains(L"absolute"))
        clampToGround = false;
}

// ---- Geometries ---------------------------------------------------------------------

bool MapList::LoadKMLGeometry(const pugi::xml_node& geometry, bool keepAltitudeMode)
{
    // With keepAltitudeMode set, a boundary ring starts from the mode its Polygon has already
    // read; otherwise the geometry starts clamped to the ground. An altitudeMode element of its
    // own overrides either start.
    EndSegment();
    if (!keepAltitudeMode)
        SetKMLAltitudeMode(wxString());
    // Tells LoadKMLCoordinates what it reads: 1 is a Point, 2 a LineString, 3 a LinearRing. It
    // decides the colour, whether reading stops after one tuple and whether the outline is closed.
    int kind;
    if (Named(geometry, "Polygon"))
        return LoadKMLPolygon(geometry);
    if (Named(geometry, "Point"))
    {
        pointType = MapPointMarked;
        kind = 1;
    }
    else if (Named(geometry, "LineString"))
    {
        pointType = MapPointLine;
        kind = 2;
    }
    else if (Named(geometry, "LinearRing"))
    {
        pointType = MapPointLine;
        kind = 3;
    }
    else
    {
        PZ_LOG_ERROR(kSource, "MapList::LoadKMLGeometry")
        ("Unrecognised KML Geometry type %s, at char # %i", Quoted(Utf8(geometry.name())),
         Offset(geometry));
        return false;
    }
    // Looked up by name before the coordinates are read, so the order of the two elements in the
    // file does not matter.
    const pugi::xml_node mode = geometry.child("altitudeMode");
    if (mode)
        SetKMLAltitudeMode(Utf8(ElementText(mode).c_str()));
    const pugi::xml_node coordinates = geometry.child("coordinates");
    // A geometry without a coordinates element is accepted and adds no points. An element that is
    // present but empty is an error in LoadKMLCoordinates.
    if (!coordinates)
        return true;
    return LoadKMLCoordinates(coordinates, kind);
}

// Passes the outer and inner boundaries to LoadKMLGeometry, so each ring becomes a segment of its
// own. The children are taken in document order, so an altitudeMode has to come before the
// boundaries it is meant for.
bool MapList::LoadKMLPolygon(const pugi::xml_node& polygon)
{
    const NestingGuard guard(m_kmlDepth);
    if (guard.TooDeep(polygon))
        return false;
    EndSegment();
    SetKMLAltitudeMode(wxString());
    bool result = true;
    for (pugi::xml_node child = polygon.first_child(); child && result;
         child = child.next_sibling())
    {
        if (Named(child, "altitudeMode"))
            SetKMLAltitudeMode(Utf8(ElementText(child).c_str()));
        else if (Named(child, "outerBoundaryIs") || Named(child, "innerBoundaryIs"))
        {
            for (pugi::xml_node ring = child.first_child(); ring && result;
                 ring = ring.next_sibling())
                if (ring.type() == pugi::node_element)
                    result = LoadKMLGeometry(ring, true);
        }
    }
    return result;
}

// Reads "lon,lat" or "lon,lat,alt" tuples into one segment, using the name, type, colours and
// altitude rule left in the members by the callers. A bad tuple fails the element, but the points
// added before it stay in the list.
bool MapList::LoadKMLCoordinates(const pugi::xml_node& coordinates, int kind)
{
    const char* const function = "MapList::LoadKMLCoordinates";
    EndSegment();
    MapPoint point;
    point.name = placemarkName;
    point.altMode = altMode;
    point.type = pointType;
    point.colour = kind == 1 ? labelColour : (kind == 3 ? polyColour : lineColour);

    // Any white space separates tuples (writers use blanks, tabs and line
    // breaks alike); commas and white space are trimmed off both ends.
    const ElementText content(coordinates, ElementText::Number);
    auto bad = [&]() {
        PZ_LOG_ERROR(kSource, function)
        ("Invalid KML coordinates format from char # %i.", Offset(coordinates));
        return false;
    };
    if (!content.Readable())
        return bad();
    const char* text = content.c_str();
    std::size_t first = 0;
    std::size_t last = std::strlen(text);
    while (first < last && (IsSpace(text[first]) || text[first] == ','))
        ++first;
    while (last > first && (IsSpace(text[last - 1]) || text[last - 1] == ','))
        --last;
    if (first == last)
    {
        PZ_LOG_ERROR(kSource, function)
        ("Empty KML coordinates at char # %i.", Offset(coordinates));
        return false;
    }
    // Because separators are already cut off the end, reaching the end right after a number means
    // the last tuple is complete, not that another is due.
    const std::string tuples(text + first, last - first);
    const char* p = tuples.c_str();
    const char* const end = p + tuples.size();

    // Reads one number at p and moves p past it. On failure p stays put and the caller gives up on
    // the whole element.
    auto number = [&p, end](double& value) {
        const DecimalNumber::Leading read = DecimalNumber::ReadLeading(p, end - p);
        if (read.form != DecimalNumber::Form::Number)
            return false;
        value = read.value;
        p += read.used;
        return true;
    };

    MapPoint firstPoint;
    std::size_t count = 0;
    // For "10,50,100 11,51" the first pass reads 10, steps over the comma, reads 50, sees a comma,
    // reads 100 and steps over the blank. The second pass reads 11 and 51 and meets the end, so
    // its altitude stays -9999.
    while (p < end)
    {
        double altitude = -9999;
        // A longitude with nothing after it is bad. The test against the end must come before the
        // step over the separator, or p would pass the end.
        if (!number(point.lon) || p >= end)
            return bad();
        ++p;
        if (!number(point.lat))
            return bad();
        if (p < end)
        {
            if (*p == ',')
            {
                ++p;
                if (!number(altitude))
                    return bad();
                if (p < end)
                    ++p;
            }
            else if (IsSpace(*p))
                ++p;
            else
                return bad();
        }
        if (!ValidLatLon(point.lat, point.lon))
            return bad();
        // The altitude rule holds for every tuple, the last one included.
        if (clampToGround)
            altitude = kmlAltitude > -9999 ? kmlAltitude : -9999;
        // Clamping drops the altitude written in the tuple in favour of the Placemark's ELEVATION,
        // if it has one. For "10,50,100" and an ELEVATION of 250 the point gets 250, and without
        // an ELEVATION it gets -9999. With the mode "absolute" it keeps 100.
        point.alt = altitude;
        AddPoint(point);
        // The name goes on the first point alone. The copy is kept because a ring may have to be
        // closed with it.
        if (count++ == 0)
        {
            firstPoint = point;
            point.name.clear();
        }
        // A Point takes its first tuple; text after that tuple is not checked.
        if (kind == 1)
            break;
    }
    // Closes a ring that does not end where it began. The comparison is exact: "0,0 0,1 1,1" gets
    // a fourth point at 0,0, while a ring that already repeats 0,0 at its end gets none. The
    // closing point loses the name, so the ring is labelled once.
    if (kind == 3 && count > 1 && (back().lat != firstPoint.lat || back().lon != firstPoint.lon))
    {
        firstPoint.name.clear();
        firstPoint.colour = polyColour;
        AddPoint(firstPoint);
    }
    EndSegment();
    return true;
}

bool MapList::LoadKMLExtendedData(const pugi::xml_node& extendedData)
{
    const char* const function = "MapList::LoadKMLExtendedData";
    // Cleared first, so a block without an ELEVATION entry leaves no altitude set by an earlier
    // block.
    kmlAltitude = -9999;
    for (pugi::xml_node data = extendedData.child("Data"); data;
         data = data.next_sibling("Data"))
    {
        // The name is matched without regard to case. The first match ends the search, even when
        // its value is empty.
        if (!AsciiCase::Same(Utf8(data.attribute("name").value()), "ELEVATION"))
            continue;
        const pugi::xml_node valueElement = data.child("value");
        const ElementText content(valueElement, ElementText::Number);
        const char* value = content.c_str();
        if (!content.Readable())
        {
            PZ_LOG_ERROR(kSource, function)
            ("Invalid KML ELEVATION value at char # %i.", Offset(valueElement));
            return false;
        }
        if (*value != 0)
        {
            // A number in another form than decimal is refused, not read
            // as what the C library makes of it.
            const DecimalNumber::Leading altitude =
                DecimalNumber::ReadLeading(value, std::strlen(value));
            if (altitude.form == DecimalNumber::Form::Refused)
            {
                PZ_LOG_ERROR(kSource, function)
                ("Invalid KML ELEVATION value at char # %i.", Offset(valueElement));
                return false;
            }
            // Text that does not start with a number leaves the altitude unset and is not an
            // error, unlike the refused forms above.
            if (altitude.form == DecimalNumber::Form::Number)
                kmlAltitude = altitude.value;
        }
        break;
    }
    return true;
}

// Pairs the when elements and the gx:coord elements by their position, the first with the first
// and so on, so both must occur equally often. Each point gets the text of its when element as its
// name.
bool MapList::LoadKMLTrack(const pugi::xml_node& track, bool joined)
{
    const char* const function = "MapList::LoadKMLTrack";
    if (!joined)
        EndSegment();
    SetKMLAltitudeMode(Utf8(ElementText(track.child("altitudeMode")).c_str()));
    // Collected before any coordinate is read, so it makes no difference whether the file lists
    // all times first or alternates them with the coordinates.
    std::vector<wxString> when;
    for (pugi::xml_node child = track.child("when"); child; child = child.next_sibling("when"))
        when.push_back(Utf8(ElementText(child).c_str()));

    bool result = true;
    if (when.empty())
    {
        PZ_LOG_ERROR(kSource, function)
        ("No valid <when> elements in <gx:track>, at char # %i", Offset(track));
        result = false;
    }
    std::size_t count = 0;
    // After the error above, the loop starts from a null node and does not run, so the mismatch
    // checks do not log a second error.
    for (pugi::xml_node coord = result ? track.child("gx:coord") : pugi::xml_node(); coord;
         coord = coord.next_sibling("gx:coord"))
    {
        if (count >= when.size())
        {
            PZ_LOG_ERROR(kSource, function)
            ("Number of <gx:coord> elements exceeds number of <when> elements, at char # %i",
             Offset(track));
            result = false;
            break;
        }
        MapPoint point;
        point.type = MapPointLine;
        point.altMode = altMode;
        point.colour = lineColour;
        point.name = when[count++];
        const ElementText content(coord, ElementText::Number);
        const char* p = content.c_str();
        double values[3] = {0, 0, 0};
        bool readable = content.Readable();
        // Reads up to three numbers and steps over one separator after each: "10 50 100" gives lon
        // 10, lat 50 and alt 100. Text that is no number is bad for the first two, while an
        // altitude that is missing stays 0. The altitude is stored as written; clampToGround plays
        // no part for tracks.
        for (int i = 0; i < 3 && *p != 0; ++i)
        {
            const DecimalNumber::Leading read = DecimalNumber::ReadLeading(p, std::strlen(p));
            if (read.form == DecimalNumber::Form::Refused ||
                (i < 2 && read.form == DecimalNumber::Form::None))
                readable = false;
            if (read.form == DecimalNumber::Form::Number)
                values[i] = read.value;
            p += read.used;
            if (*p != 0)
                ++p;
        }
        point.lon = values[0];
        point.lat = values[1];
        point.alt = values[2];
        if (!readable || !ValidLatLon(point.lat, point.lon))
        {
            PZ_LOG_ERROR(kSource, "MapList::LoadKMLCoordinates")
            ("Invalid KML coordinates format from char # %i.", Offset(coord));
            result = false;
            break;
        }
        AddPoint(point);
    }
    // Here count is the number of coordinates read. Leftover times fail the load, though the
    // points themselves have been added by then.
    if (result && count < when.size())
    {
        PZ_LOG_ERROR(kSource, function)
        ("Number of <when> elements exceeds number of <gx:coord> elements, at char # %i",
         Offset(track));
        result = false;
    }
    // Reached after errors too, so a track that is not joined leaves no open segment behind.
    if (!joined)
        EndSegment();
    return result;
}

// Makes a one-line label of a name. Markup is converted just for text in a CDATA wrapper; other
// text goes straight to the clean-up of line breaks, blanks and commas.
wxString MapList::CleanKMLText(wxString text)
{
    // Wide literals: a narrow one would pass through the locale's converter
    // on every call.
    const int opener = text.Find(L"<![CDATA[");
    if (opener != wxNOT_FOUND)
    {
        // The opener is 9 characters long. Anything in front of it goes too.
        text.erase(0, opener + 9);
        qzFileCommon::TrimLeading(text, L" \t\n,");
        if (!text.empty())
        {
            const int closer = text.Find(L"]]>");
            // The closer is removed together with all that follows it. If it is missing, the rest
            // of the text is kept.
            if (closer != wxNOT_FOUND)
                text.erase(closer);
            qzFileCommon::MarkupToText(text);
        }
    }
    // Line breaks must become blanks before the trimming, because the trim sets below do not
    // contain them: "\nCamp," turns into " Camp," and then "Camp".
    text.Replace(L"\n", L" ");
    qzFileCommon::TrimLeading(text, L" \t,");
    qzFileCommon::TrimTrailing(text, L" \t,");
    return text;
}

// ---- Styles -----------------------------------------------------------------------

bool MapList::LoadKMLStyle(const pugi::xml_node& style, bool& named)
{
    // Writes straight into the current colours. A colour whose element is absent keeps its value,
    // so a Style that follows a styleUrl in a Placemark overrides just the colours it mentions.
    wxString id = Utf8(style.attribute("id").value());
    named = false;
    for (pugi::xml_node child = style.first_child(); child; child = child.next_sibling())
    {
        wxColour* target = nullptr;
        if (Named(child, "LineStyle"))
            target = &lineColour;
        else if (Named(child, "LabelStyle"))
            target = &labelColour;
        else if (Named(child, "PolyStyle"))
            target = &polyColour;
        else
            continue;
        if (!DecodeKMLColorElement(child, *target))
            return false;
    }
    named = !id.empty();
    // Stored after all children are read, so the entry holds the final state of the three colours.
    if (named)
    {
        KMLStyle& entry = styleList.Add(id);
        entry.lineColour = lineColour;
        entry.labelColour = labelColour;
        entry.polyColour = polyColour;
    }
    return true;
}

// Starts from defaultColour, so a LineStyle, LabelStyle or PolyStyle without a color element
// resets its colour instead of keeping the current one. A color element that is empty or holds a
// child element is an error.
bool MapList::DecodeKMLColorElement(const pugi::xml_node& element, wxColour& colour)
{
    colour = defaultColour;
    const pugi::xml_node color = element.child("color");
    if (!color)
        return true;
    const ElementText content(color, ElementText::Number);
    if (!content.Readable())
    {
        PZ_LOG_ERROR(kSource, "MapList::DecodeKMLColorElement")
        ("Invalid KML Style Color element. at char #: %i", Offset(color));
        return false;
    }
    const char* value = content.c_str();
    // Plain ASCII (what writers write) is read where it stands: a file may
    // hold a style for each of many thousands of placemarks.
    std::size_t first = 0, last = std::strlen(value);
    bool ascii = true;
    for (std::size_t i = first; i < last && ascii; ++i)
        ascii = static_cast<unsigned char>(value[i]) < 0x80;
    // The two branches have to agree on the result; a change to how digits or short values are
    // read belongs in both.
    if (ascii)
    {
        auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
        while (first < last && space(value[first]))
            ++first;
        while (last > first && space(value[last - 1]))
            --last;
        if (first == last)
        {
            PZ_LOG_ERROR(kSource, "MapList::DecodeKMLColorElement")
            ("Invalid KML Style Color element. at char #: %i", Offset(color));
            return false;
        }
        // as PopHexByte: a pair of hex digits (another character counts 0),
        // 0 once fewer than two are left
        auto pair = [&]() {
            if (last - first < 2)
                return 0;
            auto digit = [](char c) {
                return c >= '0' && c <= '9'   ? c - '0'
                       : c >= 'a' && c <= 'f' ? c - 'a' + 10
                       : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : 0;
            };
            // The pair "7f" gives 16 * 7 + 15 = 127.
            const int byte = 16 * digit(value[first]) + digit(value[first + 1]);
            first += 2;
            return byte;
        };
        // KML writes aabbggrr.
        const int alpha = pair();
        // Each call consumes two characters, so the calls need separate statements: C++ does not
        // fix the order in which function arguments are evaluated. "7f00ff80" gives alpha 127,
        // blue 0, green 255 and red 128; the short "ff00" gives alpha 255 and 0 for the rest.
        const int blue = pair();
        const int green = pair();
        const int red = pair();
        colour = wxColour(red, green, blue, alpha);
        return true;
    }
    wxString text = Utf8(value);
    text.Trim(true).Trim(false);
    if (text.empty())
    {
        PZ_LOG_ERROR(kSource, "MapList::DecodeKMLColorElement")
        ("Invalid KML Style Color element. at char #: %i", Offset(color));
        return false;
    }
    // KML writes aabbggrr.
    const int alpha = qzFileCommon::PopHexByte(text);
    // PopHexByte takes its digits off the text, so the order of these statements is the byte order
    // of the file.
    const int blue = qzFileCommon::PopHexByte(text);
    const int green = qzFileCommon::PopHexByte(text);
    const int red = qzFileCommon::PopHexByte(text);
    colour = wxColour(red, green, blue, alpha);
    return true;
}

// Resolves the "normal" pairs and files their colours under the map's own id, so that a later
// styleUrl finds the map like a plain Style. Pairs with another key are ignored. The resolved
// colours also become the current ones, which is how a StyleMap inside a Placemark takes effect.
bool MapList::LoadKMLStyleMap(const pugi::xml_node& styleMap)
{
    const char* const function = "MapList::LoadKMLStyleMap";
    const wxString id = Utf8(styleMap.attribute("id").value());
    if (id.empty())
    {
        PZ_LOG_ERROR(kSource, function)
        ("KML StyleMap missing id, at char #: %i", Offset(styleMap));
        return false;
    }
    for (pugi::xml_node pair = styleMap.child("Pair"); pair; pair = pair.next_sibling("Pair"))
    {
        bool normal = false;
        for (pugi::xml_node child = pair.first_child(); child; child = child.next_sibling())
        {
            // The key has to come before the styleUrl within its Pair, since the link is followed
            // only once "normal" has been seen.
            if (Named(child, "key"))
                normal = std::strcmp(ElementText(child).c_str(), "normal") == 0;
            else if (Named(child, "styleUrl") && normal)
            {
                const wxString target = ApplyKMLStyleUrl(Utf8(ElementText(child).c_str()));
                // Empty means the link does not start with '#' or names nothing after it. An id
                // that is not in styleList comes back non-empty and is not an error.
                if (target.empty())
                {
                    PZ_LOG_ERROR(kSource, function)
                    ("Invalid KML styleUrl, at char #: %i", Offset(pair));
                    return false;
                }
                wxString entryId = id; // a map of several normal pairs adds each
                KMLStyle& entry = styleList.Add(entryId);
                entry.styleUrl = target;
                entry.lineColour = lineColour;
                entry.labelColour = labelColour;
                entry.polyColour = polyColour;
                normal = false;
            }
        }
    }
    return true;
}

void MapList::ApplyPlacemarkStyleUrl(const char* text)
{
    // A short ASCII link (what writers write) is looked up where it stands:
    // a file may style each of many thousands of placemarks by its own id.
    wchar_t wide[64];
    std::size_t length = 0;
    for (const char* c = text; *c; ++c)
    {
        // The length is tested before the write, so 64 characters fit and a 65th sends the whole
        // text to ApplyKMLStyleUrl. That method's result is dropped: for a Placemark a link that
        // cannot be used is no error.
        if (static_cast<unsigned char>(*c) >= 0x80 || length == sizeof wide / sizeof wide[0])
        {
            ApplyKMLStyleUrl(Utf8(text));
            return;
        }
        wide[length++] = static_cast<wchar_t>(*c);
    }
    // as wxString::Trim: ASCII white space at both ends
    auto blank = [](wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); };
    std::size_t first = 0;
    while (first < length && blank(wide[first]))
        ++first;
    while (length > first && blank(wide[length - 1]))
        --length;
    // For " #red " first is 1 and length is 5 after trimming, which leaves 4 characters, and the
    // id passed on is the 3 after the '#'. A lone "#" or a link into another document leaves the
    // colours as they are.
    if (length - first < 2 || wide[first] != L'#')
        return;
    TakeKMLStyle(std::wstring_view(wide + first + 1, length - first - 1));
}

// Applies a link within the same document and returns its id without the '#', or an empty string
// for another kind of link. The id is returned whether or not a style was found, so the result
// does not tell if the colours changed.
wxString MapList::ApplyKMLStyleUrl(wxString text)
{
    text.Trim(true).Trim(false);
    if (text.empty() || text[0] != '#')
        return wxString();
    text.erase(0, 1); // the id
    TakeKMLStyle(std::wstring_view(text.wc_str(), text.length()));
    return text;
}

// Copies the colours of a known style into the current ones. An empty or unknown id leaves all
// three untouched.
void MapList::TakeKMLStyle(std::wstring_view id)
{
    if (const KMLStyle* style = id.empty() ? nullptr : styleList.FindStyle(id))
    {
        lineColour = style->lineColour;
        labelColour = style->labelColour;
        polyColour = style->polyColour;
    }
}
