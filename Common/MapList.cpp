#include "Common/MapList.h"

#include "Common/AsciiCase.h"
#include "Common/Colours.h"
#include "Common/DecimalNumber.h"
#include "Common/Log.h"
#include "Common/QuotedText.h"
#include "Common/TextFileLines.h"
#include "Common/World.h"
#include "Common/zwxFileCommon.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{
const char* const kSource = "Common/MapList";
const wxString kSeparators = " \t,";

bool ReadFileLines(const wxString& path, TextFileLines& lines)
{
    wxFile file;
    {
        wxLogNull quiet;
        file.Open(path, wxFile::read);
    }
    if (!file.IsOpened())
    {
        qzFileCommon::OpenFailedMessage(path);
        return false;
    }
    wxFileInputStream stream(file);
    if (!lines.Load(stream))
    {
        qzFileCommon::FileReadErrorMessage(path);
        return false;
    }
    return true;
}

// An optional altitude after the longitude (map-list) or northing (AMG): the
// next field, when it reads whole as a number. rest begins with the
// separator that followed the number before it.
bool TakeAltitude(wxString& rest, bool quotedNameStops, double& altitude)
{
    const wxUniChar separator = rest[0];
    qzFileCommon::TrimLeading(rest, kSeparators);
    if (rest.empty() || (quotedNameStops && rest[0] == '"'))
        return false;
    // A field without quotes is looked at where it stands: the rest may be
    // a name of many megabytes, and only a number is taken off it.
    std::size_t end = 0;
    bool quoted = false;
    for (; end < rest.length() && rest[end] != separator; ++end)
        if (rest[end] == '"')
            quoted = true;
    if (!quoted)
    {
        // what a decimal number may start from: white space, a sign, a
        // digit or '.'
        const wxUniChar first = rest[0];
        const int c = first.IsAscii() ? static_cast<int>(first.GetValue()) : 0;
        if (!(std::isdigit(c) || std::isspace(c) || (c != 0 && std::strchr("+-.", c))))
            return false;
        double number = 0;
        if (!DecimalNumber::Parse(rest.substr(0, end), number))
            return false;
        altitude = number;
        rest.erase(0, end < rest.length() ? end + 1 : end);
        return true;
    }
    const wxString field = qzFileCommon::PopToken(rest, separator, false, false, false);
    double value = 0;
    if (DecimalNumber::Parse(field, value))
    {
        altitude = value;
        return true;
    }
    rest = field + wxString(separator) + rest;
    return false;
}
} // namespace

// ---- The list ---------------------------------------------------------------------

void MapList::Clear()
{
    clear();
}

void MapList::AddPoint(const MapPoint& point)
{
    push_back(point);
}

void MapList::AddPointTaking(MapPoint& point)
{
    // wxString has no moving copy: the name's text changes hands by swap.
    wxString name;
    name.swap(point.name);
    push_back(point);
    back().name.swap(name);
}

void MapList::EndSegment()
{
    if (empty())
        return;
    const MapPoint& last = back();
    if (last.lat > -900 && last.type != MapPointBreak)
    {
        static const MapPoint pause = [] {
            MapPoint p;
            p.lat = -999;
            p.lon = -999;
            p.type = MapPointBreak;
            p.colour = ColourWhite;
            return p;
        }();
        push_back(pause);
    }
}

void MapList::AddCircle(double lat, double lon, double radiusKm, const wxColour& colour,
                        const wxString& name, double alt, int mode)
{
    EndSegment();
    if (!(radiusKm > 0))
        return;
    MapPoint record;
    record.type = MapPointCircle;
    record.colour = colour;
    record.altMode = mode;
    record.lat = radiusKm;
    record.lon = 0;
    AddPoint(record);

    record.lat = lat;
    record.lon = lon;
    record.alt = alt;
    record.name = name;
    AddPoint(record);

    if (lon > 180)
        lon -= 360;
    if (lon < -180)
        lon += 360;
    record.name.clear();
    for (int bearing = 0; bearing <= 360; ++bearing)
    {
        double backBearing = 0;
        CWorld::VincentyDirect(lat, lon, bearing, radiusKm, &record.lat, &record.lon,
                               &backBearing);
        if (bearing == 360)
            record.name = name;
        AddPoint(record);
    }
    EndSegment();
}

void MapList::ResetReader()
{
    starCentre.alt = -9999;
    starCentre.altMode = 0;
    breakEachPoint = false;
    starMode = false;
    newShape = true;
    pointType = MapPointMarked;
    altMode = 0;
    circleRadius = 0;
    lineColour = defaultColour;
    Clear();
}

bool MapList::ValidLatLon(double lat, double lon)
{
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 &&
           std::fabs(lon) <= 360;
}

bool MapList::HasNamedPlace() const
{
    for (const MapPoint& point : *this)
        if (point.lat >= -90 && point.type != MapPointBreak && !point.name.empty())
            return true;
    return false;
}

bool MapList::LoadFile(wxString path)
{
    if (!wxFileName::FileExists(path))
    {
        qzFileCommon::FileNotFoundMessage(path);
        return false;
    }
    lineColour = defaultColour;
    m_emptyWithoutError = false;

    // GPS units write upper-case names, and the "All Files" filter hands them
    // back as they are on disk.
    const wxString extension = AsciiCase::Lowered(qzFileCommon::GetExtension(path));
    bool result;
    if (extension == "amg")
        result = LoadAMGFile(path);
    else if (extension == "gpx")
        result = LoadGPX(path);
    else if (extension == "kml")
        result = LoadKML(path);
    else if (extension == "osm")
        result = LoadOSM(path);
    else if (extension == "json" || extension == "geojson")
        result = LoadGeoJSON(path);
    else
        result = LoadMapListText(path);

    // A load that ends with nothing to offer would otherwise leave the
    // user's command without a word.
    if (result ? !HasNamedPlace() : m_emptyWithoutError)
        PZ_LOG_WARNING(kSource, "MapList::LoadFile")("No places found in file:\n%s", path);
    return result;
}

// ---- Map-list and AMG text ----------------------------------------------------------

bool MapList::ReadTextLines(const wxString& path,
                            const std::function<bool(TextFileLines&)>& readLine)
{
    TextFileLines lines;
    if (!ReadFileLines(path, lines))
        return false;
    bool fatal = false;
    do
        fatal = readLine(lines);
    while (!fatal && !lines.AtEnd());
    EndSegment();
    if (empty() || fatal)
    {
        m_emptyWithoutError = !fatal;
        Clear();
        return false;
    }
    return true;
}

bool MapList::LoadMapListText(const wxString& path)
{
    ResetReader();
    return ReadTextLines(path, [this](TextFileLines& lines) {
        bool reachedEnd = false;
        return AddFromString(lines.Next(reachedEnd));
    });
}

bool MapList::LoadAMGFile(wxString path)
{
    ResetReader();
    datum = 2;
    return ReadTextLines(path, [this](TextFileLines& lines) {
        bool reachedEnd = false;
        return AddFromAMGString(lines.Next(reachedEnd), lines);
    });
}

void MapList::PlacePoint(MapPoint& point)
{
    if (starMode)
    {
        if (newShape)
        {
            starCentre = point;
            newShape = false;
            AddPoint(point);
        }
        else
        {
            AddPoint(starCentre);
            AddPoint(point);
        }
        EndSegment();
    }
    else if (pointType == MapPointCircle)
    {
        EndSegment();
        AddCircle(point.lat, point.lon, circleRadius, point.colour, point.name, point.alt,
                  altMode);
        EndSegment();
    }
    else
    {
        AddPointTaking(point);
        if (breakEachPoint)
            EndSegment();
    }
}

bool MapList::ApplyTextCommand(wxString& line)
{
    const wxUniChar first = line[0];
    if (first == '/' || first == ';')
        return true;
    switch (AsciiCase::Lower(first.GetValue()))
    {
    case 'a':
        altMode = 0;
        EndSegment();
        break;
    case 'h':
        altMode = 1;
        EndSegment();
        break;
    case 'c':
        qzFileCommon::TrimLeading(line, "\t ,Cc");
        lineColour = qzFileCommon::StringToColour(line);
        break;
    case 'l':
        breakEachPoint = true;
        pointType = MapPointMarked;
        starMode = false;
        EndSegment();
        newShape = true;
        break;
    case 'p':
        breakEachPoint = false;
        pointType = MapPointMarked;
        starMode = false;
        newShape = true;
        break;
    case 'w':
        breakEachPoint = false;
        pointType = MapPointLine;
        starMode = false;
        newShape = true;
        break;
    case 's':
        breakEachPoint = false;
        pointType = MapPointMarked;
        starMode = true;
        EndSegment();
        newShape = true;
        break;
    case 'r':
    {
        qzFileCommon::TrimLeading(line, "\t ,Rr");
        // A radius that is no decimal number (hexadecimal too) draws no
        // circles; their centres are still places.
        const DecimalNumber::Leading radius = DecimalNumber::ReadLeading(line);
        circleRadius = radius.form == DecimalNumber::Form::Number ? radius.value : 0;
        if (circleRadius > 0)
        {
            breakEachPoint = false;
            pointType = MapPointCircle;
        }
        starMode = false;
        newShape = true;
        EndSegment();
        break;
    }
    default:
        return false;
    }
    return true;
}

bool MapList::TakeBlankLine(wxString& line)
{
    qzFileCommon::TrimLeading(line, kSeparators);
    qzFileCommon::TrimTrailing(line, kSeparators);
    if (!line.empty())
        return false;
    EndSegment();
    newShape = true;
    return true;
}

bool MapList::AddFromString(wxString line)
{
    if (TakeBlankLine(line))
        return false;
    if (ApplyTextCommand(line))
        return false;

    auto outOfRange = [&line]() {
        PZ_LOG_ERROR(kSource, "MapList::AddFromString")
        ("Invalid file format.\n\nLatitude or Longitude value out of range.\n%s\nTerminating "
         "file load.\n",
         Quoted(line));
        return true;
    };

    MapPoint point;
    point.altMode = altMode;
    // A latitude or longitude that is no number is fatal: read as 0 it would
    // put a place at 0,0 named after the rest of the line. Both are read and
    // tested before the line is cut, so that the message shows its start.
    // A number in another form than decimal ("0x1e", "inf") is no number
    // either.
    const DecimalNumber::Leading lat = DecimalNumber::ReadLeading(line);
    if (lat.form != DecimalNumber::Form::Number)
        return outOfRange();
    std::size_t at = lat.used < line.length() ? lat.used + 1 : lat.used;
    while (at < line.length() && kSeparators.Find(line[at]) != wxNOT_FOUND)
        ++at;
    const DecimalNumber::Leading lon = DecimalNumber::ReadLeading(line, at);
    if (lon.form != DecimalNumber::Form::Number || !ValidLatLon(lat.value, lon.value))
        return outOfRange();
    point.lat = lat.value;
    point.lon = lon.value;
    // The rest stays in the line's own buffer and becomes the name: a name
    // may be megabytes long.
    line.erase(0, at + lon.used);

    if (!line.empty())
        TakeAltitude(line, true, point.alt);
    qzFileCommon::TrimLeading(line, kSeparators);
    qzFileCommon::TrimTrailing(line, kSeparators);
    if (!line.empty() && line[0] == '"')
        point.name = qzFileCommon::PopToken(line, ',', false, false, false);
    else
        point.name.swap(line);

    point.type = pointType;
    point.colour = lineColour;
    PlacePoint(point);
    return false;
}

bool MapList::AddFromAMGString(wxString line, TextFileLines& lines)
{
    const char* const function = "MapList::AddFromAMGString";
    if (TakeBlankLine(line))
        return false;
    if (line[0] == 'D' || line[0] == 'd')
    {
        const wxString shown = Quoted(line);
        qzFileCommon::TrimLeading(line, "\t ,Dd");
        switch (qzFileCommon::PopInt(line))
        {
        case 66:
            datum = 0;
            return false;
        case 84:
            datum = 1;
            return false;
        case 94:
            datum = 2;
            return false;
        default:
            PZ_LOG_ERROR(kSource, function)
            ("Invalid Datum Command.\n\n%s\nValid values 66, 84 or 94 only.\nTerminating file "
             "load.\n",
             shown);
            return true;
        }
    }
    if (ApplyTextCommand(line))
        return false;

    auto nextLine = [&lines]() {
        bool reachedEnd = false;
        wxString next = lines.AtEnd() ? wxString() : lines.Next(reachedEnd);
        qzFileCommon::TrimLeading(next, kSeparators);
        return next;
    };
    auto missing = [function]() {
        PZ_LOG_ERROR(kSource, function)
        ("Invalid file format.\n\nExpected AMG data missing.\nTerminating file load.\n");
        return true;
    };
    auto invalid = [function]() {
        PZ_LOG_ERROR(kSource, function)
        ("Invalid file format.\n\nAMG coordinates invalid.\nTerminating file load.\n");
        return true;
    };

    MapPoint point;
    bool continued = false;
    const int zone = qzFileCommon::PopInt(line);
    qzFileCommon::TrimLeading(line, kSeparators);
    if (line.empty())
    {
        continued = true;
        line = nextLine();
    }
    // Grid values that are no decimal numbers ("0x51900" too) are refused
    // by the range test below.
    const DecimalNumber::Leading eastingRead = DecimalNumber::ReadLeading(line);
    const std::size_t used = eastingRead.used;
    double easting = NAN;
    if (eastingRead.form == DecimalNumber::Form::Number)
    {
        easting = eastingRead.value;
        line.erase(0, used < line.length() ? used + 1 : used);
    }
    qzFileCommon::TrimLeading(line, kSeparators);
    if (line.empty())
    {
        if (continued)
            line = nextLine();
        if (!continued || line.empty())
            return missing();
    }
    const DecimalNumber::Leading northingRead = DecimalNumber::ReadLeading(line);
    const double northing =
        northingRead.form == DecimalNumber::Form::Number ? northingRead.value : NAN;
    line.erase(0, northingRead.used);

    if (!continued && !line.empty() && TakeAltitude(line, false, point.alt))
        point.altMode = altMode;
    qzFileCommon::TrimLeading(line, kSeparators);
    if (continued)
        line = nextLine();
    qzFileCommon::TrimTrailing(line, kSeparators);
    point.name.swap(line);

    // Outside these ranges the grid formulas still give numbers (zone 80 a
    // longitude of 297, northing 0 a latitude beyond the pole), so they are
    // refused here.
    if (!(zone >= 1 && zone <= 60 && easting >= 0 && easting <= 1000000 && northing >= 0 &&
          northing <= 10000000))
        return invalid();
    CWorld::AMGToLatLon(zone, easting, northing, &point.lat, &point.lon, datum);
    if (datum != 2)
        CWorld::ShiftToGDA94(point.lat, point.lon, &point.lat, &point.lon, datum);
    // Tested before the wrap: one turn brings any longitude within 360
    // degrees into -180..180, and the formulas give far larger ones for
    // some grid values inside the ranges above.
    if (!ValidLatLon(point.lat, point.lon))
        return invalid();
    if (point.lon > 180)
        point.lon -= 360;
    else if (point.lon < -180)
        point.lon += 360;
    point.type = pointType;
    point.colour = lineColour;
    PlacePoint(point);
    return false;
}
