// The layers both charts draw inside their plot area: the pass track with its
// time labels, the horizon profile with its labels, and the hatching of the
// sky outside the antenna's azimuth/elevation or X/Y limits. World points are
// (azimuth, elevation) in degrees on either chart.
#include "Pelorin/MainFrame.h"

#include "Common/Colours.h"
#include "Common/Log.h"
#include "Common/MathHelpers.h"
#include "Pelorin/ChartLayout.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace
{

// No outline run goes round the sky more than twice.
const int kMaxRunSteps = 1000;

// Takes off a single turn, so it expects 0 to 360: 270 becomes -90, while 180 stays 180.
double Signed(double azimuth)
{
    return azimuth > 180 ? azimuth - 360 : azimuth;
}

wxPoint Pixel(const PlotPanel& p, double azimuth, double elevation)
{
    wxPoint pixel;
    p.WorldToPixel(azimuth, elevation, pixel.x, pixel.y);
    return pixel;
}

// (z, 0) for z = from, from - 1, ... while z >= to (down), or from, from + 1,
// ... while z <= to (up).
void AddHorizonRun(std::vector<PlotPoint>& outline, double from, double to, bool down)
{
    double z = from;
    // A start already past the end adds nothing. From 10 down to 7.5 adds 10, 9 and 8; the
    // polygon's closing side covers the rest.
    for (int i = 0; i < kMaxRunSteps && (down ? z >= to : z <= to); ++i)
    {
        outline.push_back({z, 0});
        z += down ? -1 : 1;
    }
}

wxBrush HatchBrush(const wxColour& colour)
{
    return wxBrush(colour, wxBRUSHSTYLE_CROSSDIAG_HATCH);
}

} // namespace

// ---- Track and time labels ------------------------------------------------------

void MainFrame::DrawTrack()
{
    PlotPanel& p = *m_PlotPanel;
    if (m_Track.points.empty())
        return;

    p.SetColour(m_Colours[7]);
    const int width = p.SetLineWidth(m_TrackLineWidth);
    bool first = true;
    AzElPoint previous{0, -90};
    // Each run above the horizon goes to the toolkit as one stroke.
    std::vector<wxRealPoint> run;
    for (const AzElPoint& point : m_Track.points)
    {
        const double azimuth = ChartLayout::FoldAzimuth(point.azimuth, m_AzLeft);
        // The line breaks below the horizon and at jumps of 90 degrees or more: folded azimuths of
        // 359 and 1 differ by 358, and joining them would cross the whole chart.
        if (!first && point.elevation > 0 && previous.elevation > 0 &&
            std::fabs(azimuth - previous.azimuth) < 90)
        {
            run.emplace_back(azimuth, point.elevation);
        }
        else
        {
            // The run holds only the points after its start, which the last MoveTo set, so it must
            // be drawn before MoveTo sets the next start.
            p.LinesTo(run);
            run.clear();
            p.MoveTo(azimuth, point.elevation);
        }
        first = false;
        previous = {azimuth, point.elevation};
    }
    p.LinesTo(run);
    p.SetLineWidth(width);

    if (m_Labels.m_List.empty() || !m_ShowTimeLabels)
        return;
    // Fonts 10 and 11 are the full-sky copies of fonts 1 and 0, scaled with 0.83 of their height
    // factors in TakeFonts.
    p.SetFont(m_ZenithView ? m_Fonts[10] : m_Fonts[1]);
    p.SetColour(m_Colours[2]);
    for (const AzElLabel& label : m_Labels.m_List)
    {
        const double azimuth = ChartLayout::FoldAzimuth(label.m_Az, m_AzLeft);
        if (!(label.m_El > 0 && azimuth > m_AzLeft && azimuth < m_AzRight))
            continue;
        p.alignV = 1;
        if (m_ZenithView)
        {
            p.alignH = 0;
            p.textAngle = 0;
        }
        else
        {
            // High up, the text hangs below the point instead of running off the top.
            p.alignH = label.m_El > 70 ? 2 : 0;
            p.textAngle = 900;
        }
        p.DrawMarker(azimuth, label.m_El);
        p.DrawText(" " + label.m_Time + " ");
    }
    p.textAngle = 0;
}

// ---- Horizon profile -----------------------------------------------------------------

void MainFrame::DrawHorizon()
{
    PlotPanel& p = *m_PlotPanel;
    const wxColour previousColour = p.SetColour(m_Colours[3]);
    if (m_Horizon.points.empty())
    {
        p.SetColour(previousColour);
        return;
    }
    // The full-sky outline takes up to one vertex per degree between points.
    const std::size_t count = m_Horizon.points.size();
    // Dividing the limit instead of multiplying the count keeps the test itself from overflowing.
    if (count > std::vector<wxPoint>().max_size() / 722)
    {
        PZ_LOG_ERROR("Pelorin/MainFrame", "MainFrame::DrawHorizon")(
            _("Insufficient memory for %i horizon points."), static_cast<int>(count));
        p.SetColour(previousColour);
        return;
    }

    // Changes the stored profile, not a copy, and must come before the azimuths are read, because
    // the run and the unwrapping below work from the range that suits the view.
    if (m_ZenithView && !m_Horizon.range360)
        m_Horizon.Normalise(true);
    else if (!m_ZenithView && m_Horizon.range360)
        m_Horizon.Normalise(false);

    // The profile round the horizon from its first point, azimuths made to
    // increase; a closed profile comes back to its first point one turn on.
    std::vector<double> sorted;
    sorted.reserve(m_Horizon.points.size());
    for (const HorizonPoint& q : m_Horizon.points)
        sorted.push_back(q.azimuth);
    const ChartLayout::ProfileRun run = ChartLayout::ProfileRunAround(sorted, m_Horizon.OpenGap());
    std::vector<PlotPoint> profile;
    try
    {
        profile.reserve(m_Horizon.points.size() + 1);
        std::vector<PlotPoint> all;
        all.reserve(m_Horizon.points.size());
        for (const HorizonPoint& q : m_Horizon.points)
            all.push_back({q.azimuth, q.elevation});
        // The range normalisation may have merged or added a point.
        const std::size_t n = all.size();
        for (std::size_t i = 0; i < n; ++i)
        {
            PlotPoint q = all[(run.first + i) % n];
            // Whole turns are added until the azimuth no longer falls: 350, 10, 30 becomes 350,
            // 370, 390. Both drawing methods rely on this order; equal azimuths stay as a vertical
            // step.
            if (!profile.empty())
                while (q.x < profile.back().x)
                    q.x += 360;
            profile.push_back(q);
        }
        if (run.closed)
            profile.push_back({profile.front().x + 360, profile.front().y});
    }
    catch (const std::bad_alloc&)
    {
        PZ_LOG_ERROR("Pelorin/MainFrame", "MainFrame::DrawHorizon")(
            _("Insufficient memory for %i horizon points."), static_cast<int>(count));
        p.SetColour(previousColour);
        return;
    }

    p.SetFillColour(m_Colours[0]);
    if (m_ZenithView)
        DrawSkyHorizonShape(profile, run.closed);
    else
        DrawChartHorizonShape(profile, run.closed);
    p.SetColour(previousColour);
}

// Builds one polygon out along the profile and back along the rim at elevation 0. The profile
// needs at least one point, with azimuths that never fall.
void MainFrame::DrawSkyHorizonShape(const std::vector<PlotPoint>& profile, bool closed)
{
    PlotPanel& p = *m_PlotPanel;
    // The edge follows the profile with a vertex every degree between its
    // points, so that it curves as the rings do.
    std::vector<wxPoint> edge;
    edge.reserve(profile.size() + 740);
    edge.push_back(Pixel(p, profile.front().x, profile.front().y));
    for (std::size_t i = 1; i < profile.size(); ++i)
    {
        const PlotPoint& a = profile[i - 1];
        const PlotPoint& b = profile[i];
        int steps = 0;
        // Elevations between are interpolated: from (10, 5) to (13, 11) the vertices at 11 and 12
        // get 7 and 9. Points a degree or less apart add none, so the division never meets a zero
        // width.
        for (double z = a.x + 1; z < b.x && steps < 720; z += 1, ++steps)
            edge.push_back(Pixel(p, z, a.y + (z - a.x) * (b.y - a.y) / (b.x - a.x)));
        edge.push_back(Pixel(p, b.x, b.y));
    }
    const double from = profile.front().x;
    const double to = profile.back().x;
    std::vector<wxPoint> shape;
    shape.reserve(edge.size() + 370);
    if (!closed)
        shape.push_back(Pixel(p, from, 0));
    shape.insert(shape.end(), edge.begin(), edge.end());
    // Back along the rim to where the shape began.
    shape.push_back(Pixel(p, to, 0));
    int steps = 0;
    for (double z = to - 1; z > from && steps < 720; z -= 1, ++steps)
        shape.push_back(Pixel(p, z, 0));
    if (closed)
    {
        // A ring between the profile and the rim: filled without an outline
        // (which would show the seam), the profile then drawn on its own.
        shape.push_back(Pixel(p, from, 0));
        p.dc->SetPen(*wxTRANSPARENT_PEN);
        p.dc->DrawPolygon(static_cast<int>(shape.size()), shape.data(), 0, 0, wxODDEVEN_RULE);
        p.dc->SetPen(p.pen);
        p.dc->DrawLines(static_cast<int>(edge.size()), edge.data());
        return;
    }
    p.dc->DrawPolygon(static_cast<int>(shape.size()), shape.data(), 0, 0, wxODDEVEN_RULE);
}

// Fills between the profile and the horizon line, where straight sides between points are enough,
// and repeats the shape at whole turns. An open profile is used as it stands.
void MainFrame::DrawChartHorizonShape(const std::vector<PlotPoint>& profile, bool closed)
{
    PlotPanel& p = *m_PlotPanel;
    const double left = m_AzLeft;
    std::vector<PlotPoint> run = profile;
    if (closed)
    {
        // A closed profile is cut at the window's left end, so that its
        // shape's sides fall on the chart's edges.
        const double front = profile.front().x;
        // Puts the cut within the turn the profile covers: with the first point at 20 and the
        // window starting at -180, -200 reduces to 160 and the cut falls at 180.
        const double cut = front + ChartLayout::ReduceAzimuth(left - front);
        std::vector<PlotPoint> turn;
        turn.reserve(profile.size() + 2);
        double cutElevation = profile.front().y;
        for (std::size_t i = 1; i < profile.size(); ++i)
            if (profile[i - 1].x <= cut && cut <= profile[i].x)
            {
                // Between (170, 4) and (190, 8) a cut at 180 gets 6. Two points at one azimuth
                // leave no width to divide by, so the later one's elevation is taken.
                const double span = profile[i].x - profile[i - 1].x;
                cutElevation = span > 0 ? profile[i - 1].y + (cut - profile[i - 1].x) *
                                                                  (profile[i].y - profile[i - 1].y) /
                                                                  span
                                        : profile[i].y;
                break;
            }
        turn.push_back({cut, cutElevation});
        for (const PlotPoint& q : profile)
            if (q.x > cut)
                turn.push_back(q);
        // Points before the cut follow a turn later: 20, 100, 250, 380 cut at 180 becomes 180,
        // 250, 380, 460, 540. The first point is left out because the closing point at 380 already
        // stands for it.
        for (const PlotPoint& q : profile)
            if (q.x < cut && q.x > front)
                turn.push_back({q.x + 360, q.y});
        turn.push_back({cut + 360, cutElevation});
        run = turn;
    }
    // The shape once in every turn that the chart's window shows.
    const double from = run.front().x;
    const double to = run.back().x;
    std::vector<wxPoint> shape;
    shape.reserve(run.size() + 2);
    for (int k = -3; k <= 3; ++k)
    {
        const double shift = 360.0 * k;
        // A turn that only touches a window edge passes too: 180 to 540 in a window of -180 to 180
        // is drawn for k = -1, which fills it, and for -2 and 0.
        if (!(to + shift >= left && from + shift <= m_AzRight))
            continue;
        shape.clear();
        shape.push_back(Pixel(p, from + shift, 0));
        for (const PlotPoint& q : run)
            shape.push_back(Pixel(p, q.x + shift, q.y));
        shape.push_back(Pixel(p, to + shift, 0));
        p.dc->DrawPolygon(static_cast<int>(shape.size()), shape.data(), 0, 0, wxODDEVEN_RULE);
    }
}

// Writes a label where a stretch of points sharing it starts, and again at its last point once
// another label or none follows: A, A, A, B puts A at the first and third point and B at the
// fourth.
void MainFrame::DrawHorizonLabels()
{
    PlotPanel& p = *m_PlotPanel;
    p.SetFont(m_ZenithView ? m_Fonts[11] : m_Fonts[0]);
    const wxColour previousColour = p.SetColour(m_Colours[1]);
    p.alignH = 0;
    p.alignV = 1;
    p.SetTextBackground(ColourWhite);

    auto label = [&](double azimuth, double elevation, const wxString& text) {
        if (m_ZenithView)
        {
            // The text turns with the azimuth, in tenths of a degree: 900 at azimuth 0 and 1800 at
            // azimuth 90.
            p.textAngle = 900 + static_cast<int>(azimuth * 10);
        }
        else
        {
            azimuth = ChartLayout::FoldAzimuth(azimuth, m_AzLeft);
            if (!(azimuth > m_AzLeft && azimuth < m_AzRight))
                return;
            p.textAngle = 900;
        }
        p.MoveTo(azimuth, elevation);
        p.DrawText(" " + text);
    };

    wxString previousLabel;
    double previousAz = 0;
    double previousEl = 0;
    for (const HorizonPoint& point : m_Horizon.points)
    {
        if (point.label != previousLabel)
        {
            if (!previousLabel.empty())
                label(previousAz, previousEl, previousLabel);
            if (!point.label.empty())
                label(point.azimuth, point.elevation, point.label);
        }
        previousLabel = point.label;
        previousAz = point.azimuth;
        previousEl = point.elevation;
    }

    p.SetColour(previousColour);
    p.SetTextBackground(wxNullColour);
    p.textAngle = 0;
}

// ---- Antenna limits ----------------------------------------------------------------------

namespace
{

// Takes the corners in either order: pixel columns 300 and 120 give a left side of 120 and a width
// of 180. Pen and brush are set on the device context alone, then the panel's own are put back.
void HatchLimitRect(PlotPanel& p, double az1, double az2, double el1, double el2,
                    const wxColour& colour)
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    p.WorldToPixel(az1, el1, x1, y1);
    p.WorldToPixel(az2, el2, x2, y2);
    p.dc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    p.dc->SetBrush(HatchBrush(colour));
    p.dc->DrawRectangle(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    p.dc->SetPen(p.pen);
    p.dc->SetBrush(p.brush);
}

// Draws a disc round the zenith whose radius is half the distance between azimuths 90 and 270, odd
// distances rounded up: 101 pixels give 51.
void HatchLimitCap(PlotPanel& p, double elevation, const wxColour& colour)
{
    const wxBrush previous = p.SetBrush(HatchBrush(colour));
    const wxPoint east = Pixel(p, 90, elevation);
    const wxPoint west = Pixel(p, 270, elevation);
    const int radius = (east.x - west.x + 1) / 2;
    p.dc->DrawCircle(Pixel(p, 0, elevation).x, west.y, radius);
    p.MoveTo(p.xMin, p.yMin);
    p.SetBrush(previous);
}

// Covers the band from azFrom on to azTo in rising azimuth, so swapping the two hatches the other
// part of the sky.
void HatchLimitSector(PlotPanel& p, double azFrom, double azTo, double lowEl, double highEl,
                      const wxColour& colour)
{
    const wxBrush previous = p.SetBrush(HatchBrush(colour));
    // departure: limits of any size are reduced to one turn first, so the
    // outline never needs more than two turns of vertices.
    const double a = ChartLayout::ReduceAzimuth(azFrom);
    double b = ChartLayout::ReduceAzimuth(azTo);
    // 300 to 60 becomes 300 to 420. Equal limits give a full ring, so a caller that takes them as
    // no limit must test first.
    if (a >= b)
        b += 360;
    std::vector<wxPoint> outline;
    outline.reserve(730);
    outline.push_back(Pixel(p, a, highEl));
    outline.push_back(Pixel(p, a, lowEl));
    for (double z = a + 1; z < b; z += 1)
        outline.push_back(Pixel(p, z, lowEl));
    outline.push_back(Pixel(p, b, lowEl));
    outline.push_back(Pixel(p, b, highEl));
    if (highEl < 90)
        for (double z = b - 1; z > a; z -= 1)
            outline.push_back(Pixel(p, z, highEl));
    p.dc->DrawPolygon(static_cast<int>(outline.size()), outline.data(), 0, 0, wxODDEVEN_RULE);
    p.SetBrush(previous);
}

// Works through the four limits in turn. A curve other than at 0 is sampled by the degree, turned
// into azimuth and elevation, then closed along the horizon or round the chart's corners. Limits
// at or beyond -90 and 90 are skipped.
void DrawXYLimits(PlotPanel& p, const LimitsHatching& h)
{
    if (!h.xy)
        return;
    const wxBrush previous = p.SetBrush(HatchBrush(h.hatch));
    const bool sky = h.sky;
    std::vector<PlotPoint> outline;
    outline.reserve(600);

    // With wrap, western azimuths go below zero, so that a curve running across north does not
    // jump from 359 to 0.
    auto look = [&](double x, double y, bool wrap) {
        double az = 0;
        double el = 0;
        XYToAzEl(x, y, az, el, h.xOverY);
        return PlotPoint{wrap ? Signed(az) : az, el};
    };
    auto elevationAt = [&](double x, double y) { return look(x, y, false).y; };
    // The outlines of the horizon chart cover -180..180; a chart window
    // reaching beyond that gets them again one turn over.
    auto fill = [&](const std::vector<PlotPoint>& points) {
        if (points.empty())
            return;
        if (sky)
        {
            p.DrawPolygon(points.data(), static_cast<int>(points.size()));
            return;
        }
        for (int k = -2; k <= 2; ++k)
        {
            const double shift = 360.0 * k;
            // A window of 0 to 360 passes for k = 0, covering -180 to 180, and k = 1, covering 180
            // to 540.
            if (!(180 + shift > h.window[0] && -180 + shift < h.window[1]))
                continue;
            std::vector<PlotPoint> moved(points);
            for (PlotPoint& q : moved)
                q.x += shift;
            p.DrawPolygon(moved.data(), static_cast<int>(moved.size()));
        }
    };

    const double xl = h.limits[4];
    if (xl > -90 && xl < 90)
    {
        outline.clear();
        // At 0 the curve runs through the zenith, where azimuth jumps, so the half from -180 to 0
        // is given by its corners.
        if (xl == 0)
            outline = {{-180, 0}, {-180, 90}, {-90, 90}, {0, 90}, {0, 0}};
        else
            for (int y = -90; y <= 90; ++y)
                outline.push_back(look(xl, y, true));
        const double first = outline.front().x;
        const double last = outline.back().x;
        // A lower limit above 0 hatches more than half the sky. The chart outline then takes in
        // all four corners; the full sky follows the horizon the long way, its far end a turn
        // lower so that the run still counts down.
        if (!sky && xl > 0)
            outline.insert(outline.end(), {{-180, 0}, {-180, 90}, {180, 90}, {180, 0}, {first, 0}});
        else
            AddHorizonRun(outline, last, sky && xl > 0 ? first - 360 : first, true);
        fill(outline);
    }

    const double xu = h.limits[5];
    if (xu > -90 && xu < 90)
    {
        outline.clear();
        if (xu == 0)
            outline = {{180, 0}, {180, 90}, {90, 90}, {0, 90}, {0, 0}};
        else
            for (int y = -90; y <= 90; ++y)
                outline.push_back(look(xu, y, true));
        const double first = outline.front().x;
        const double last = outline.back().x;
        // Mirrors the lower X limit: here the large area belongs to a limit below 0, and the
        // horizon run counts up.
        if (!sky && xu < 0)
            outline.insert(outline.end(), {{-180, 0}, {-180, 90}, {180, 90}, {180, 0}, {first, 0}});
        else
            AddHorizonRun(outline, last, sky && xu < 0 ? first + 360 : first, false);
        fill(outline);
    }

    const double yl = h.limits[6];
    if (yl > -90 && yl < 90)
    {
        outline.clear();
        // Elevation where the curve crosses X of 0. There the western and eastern halves meet,
        // which the horizon chart fills separately because this region spreads across the ends of
        // -180..180.
        const double e = elevationAt(0, yl);
        if (yl == 0)
            outline = {{-90, 0}, {-90, 90}, {-180, 90}};
        else
            for (int x = -90; x <= -1; ++x)
                outline.push_back(look(x, yl, !sky));
        if (!sky)
        {
            if (yl <= 0)
                outline.insert(outline.end(), {{-180, e}, {-180, 0}});
            else
                outline.insert(outline.end(), {{0, e}, {0, 90}, {-180, 90}, {-180, 0}});
            fill(outline);
            outline.clear();
        }
        if (yl == 0)
            outline.insert(outline.end(), {{180, 90}, {90, 90}, {90, 0}});
        else
            for (int x = 0; x <= 90; ++x)
                outline.push_back(look(x, yl, false));
        double first = outline.front().x;
        const double last = outline.back().x;
        // Lets the horizon run count up to the far end: ends at 270 and 90 stay, and the run goes
        // from 90 through 180.
        if (last > first)
            first += 360;
        if (!sky)
        {
            outline.push_back({last, 0});
            if (yl <= 0)
                outline.push_back({first, 0});
            else
                outline.insert(outline.end(), {{180, 0}, {180, 90}, {0, 90}, {0, e}});
        }
        else
        {
            AddHorizonRun(outline, last, first, false);
        }
        fill(outline);
    }

    const double yu = h.limits[7];
    if (yu > -90 && yu < 90)
    {
        outline.clear();
        if (yu == 0)
            outline = {{-90, 0}, {-90, 90}, {0, 90}, {90, 90}, {90, 0}};
        else
            for (int x = -90; x <= 90; ++x)
                outline.push_back(look(x, yu, true));
        // Centred on azimuth 0, this region needs no split. For a limit below 0 the band from e to
        // 90 is filled across all azimuths first, then the curve's own outline.
        if (!sky && yu < 0)
        {
            const double e = elevationAt(0, yu);
            fill({{-180, 90}, {0, 90}, {180, 90}, {180, e}, {0, e}, {-180, e}});
        }
        else
        {
            AddHorizonRun(outline, outline.back().x, outline.front().x, true);
        }
        fill(outline);
    }

    p.SetBrush(previous);
}

// The hatching of the sky outside the limits, drawn from the value alone.
void DrawLimitsHatching(PlotPanel& p, const LimitsHatching& h)
{
    const wxColour& hatch = h.hatch;
    const double al = h.limits[0];
    const double ar = h.limits[1];
    const double el = h.limits[2];
    const double eu = h.limits[3];
    // Azimuth and elevation limits take precedence: with both kinds switched on, the X/Y ones are
    // not drawn.
    if (!h.azEl)
    {
        DrawXYLimits(p, h);
    }
    else if (h.sky)
    {
        // While el is above 0 and below eu the three areas do not overlap: cap above, sector
        // between from the right limit on to the left, full ring below.
        if (eu < 90)
            HatchLimitCap(p, eu, hatch);
        if (al != ar)
            HatchLimitSector(p, ar, al, el, eu, hatch);
        if (el > 0)
            HatchLimitSector(p, 0, 0, 0, el, hatch);
    }
    else
    {
        const double sl = h.window[0];
        const double sr = h.window[1];
        const double st = h.window[3];
        // departure: the limits are placed into the chart's own azimuth window
        // and what lies outside the reach from the left to the right limit is
        // hatched, whichever way round the reach lies.
        if (al != ar)
        {
            for (const ChartLayout::Arc& arc : ChartLayout::UnreachableArcs(al, ar, sl, sr))
                HatchLimitRect(p, arc.from, arc.to, st, 0, hatch);
            for (double limit : {al, ar})
                for (double x : ChartLayout::AzimuthImages(limit, sl, sr))
                {
                    p.MoveTo(x, 0);
                    p.LineTo(x, st);
                }
        }
        // Equal limits mean no limit, as for azimuth. Only reachable arcs are hatched, since the
        // rest already is over its full height.
        if (el != eu)
        {
            const std::vector<ChartLayout::Arc> reach = ChartLayout::ReachableArcs(al, ar, sl, sr);
            if (!reach.empty() && el > 0 && el <= st)
            {
                p.MoveTo(sl, el);
                p.LineTo(sr, el);
            }
            if (!reach.empty() && eu >= 0 && eu < st)
            {
                p.MoveTo(sl, eu);
                p.LineTo(sr, eu);
            }
            for (const ChartLayout::Arc& arc : reach)
            {
                // Limits of 10 and 80 on a scale up to 90 give bands 0 to 10 and 80 to 90. Limits
                // of 50 and 60 on a scale up to 40 reach the last case, which hatches from 40 down
                // to 0.
                if (el > 0 && el <= st)
                    HatchLimitRect(p, arc.from, arc.to, el, 0, hatch);
                if (eu >= 0 && eu < st)
                    HatchLimitRect(p, arc.from, arc.to, st, eu, hatch);
                else if (el < 0 && eu < 0)
                    HatchLimitRect(p, arc.from, arc.to, st, eu, hatch);
                else if (el > st && eu > st)
                    // departure: both limits above the scale leave nothing in
                    // reach: the whole visible band is hatched.
                    HatchLimitRect(p, arc.from, arc.to, st, std::min(0.0, h.window[2]), hatch);
            }
        }
    }

}

} // namespace

void MainFrame::DrawAntennaLimits()
{
    if (!(m_ShowAntennaLimits && (m_ShowAzElLimits || m_ShowXYLimits)))
        return;
    PlotPanel& p = *m_PlotPanel;
    const wxColour previousColour = p.SetColour(m_Colours[3]);
    const wxBrush previousBrush = p.SetBrush(*wxTRANSPARENT_BRUSH);
    // The hatching does not change with the site or the pass: what it drew
    // last time is combined again while its inputs stay the same.
    LimitsHatching h;
    // DrawLimitsHatching gets nothing but this value, so whatever it reads has to be in here;
    // otherwise a change would go unnoticed and the kept hatching would be shown again.
    h.azEl = m_ShowAzElLimits;
    h.xy = m_ShowXYLimits;
    h.sky = m_ZenithView;
    h.xOverY = m_XOverY;
    // Read by position: 0 to 3 for azimuth and elevation, 4 to 7 for X and Y. The window is
    // indexed likewise, so the order must match on both sides.
    h.limits = {m_LimAzLeft, m_LimAzRight, m_LimElLower, m_LimElUpper,
                m_LimXLower, m_LimXUpper,  m_LimYLower,  m_LimYUpper};
    h.window = {m_AzLeft, m_AzRight, m_ElLower, m_ElUpper};
    h.hatch = m_Colours[6];
    p.DrawKept(m_KeptLimits, wxAND_REVERSE, h, &DrawLimitsHatching);
    p.SetBrush(previousBrush);
    p.SetColour(previousColour);
}
