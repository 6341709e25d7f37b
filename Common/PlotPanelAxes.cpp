// Chart furniture on the plot canvas: Cartesian grid, axes with major and
// minor ticks and their numbers; the full-sky azimuth/elevation grid and the
// X/Y mount-angle grid with their numbers. Angles in degrees.
#include "Common/PlotPanel.h"

#include "Common/MathHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{

// No loop here runs longer than this, whatever step it is given: more lines
// or labels than that cannot be told apart on any chart.
const int kMaxSteps = 10000;
const int kMajorTick = 6;
const int kMinorTick = 3;
const int kDiameterTick = 3;
const int kRimTickLength = 4;

// A value is major when value / step lies within 1e-8 of a whole number. A
// spacing of 0 means no major ticks.
bool IsMajor(double value, double step)
{
    if (step == 0 || !std::isfinite(step))
        return false;
    const double q = value / step;
    return std::fabs(q - PlotPanel::RoundHalfUp(q)) < 1e-8;
}

// How many of the values first + i * step (i = 0, 1, ...) lie below limit
// (or at it, when inclusive); at least one when atLeastOnce. A step that is
// not positive gives none: such loops would never end.
int StepCount(double first, double step, double limit, bool inclusive, bool atLeastOnce = false)
{
    if (!(step > 0))
        return 0;
    int n = 0;
    while (n < kMaxSteps)
    {
        const double v = first + n * step;
        if (!(inclusive ? v <= limit : v < limit))
            break;
        ++n;
    }
    if (atLeastOnce && n == 0)
        n = 1;
    return n;
}

// PlotPanel::DrawNumber with "f" at the current point, unless it would touch
// (come within a blank of) one of the texts drawn since drawnTexts[from].
void DrawNumberIfClear(PlotPanel& p, double value, int width, std::size_t from)
{
    const wxString text = wxString::Format(wxString::Format("%%%d.0f", width), value);
    // The blank a "%2.0f" puts before a single digit is no ink: it may meet.
    const wxString ink = wxString(text).Trim(false);
    const int blank = p.TextExtent(text).GetWidth() - p.TextExtent(ink).GetWidth();
    wxRect box = p.TextBox(text);
    if (p.alignH == 0)
    {
        box.x += blank;
        box.width -= blank;
    }
    // A blank's width apart at least, or two numbers read as one.
    box.Inflate(std::max(2, p.GetTextWidth(" ")), 1);
    for (std::size_t i = from; i < p.drawnTexts.size(); ++i)
        if (box.Intersects(p.drawnTexts[i].box))
            return;
    p.DrawText(text);
}

} // namespace

void PlotPanel::DrawGrid(double xStep, double yStep)
{
    const bool wasClipping = clipping;
    dc->DestroyClippingRegion();
    clipping = false;

    if (yStep > 0)
    {
        const double n = std::floor((yMax - yMin) / yStep);
        for (int i = 0; n >= 0 && i <= n && i < kMaxSteps; ++i)
            DrawLineAtY(yMin + i * yStep, i);
    }
    if (xStep > 0)
    {
        const double n = std::floor((xMax - xMin) / xStep);
        for (int i = 0; n >= 0 && i <= n && i < kMaxSteps; ++i)
            DrawLineAtX(xMin + i * xStep, i);
    }

    if (wasClipping)
    {
        clipping = true;
        ClipToPlotArea();
    }
    MoveTo(xMin, yMin);
}

void PlotPanel::DrawAxes(double axisX, double axisY, double xTick, double yTick, double xMajor,
                         double yMajor)
{
    const bool wasClipping = clipping;
    dc->DestroyClippingRegion();
    clipping = false;

    // The axis lines themselves are not clipped.
    if (xTick != 0)
    {
        MoveTo(xMin, axisY);
        LineTo(xMax, axisY);
    }
    if (yTick != 0)
    {
        MoveTo(axisX, yMax);
        LineTo(axisX, yMin);
    }

    clipping = true;
    ClipToPlotArea();

    const int axisRow = WorldToPixelY(axisY);
    const int xCount = StepCount(xMin, xTick, xMax, true);
    for (int i = 0; i < xCount; ++i)
    {
        const double v = xMin + i * xTick;
        const int t = IsMajor(v, xMajor) ? kMajorTick : kMinorTick;
        const int column = WorldToPixelX(v);
        MoveToPixel(column, axisRow - t);
        LineToPixel(column, axisRow + t);
    }
    const int axisColumn = WorldToPixelX(axisX);
    const int yCount = StepCount(yMin, yTick, yMax, true);
    for (int i = 0; i < yCount; ++i)
    {
        const double v = yMin + i * yTick;
        const int t = IsMajor(v, yMajor) ? kMajorTick : kMinorTick;
        const int row = WorldToPixelY(v);
        MoveToPixel(axisColumn - t, row);
        LineToPixel(axisColumn + t, row);
    }

    if (wasClipping)
        ClipToPlotArea();
    MoveTo(xMin, yMin);
}

void PlotPanel::DrawAxisLabels(double axisX, double axisY, double xLast, double yLast,
                               double xStep, double yStep)
{
    const int c = dc->GetCharWidth() / 2;
    const bool wasClipping = clipping;
    dc->DestroyClippingRegion();
    clipping = false;

    if (yLast > axisY && yStep > 0)
    {
        textAngle = 0;
        alignH = 2;
        alignV = 1;
        int gap = c;
        if (axisX == xLast)
        {
            // A right-hand axis: the numbers go on its right.
            alignH = 0;
            gap = -c;
        }
        const int column = WorldToPixelX(axisX) - gap;
        const int count = StepCount(yMin, yStep, yMax + yStep / 2, false);
        for (int i = 0; i < count; ++i)
        {
            const double v = yMin + i * yStep;
            if (!(v <= yLast))
                continue;
            MoveToPixel(column, WorldToPixelY(v));
            DrawText(FormatNumber(v, 3));
        }
    }

    if (xLast > axisX && xStep > 0)
    {
        textAngle = 900;
        alignH = 2;
        alignV = 1;
        const int row = WorldToPixelY(axisY) + c;
        const int count = StepCount(xMin, xStep, xMax + xStep / 2, false);
        for (int i = 0; i < count; ++i)
        {
            const double v = xMin + i * xStep;
            if (!(v <= xLast))
                continue;
            MoveToPixel(WorldToPixelX(v), row);
            DrawText(FormatNumber(v, 3));
        }
    }

    textAngle = 0;
    if (wasClipping)
    {
        clipping = true;
        ClipToPlotArea();
    }
    MoveTo(xMin, yMin);
}

void PlotPanel::DrawHorizonCircle()
{
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    const int width = SetLineWidth(2);
    // Under the AND raster operation already (begun by the caller).
    dc->DrawCircle(polarCentreX, polarCentreY, polarRadius);
    SetLineWidth(width);
}

void PlotPanel::DrawPolarDiametersAndTicks(double diameterTickStep)
{
    const int width = SetLineWidth(2);
    MoveTo(0, rimElevation);
    LineTo(180, rimElevation);
    MoveTo(90, rimElevation);
    LineTo(270, rimElevation);
    SetLineWidth(width);

    const int count = StepCount(rimElevation, diameterTickStep, centreElevation, false, true);
    for (int i = 0; i < count; ++i)
    {
        const double e = rimElevation + i * diameterTickStep;
        int px = 0;
        int py = 0;
        for (double azimuth : {270.0, 90.0})
        {
            WorldToPixel(azimuth, e, px, py);
            MoveToPixel(px, py - kDiameterTick);
            LineToPixel(px, py + kDiameterTick);
        }
        for (double azimuth : {0.0, 180.0})
        {
            WorldToPixel(azimuth, e, px, py);
            MoveToPixel(px - kDiameterTick, py);
            LineToPixel(px + kDiameterTick, py);
        }
    }
}

void PlotPanel::DrawRimTicks(double rimTickStep)
{
    const int count = StepCount(0, rimTickStep, 360, false, true);
    for (int i = 0; i < count; ++i)
    {
        const double a = i * rimTickStep;
        MoveTo(a, 0);
        LineTo(a, kRimTickLength / pixelsPerDegree);
    }
}

void PlotPanel::DrawPolarGrid(double rimTickStep, double diameterTickStep, double spokeStep,
                              double ringStep)
{
    if (!polar)
        return;

    // The horizon and the rings are ANDed onto the chart, so that they never
    // hide what lies beneath them in a lighter colour.
    DrawKept(m_polarRings, wxAND, ringStep, [](PlotPanel& p, const double& step) {
        p.DrawHorizonCircle();
        const int rings = StepCount(p.rimElevation + step, step, p.centreElevation, false);
        std::vector<wxRealPoint> ring(360);
        for (int i = 0; i < rings; ++i)
        {
            const double e = p.rimElevation + (i + 1) * step;
            p.MoveTo(0, e);
            for (int a = 1; a <= 360; ++a)
                ring[static_cast<std::size_t>(a - 1)] = wxRealPoint(a, e);
            p.LinesTo(ring);
        }
    });
    DrawKept(m_polarLines, wxCOPY, {rimTickStep, diameterTickStep, spokeStep},
             [](PlotPanel& p, const std::array<double, 3>& steps) {
                 p.DrawPolarDiametersAndTicks(steps[1]);
                 p.DrawRimTicks(steps[0]);
                 const int spokes = StepCount(0, steps[2], 360, false, true);
                 for (int i = 0; i < spokes; ++i)
                 {
                     p.MoveTo(i * steps[2], 0);
                     p.LineToPixel(p.polarCentreX, p.polarCentreY);
                 }
             });
}

void PlotPanel::DrawMountGrid(double rimTickStep, double diameterTickStep, double lineStep,
                              bool xOverY)
{
    if (!polar)
        return;

    DrawKept(m_mountRim, wxAND, FrameOnly(),
             [](PlotPanel& p, const FrameOnly&) { p.DrawHorizonCircle(); });
    DrawKept(m_mountLines, wxCOPY, {{rimTickStep, diameterTickStep, lineStep}, xOverY},
             [](PlotPanel& p, const std::pair<std::array<double, 3>, bool>& in) {
                 const std::array<double, 3>& steps = in.first;
                 p.DrawPolarDiametersAndTicks(steps[1]);
                 double azimuth = 0;
                 double elevation = 0;
                 const int lines = StepCount(steps[2] - 90, steps[2], 90, false);
                 std::vector<wxRealPoint> curve;
                 curve.reserve(180);
                 for (int across = 0; across < 2; ++across)
                 {
                     // lines of constant X first, then of constant Y
                     for (int i = 0; i < lines; ++i)
                     {
                         const double fixed = (i + 1) * steps[2] - 90;
                         auto at = [&](double t) {
                             if (across == 0)
                                 XYToAzEl(fixed, t, azimuth, elevation, in.second);
                             else
                                 XYToAzEl(t, fixed, azimuth, elevation, in.second);
                         };
                         at(-90);
                         p.MoveTo(azimuth, elevation);
                         curve.clear();
                         for (int t = -89; t <= 90; ++t)
                         {
                             at(t);
                             curve.emplace_back(azimuth, elevation);
                         }
                         p.LinesTo(curve);
                     }
                 }
                 p.DrawRimTicks(steps[0]);
             });
}

void PlotPanel::DrawPolarLabels(double azimuthStep, double elevationStep)
{
    textAngle = 0;
    const int q = textHeight / 4;
    const std::size_t ownFrom = drawnTexts.size();

    // Each number lies outside the disc: the alignment turns with the
    // quadrant (north is at the bottom, east on the right).
    auto label = [&](double a, int h, int v, int shift) {
        alignH = h;
        alignV = v;
        int px = 0;
        int py = 0;
        WorldToPixel(a, 0, px, py);
        MoveTo(a, 0);
        if (shift != 0)
            MoveToPixel(px + shift, py);
        DrawNumber(a, 1, "f");
    };
    auto quadrant = [&](double start, int h, int v) {
        const int count = StepCount(start + azimuthStep, azimuthStep, start + 90, false, true);
        for (int i = 0; i < count; ++i)
            label(start + (i + 1) * azimuthStep, h, v, 0);
    };

    label(0, 1, 2, 0);
    quadrant(0, 0, 2);
    label(90, 0, 1, q);
    quadrant(90, 0, 0);
    label(180, 1, 0, 0);
    quadrant(180, 2, 0);
    label(270, 2, 1, -q);
    quadrant(270, 2, 2);

    alignH = 0;
    alignV = 0;
    // On a small disc the ring numbers would run into each other ("506070"):
    // one that would touch a number already drawn here is left out instead.
    const int count = StepCount(rimElevation, elevationStep, centreElevation, false, true);
    for (int i = 0; i < count; ++i)
    {
        const double e = rimElevation + i * elevationStep;
        int px = 0;
        int py = 0;
        WorldToPixel(270, e, px, py);
        MoveToPixel(px + q, py);
        DrawNumberIfClear(*this, e, 2, ownFrom);
    }
}

void PlotPanel::DrawMountLabels(double step)
{
    textAngle = 0;
    // On a small disc the numbers along a diameter would run together
    // ("-80-70-60"): one that would touch a number already drawn here is
    // left out.
    const std::size_t ownFrom = drawnTexts.size();
    auto number = [&](double azimuth, double elevation, double value)
    {
        MoveTo(azimuth, elevation);
        DrawNumberIfClear(*this, value, 2, ownFrom);
    };
    const int count = StepCount(step, step, 90, false);
    for (int i = 0; i < count; ++i)
    {
        const double e = (i + 1) * step;
        alignH = 1;
        alignV = 0;
        number(270, e, e - 90);
        number(90, e, 90 - e);
        alignH = 1;
        alignV = 1;
        number(0, e, 90 - e);
        number(180, e, e - 90);
    }

    alignH = 1;
    alignV = 2;
    MoveTo(270, 45);
    DrawText("X");
    MoveTo(90, 45);
    DrawText("X");
    alignH = 2;
    alignV = 1;
    MoveTo(0, 45);
    DrawText("Y ");
    MoveTo(180, 45);
    DrawText("Y ");
}
