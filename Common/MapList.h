// Place files: a user's named places, tracks and outlines read into one flat
// list of points in file order, shapes separated by pen-up breaks. Readers:
// map-list text and AMG text (MapList.cpp), GPX and OSM (MapListGPX.cpp),
// KML (MapListKML.cpp, styles in KMLStyleList), GeoJSON (MapListGeoJSON.cpp).
// Latitudes and longitudes are degrees (north and east positive) on GDA94 /
// WGS84, altitudes metres, circle radii km. Every number in a file is read
// with '.' as the decimal point whatever the locale.
#pragma once

#include "Common/Colours.h"
#include "Common/KMLStyleList.h"

#include <nlohmann/json_fwd.hpp>

#include <wx/colour.h>
#include <wx/string.h>

#include <functional>
#include <list>
#include <string_view>

class TextFileLines;
namespace pugi
{
class xml_node;
}

// The values of MapPoint::type.
enum MapPointType
{
    MapPointLine = 0,   // a vertex of a connected line
    MapPointMarked = 1, // a single place, or a point of a path of places
    MapPointBreak = 2,  // pen-up break: ends the current line, no place
    MapPointCircle = 3  // every record of a circle (header, centre, rim)
};

struct MapPoint
{
    double lat = 0;     // degrees, north positive; a break has -999
    double lon = 0;     // degrees, east positive
    double alt = -9999; // metres; -9999 = none
    int type = MapPointLine;
    wxString name;
    wxColour colour = ColourBlack; // a copy shares the palette entry
    int altMode = 0; // 0 absolute, 1 relative to ground
};

// The file dialog's filter for place files and its default extension.
inline const wxString MapListInputWildcard =
    "All Recognised Files|*.maplist.txt;*.maplist;*.txt;*.csv;*.gpx;*.kml;*.osm;*.json;*.geojson;*.amg|"
    "MapList Files (*.maplist)|*.maplist.txt;*.maplist|Text Files (*.txt)|*.txt|"
    "Comma Separated (*.csv)|*.csv|GPS eXchange Format (*.gpx)|*.gpx|"
    "Keyhole Markup Format (*.kml)|*.kml|OpenStreetMap XML (*.osm)|*.osm|"
    "GeoJSON Format (*.json)|*.json;*.geojson|AMG List Format (*.amg)|*.amg|All Files (*.*)|*.*";
inline const wxString MapListExtension = "maplist";

// The GeoJSON type names; the index is the type code of the GeoJSON reader
// (0..6 geometries, 7 Feature, 8 FeatureCollection).
extern const wxString GeoJSONTypeNames[9];

class MapList : public std::list<MapPoint>
{
public:
    wxColour defaultColour{255, 255, 255}; // the colour every load starts from
    bool newShape = false;       // the next point starts a shape (a star's centre)
    bool breakEachPoint = false; // a break follows every point (map-list L)
    int pointType = MapPointLine;
    bool starMode = false;       // map-list S
    wxColour lineColour{255, 255, 255};
    wxColour labelColour{128, 128, 128};
    wxColour polyColour{128, 128, 128};
    double circleRadius = 0; // km; circles around the next points, 0 = none
    MapPoint starCentre;
    int datum = 0; // AMG grid datum: 0 AGD66, 1 AGD84, 2 GDA94
    int altMode = 0;
    bool clampToGround = false; // KML: the coordinates' own altitudes are dropped
    wxString placemarkName;     // KML
    KMLStyleList styleList;     // KML
    double kmlAltitude = -9999; // KML: ExtendedData ELEVATION, -9999 = none

    MapList() = default;
    virtual ~MapList() = default;

    // Reads the file with the reader its extension names, compared without
    // regard to letter case: amg, gpx, kml, osm, json/geojson; anything else
    // is map-list text. False after any failure (already logged). A load
    // that leaves no named place logs a warning; the result is the reader's.
    bool LoadFile(wxString path);

    void Clear();
    void AddPoint(const MapPoint& point);
    // As AddPoint, the point's name taken over without a copy (left empty).
    void AddPointTaking(MapPoint& point);
    // Appends a break unless the list is empty or already ends in one.
    void EndSegment();
    // Break, header (lat = radius km), named centre, 361 rim points (bearings
    // 0..360, the last named), break. A radius not above 0 adds only a break.
    void AddCircle(double lat, double lon, double radiusKm, const wxColour& colour,
                   const wxString& name, double alt, int altMode);

    // ---- Map-list and AMG text (MapList.cpp) --------------------------------
    // One line; true when it is fatal (logged) and the load must end.
    bool AddFromString(wxString line);
    bool LoadAMGFile(wxString path);
    // lines: the rest of the file, for a record continued on later lines.
    bool AddFromAMGString(wxString line, TextFileLines& lines);

    // ---- GPX and OSM (MapListGPX.cpp) ---------------------------------------
    bool LoadGPX(wxString path);
    bool AddGPXWaypoint(const pugi::xml_node& point, int type);
    bool LoadOSM(wxString path);

    // ---- KML (MapListKML.cpp) -----------------------------------------------
    bool LoadKML(wxString path);
    bool LoadKMLFeature(const pugi::xml_node& feature);
    bool LoadKMLPlacemark(const pugi::xml_node& placemark);
    void SetKMLAltitudeMode(const wxString& text);
    bool LoadKMLGeometry(const pugi::xml_node& geometry, bool keepAltitudeMode);
    bool LoadKMLPolygon(const pugi::xml_node& polygon);
    // kind: 1 point, 2 line, 3 ring
    bool LoadKMLCoordinates(const pugi::xml_node& coordinates, int kind);
    // Sets kmlAltitude; false (logged) for an ELEVATION value that is a
    // number in another form than decimal ("0x3A", "inf").
    bool LoadKMLExtendedData(const pugi::xml_node& extendedData);
    bool LoadKMLTrack(const pugi::xml_node& track, bool joined);
    static wxString CleanKMLText(wxString text);
    // KML styles
    // named: whether the style had an id, and so was kept for styleUrls.
    bool LoadKMLStyle(const pugi::xml_node& style, bool& named);
    bool LoadKMLStyleMap(const pugi::xml_node& styleMap);
    bool DecodeKMLColorElement(const pugi::xml_node& element, wxColour& colour);
    // Takes the colours of the style a "#id" link names; gives the id.
    wxString ApplyKMLStyleUrl(wxString text);
    // The same for a placemark's link as the XML holds it.
    void ApplyPlacemarkStyleUrl(const char* text);
    // The colours of the style of this id, when there is one.
    void TakeKMLStyle(std::wstring_view id);

    // ---- GeoJSON (MapListGeoJSON.cpp) ---------------------------------------
    bool LoadGeoJSON(wxString path);
    bool LoadJSONFeature(const nlohmann::ordered_json& feature);
    bool LoadJSONGeometry(const nlohmann::ordered_json& geometry, wxColour colour, wxString name);
    // type: -1 one position of a line, 0..5 the geometry codes
    bool LoadJSONCoordinates(const nlohmann::ordered_json& coordinates, int type,
                             const wxColour& colour, wxString name);
    static int GeoJSONTypeIndex(const wxString& type);
    static wxColour GetGeoJSONColour(const nlohmann::ordered_json& object);
    static wxString GetGeoJSONName(const nlohmann::ordered_json& object);

private:
    // The state every reader starts from; empties the list.
    void ResetReader();
    // Places a text-format point by the current mode (star, circle, path);
    // the point's name may be taken over.
    void PlacePoint(MapPoint& point);
    // The members of a MultiGeometry, nested MultiGeometries included.
    bool LoadKMLMultiGeometry(const pugi::xml_node& multiGeometry);
    // The map-list text branch of LoadFile.
    bool LoadMapListText(const wxString& path);
    // The lines of a map-list or AMG file, each taken by readLine (which
    // may take more lines) until one is fatal or none is left; then the
    // text readers' ending: false, and the list emptied, after a fatal line
    // or when nothing was placed.
    bool ReadTextLines(const wxString& path, const std::function<bool(TextFileLines&)>& readLine);
    // Trims the separators off both ends of a map-list or AMG line; a line
    // left empty ends the shape (true: nothing more to read in it).
    bool TakeBlankLine(wxString& line);
    // The commands shared by map-list and AMG text; false for a data line.
    bool ApplyTextCommand(wxString& line);
    bool HasNamedPlace() const;
    // Finite, |lat| <= 90 and |lon| <= 360.
    static bool ValidLatLon(double lat, double lon);
    // Set by the text readers when a file gave no record and no error.
    bool m_emptyWithoutError = false;
    // Nesting of KML containers (Document, Folder, MultiGeometry) and
    // Polygons being read.
    int m_kmlDepth = 0;
    // Nesting of GeoJSON GeometryCollections being read.
    int m_jsonDepth = 0;
};
