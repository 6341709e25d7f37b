// Horizon profile reading and normalisation: gap points around blank lines,
// crossing points at azimuth 0 and 180, then wrap, round to 1e-4 degree, sort
// and merge so that the charts can walk the outline from left to right.
#include "Common/HorizonList.h"

#include "Common/DecimalNumber.h"
#include "Common/Log.h"
#include "Common/MathHelpers.h"
#include "Common/TextFileLines.h"
#include "Common/zwxFileCommon.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace
{

const wxString FieldSeparators = "\t ,";
const wxString LabelTrailing = " \t";
constexpr double GapOffset = 0.0001; // degrees beside a gap's neighbours
constexpr double NoAzimuth = -9999.0;

// The decimal number at the start of the text ('.' whatever the locale;
// leading white space skipped), then one more character skipped unless the
// text ends there. The text becomes what follows. Otherwise the text is
// unchanged and the form tells whether no number starts there or one in
// another form than decimal ("0x1e", "inf", "nan"), which is refused.
DecimalNumber::Form PopNumber(wxString& text, double& value)
{
    const DecimalNumber::Leading number = DecimalNumber::ReadLeading(text);
    if (number.form != DecimalNumber::Form::Number)
        return number.form;
    value = number.value;
    text.erase(0, number.used < text.length() ? number.used + 1 : number.used);
    return number.form;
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
    wxFile file;
    {
        wxLogNull quiet;
        file.Open(path, wxFile::read);
    }
    if (!file.IsOpened())
    {
        qzFileCommon::OpenFailedMessage(path);
        return;
    }
    TextFileLines lines;
    bool readError = false;
    {
        wxFileInputStream stream(file);
        readError = !lines.Load(stream);
    }

    int lineNumber = 0;
    double lastAzimuth = NoAzimuth; // of the last data point
    HorizonPoint last;              // the last data or gap point, without its label
    bool gapPending = false;
    bool headingAllowed = true;     // until the first data line
    bool ok = true;
    wxString line;
    // departure: the last line is read even when it has no line end.
    while (!lines.AtEnd())
    {
        bool reachedEnd = false;
        lines.NextInto(line, reachedEnd);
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
        if (line[0] == '/' || line[0] == ';' || line[0] == '#')
            continue;

        // The label is what is left of the line, kept in the line's own
        // buffer: a label may be megabytes long.
        wxString& rest = line;
        double azimuth = 0, elevation = 0;
        using DecimalNumber::Form;
        const Form azimuthForm = PopNumber(rest, azimuth);
        const bool azimuthRead = azimuthForm == Form::Number;
        if (!azimuthRead)
        {
            // the rest of a field that is no number, up to its separator
            std::size_t end = 0;
            while (end < rest.length() && FieldSeparators.Find(rest[end]) == wxNOT_FOUND)
                ++end;
            rest.erase(0, end < rest.length() ? end + 1 : end);
        }
        qzFileCommon::TrimLeading(rest, FieldSeparators);
        const bool hasElevation = !rest.empty();
        const Form elevationForm = hasElevation ? PopNumber(rest, elevation) : Form::None;
        const bool elevationRead = elevationForm == Form::Number;
        // A row of words, not of numbers in another form ("inf", "0x1e").
        const bool heading = headingAllowed && azimuthForm == Form::None && hasElevation &&
                             elevationForm == Form::None;
        headingAllowed = false;
        if (heading)
            continue; // a first row of column names, as a spreadsheet writes it
        // A field that is no decimal number is refused like a missing
        // elevation.
        if (!azimuthRead || !elevationRead || azimuth < lastAzimuth)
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

        last = MakePoint(azimuth, elevation);
        AddPoint(last);
        // wxString has no moving copy: the label changes hands by swap, and
        // the next line is read into a fresh buffer.
        points.back().label.swap(rest);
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
                kept->label.swap(next->label); // next is dropped
            }
            else if (kept->label.empty())
                kept->label.swap(next->label);
            next = points.erase(next);
        }
        kept = next;
    }

    count = static_cast<unsigned>(points.size());
    range360 = toRange360;
}
