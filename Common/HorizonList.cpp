// Horizon profile reading and normalisation: gap points around blank lines,
// crossing points at azimuth 0 and 180, then wrap, round to 1e-4 degree, sort
// and merge so that the charts can walk the outline from left to right.
#include "Common/HorizonList.h"

#include "Common/Log.h"
#include "Common/MathHelpers.h"
#include "Common/Platform.h"
#include "Common/zwxFileCommon.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const wxString FieldSeparators = "\t ,";
const wxString LabelTrailing = " \t";
constexpr double GapOffset = 0.0001; // degrees beside a gap's neighbours
constexpr double NoAzimuth = -9999.0;

// The file's lines, split at LF, CR LF or CR. A last line without a line end
// is kept.
std::vector<wxString> SplitLines(const wxString& text)
{
    std::vector<wxString> lines;
    wxString current;
    bool pending = false;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar ch = *it;
        if (ch == '\n' || ch == '\r')
        {
            lines.push_back(current);
            current.clear();
            pending = false;
            if (ch == '\r')
            {
                wxString::const_iterator next = it;
                ++next;
                if (next != text.end() && *next == '\n')
                    it = next;
            }
        }
        else
        {
            current += ch;
            pending = true;
        }
    }
    if (pending)
        lines.push_back(current);
    return lines;
}

// The number at the start of the text ('.' whatever the locale; leading white
// space skipped; 0 when there is none), then one more character skipped
// unless the text ends there. The text becomes what follows.
double PopNumber(wxString& text)
{
    const std::string utf8(text.utf8_str());
    std::size_t used = 0;
    const double value = Platform::StrToDoubleC(utf8.c_str(), &used);
    // What the number used is ASCII, so bytes and characters agree.
    std::size_t skip = used;
    if (skip < text.length())
        ++skip;
    text.erase(0, skip);
    return value;
}

// Whole turns of 360 degrees into lo..lo + 360; both limits stay as they are.
double WrapAzimuth(double azimuth, double lo)
{
    const double hi = lo + 360.0;
    // Far-off values are first reduced, so that the turns below are few.
    if (!(azimuth >= -720.0 && azimuth <= 720.0))
        azimuth = std::fmod(azimuth, 360.0);
    while (azimuth < lo)
        azimuth += 360.0;
    while (azimuth > hi)
        azimuth -= 360.0;
    return azimuth;
}

double RoundAzimuth(double azimuth)
{
    const double p = IntPower(10.0, 4);
    const double scaled = azimuth * p;
    double n = std::floor(scaled);
    if (scaled - n >= 0.5)
        n += 1.0;
    return n / p + 0.0; // + 0.0: no negative zero
}

// The elevation where the straight line from (m, p) to (a, e) meets azimuth
// at, for m < at < a: always between p and e, also for elevations near the
// double range, whose difference overflows. (a - m stays finite: azimuths
// only rise from NoAzimuth.)
double CrossingElevation(double m, double p, double a, double e, double at)
{
    const double share = (at - m) / (a - m); // 0..1
    const double rise = e - p;
    if (std::isfinite(rise))
        return p + rise * share;
    return p * (1.0 - share) + e * share;
}

HorizonPoint MakePoint(double azimuth, double elevation, const wxString& label = wxString())
{
    HorizonPoint p;
    p.azimuth = azimuth;
    p.elevation = elevation;
    p.label = label;
    return p;
}

} // namespace

HorizonList::~HorizonList()
{
    Clear();
}

void HorizonList::Clear()
{
    points.clear();
    count = 0;
    m_listedSpan = std::numeric_limits<double>::quiet_NaN();
}

double HorizonList::OpenGap() const
{
    // Listed azimuths only increase; anything else leaves the gap unknown.
    if (!(m_listedSpan >= 0))
        return std::numeric_limits<double>::quiet_NaN();
    return std::max(0.0, 360.0 - m_listedSpan);
}

void HorizonList::AddPoint(const HorizonPoint& point)
{
    points.push_back(point);
    ++count;
}

bool HorizonList::CompareAzimuth(const HorizonPoint& a, const HorizonPoint& b)
{
    // A NaN (only AddPoint can bring one) sorts last, so the order stays strict.
    if (std::isnan(b.azimuth))
        return !std::isnan(a.azimuth);
    return a.azimuth < b.azimuth;
}

void HorizonList::LoadFile(const wxString& path)
{
    Clear();
    if (!wxFileName::FileExists(path))
    {
        qzFileCommon::FileNotFoundMessage(path);
        return;
    }
    std::FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
    {
        qzFileCommon::OpenFailedMessage(path);
        return;
    }
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);

    // departure: the last line is read even when it has no line end.
    const std::vector<wxString> lines =
        SplitLines(Platform::DecodeText(bytes.data(), bytes.size()));

    int lineNumber = 0;
    double lastAzimuth = NoAzimuth; // of the last data point
    HorizonPoint last;              // the last data or gap point
    bool gapPending = false;
    bool ok = true;
    for (wxString line : lines)
    {
        ++lineNumber;
        qzFileCommon::TrimLeading(line, FieldSeparators);
        qzFileCommon::TrimTrailing(line, FieldSeparators);

        if (line.empty())
        {
            if (!gapPending && count > 0)
            {
                last = MakePoint(last.azimuth + GapOffset, 0.0);
                AddPoint(last);
            }
            gapPending = true;
            continue;
        }
        if (line[0] == '/' || line[0] == ';')
            continue;

        wxString rest = line;
        const double azimuth = PopNumber(rest);
        qzFileCommon::TrimLeading(rest, FieldSeparators);
        const bool hasElevation = !rest.empty();
        const double elevation = hasElevation ? PopNumber(rest) : 0.0;
        // The words for infinity and not-a-number read as numbers: refused
        // here like a missing elevation.
        if (!hasElevation || azimuth < lastAzimuth || !std::isfinite(azimuth)
            || !std::isfinite(elevation))
        {
            PZ_LOG_ERROR("Common/HorizonList", "HorizonList::LoadFile")(
                _("Horizon File format error: Line %i"), lineNumber);
            ok = false;
            break;
        }

        if (gapPending && count > 0)
        {
            last = MakePoint(azimuth - GapOffset, 0.0);
            AddPoint(last);
        }
        gapPending = false;

        qzFileCommon::TrimLeading(rest, FieldSeparators);
        qzFileCommon::TrimTrailing(rest, LabelTrailing);

        if (count > 0)
        {
            const double m = last.azimuth;
            const double p = last.elevation;
            if (m < 0.0 && azimuth > 0.0)
                AddPoint(MakePoint(0.0, CrossingElevation(m, p, azimuth, elevation, 0.0)));
            else if (m < 180.0 && azimuth > 180.0)
                AddPoint(MakePoint(180.0, CrossingElevation(m, p, azimuth, elevation, 180.0)));
        }

        last = MakePoint(azimuth, elevation, rest);
        AddPoint(last);
        lastAzimuth = azimuth;
    }

    if (gapPending && count > 0)
    {
        points.pop_back();
        --count;
    }

    Normalise(true);

    if (!ok || readError)
        qzFileCommon::FileReadErrorMessage(path);
}

void HorizonList::Normalise(bool toRange360)
{
    if (points.empty())
        return;

    if (std::isnan(m_listedSpan))
        m_listedSpan = points.back().azimuth - points.front().azimuth;

    const double lo = toRange360 ? 0.0 : -180.0;
    const double hi = lo + 360.0;
    bool endPointAdded = false;
    // Points appended in this walk are visited too.
    for (auto it = points.begin(); it != points.end(); ++it)
    {
        const double azimuth = WrapAzimuth(it->azimuth, lo);
        if (!endPointAdded && (azimuth == hi || azimuth == lo))
        {
            HorizonPoint copy = *it;
            copy.azimuth = azimuth == hi ? lo : hi;
            points.push_back(copy);
            endPointAdded = true;
        }
        it->azimuth = RoundAzimuth(azimuth);
    }

    points.sort(CompareAzimuth); // stable: equal azimuths keep their order

    for (auto kept = points.begin(); kept != points.end();)
    {
        auto next = std::next(kept);
        while (next != points.end() && next->azimuth == kept->azimuth)
        {
            if (next->elevation > kept->elevation)
            {
                kept->elevation = next->elevation;
                kept->label = next->label;
            }
            else if (kept->label.empty())
                kept->label = next->label;
            next = points.erase(next);
        }
        kept = next;
    }

    count = static_cast<unsigned>(points.size());
    range360 = toRange360;
}
