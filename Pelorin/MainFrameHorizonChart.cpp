// The horizon chart: elevation over azimuth on rectangular axes, with the
// title, the site header, the information block, the north legend, the
// layers, axes, grid and numbers, the compass words and the north marks.
#include "Pelorin/MainFrame.h"

#include "Common/DegreeSign.h"
#include "Common/MathHelpers.h"
#include "Common/zwxFileCommon.h"
#include "Pelorin/ChartLayout.h"
#include "Pelorin/ChartText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

void PutText(PlotPanel& p, double x, double y, const wxString& text, int alignH, int alignV,
             int angle = 0)
{
    p.MoveTo(x, y);
    p.alignH = alignH;
    p.alignV = alignV;
    p.textAngle = angle;
    p.DrawText(text);
}

// The compass words above the plot: each at every azimuth of its direction
// that the scale shows. A word that would meet an axis number or leave the
// panel moves inward until clear; one that still meets a number, the edge or
// a word already drawn (on a scale of many turns) is left out.
void DrawCompassWords(PlotPanel& p, double left, double right, double top,
                      const std::vector<wxRect>& numbers)
{
    static const struct
    {
        double azimuth;
        const char* word;
    } directions[] = {{0, "NORTH"}, {90, "EAST"}, {180, "SOUTH"}, {270, "WEST"}};
    // A blank apart from a number, or the two read as one ("90NORTH"), and
    // from the panel's edge.
    const int gap = std::max(2, p.GetTextWidth(" "));
    const int centre = (p.plotLeft + p.plotRight) / 2;
    const int bottom = p.WorldToPixelY(top);
    auto meets = [&](const wxRect& box, const std::vector<wxRect>& others)
    {
        for (const wxRect& r : others)
            if (box.Intersects(wxRect(r).Inflate(gap, 0)))
                return &r;
        return static_cast<const wxRect*>(nullptr);
    };
    std::vector<wxRect> words;
    for (const auto& d : directions)
        for (double azimuth : ChartLayout::AzimuthImages(d.azimuth, left, right))
        {
            const int px = p.WorldToPixelX(azimuth);
            p.MoveToPixel(px, bottom);
            p.alignH = 1;
            p.alignV = 0;
            p.textAngle = 0;
            const wxRect wanted = p.TextBox(d.word);
            wxRect box = wanted;
            const bool fromLeft = px <= centre;
            for (std::size_t tries = 0; tries <= numbers.size(); ++tries)
            {
                int shift = 0;
                if (box.GetLeft() < gap)
                    shift = gap - box.GetLeft();
                else if (box.GetRight() > p.bitmapRight - gap)
                    shift = p.bitmapRight - gap - box.GetRight();
                else if (const wxRect* n = meets(box, numbers))
                    shift = fromLeft ? n->GetRight() + gap + 1 - box.GetLeft()
                                     : n->GetLeft() - gap - 1 - box.GetRight();
                // Inward only: a word pushed back out would meet what it left.
                if (shift == 0 || (shift > 0) != fromLeft)
                    break;
                box.Offset(shift, 0);
            }
            if (box.GetLeft() < gap || box.GetRight() > p.bitmapRight - gap ||
                meets(box, numbers) || meets(box, words))
                continue;
            words.push_back(ChartText::PutAtPixel(p, px + box.GetLeft() - wanted.GetLeft(), bottom,
                                                  d.word, 1, 0));
        }
}

// How far below the plot's bottom row the azimuth numbers reach: they hang
// from half a character's width below it, upright, as long as the widest.
// Every number the scale shows is measured, and perhaps one more.
int AzimuthNumbersDepth(PlotPanel& p, const wxFont& font, double left, double right, double step)
{
    p.SetFont(font);
    int widest = 0;
    for (int i = 0; i < 1000 && step > 0; ++i)
    {
        const double v = left + i * step;
        if (v > right + step / 2)
            break;
        widest = std::max(widest, p.TextExtent(FormatNumber(v, 3)).GetWidth());
    }
    return p.dc->GetCharWidth() / 2 + widest;
}

} // namespace

void MainFrame::SanitiseAxisScale()
{
    if (!ChartLayout::AzimuthScaleUsable(m_AzLeft, m_AzRight))
    {
        m_AzLeft = ChartLayout::DefaultAzLeft;
        m_AzRight = ChartLayout::DefaultAzRight;
    }
    if (!ChartLayout::ElevationScaleUsable(m_ElLower, m_ElUpper))
    {
        m_ElLower = ChartLayout::DefaultElLower;
        m_ElUpper = ChartLayout::DefaultElUpper;
    }
}

void MainFrame::DrawStandardPlot()
{
    PlotPanel& p = *m_PlotPanel;
    SanitiseAxisScale();
    const bool limitsShown = m_ShowAntennaLimits && (m_ShowAzElLimits || m_ShowXYLimits);

    p.ResetScale();
    p.SetColour(m_Colours[3]);
    wxRect titleBox;
    DrawChartBase(titleBox);
    const int floor = SmallestChartFont();

    // The header is centred on x = 71: each line gets the room about that
    // centre, and the lines stand one measured line height apart.
    std::vector<wxString> header = {
        ChartLayout::SiteLine(m_Latitude, m_Longitude, m_SiteName),
        wxString::Format("Site Altitude: %4.0f m", UnsignedZero(m_AltitudeKm * 1000, 0))};
    if (limitsShown)
    {
        if (m_ShowAzElLimits)
            header.push_back(wxString::Format("Antenna Limits: Azimuth %4.1f%s to %4.1f%s, "
                                              "Elevation %3.1f%s to %3.1f%s",
                                              UnsignedZero(m_LimAzLeft, 1), DegreeSign,
                                              UnsignedZero(m_LimAzRight, 1), DegreeSign,
                                              UnsignedZero(m_LimElLower, 1), DegreeSign,
                                              UnsignedZero(m_LimElUpper, 1), DegreeSign));
        else
            header.push_back(wxString::Format("Antenna Limits: X Limits %4.1f%s to %4.1f%s, "
                                              "Y Limits %3.1f%s to %3.1f%s",
                                              UnsignedZero(m_LimXLower, 1), DegreeSign,
                                              UnsignedZero(m_LimXUpper, 1), DegreeSign,
                                              UnsignedZero(m_LimYLower, 1), DegreeSign,
                                              UnsignedZero(m_LimYUpper, 1), DegreeSign) +
                             (m_XOverY ? ", X over Y mount" : ", Y over X mount"));
    }
    DrawChartHeader(header, 71, true, limitsShown ? 90 : 89, titleBox);

    const double declination =
        ChartLayout::SiteDeclination(m_Latitude, m_Longitude, m_AltitudeKm, m_EpochYearText);

    p.SetFont(m_Fonts[5]);
    PutText(p, 7, 50, "Satellite Elevation (" + DegreeSign + ")", 1, 1, 900);

    // The texts below the plot keep clear of the azimuth numbers, which
    // hang below the plot's bottom row.
    ChartText::FootTexts foot;
    foot.blockFont = m_Fonts[4];
    foot.lines = InfoBlockLines();
    foot.lines.push_back(m_VersionText);
    foot.namePrefixes = ChartText::InfoNamePrefixes();
    foot.legendSample = "MN = Magnetic North (epoch 2018) ";
    foot.magneticLine = "MN = Magnetic North (epoch " + m_EpochYearText + ")";
    foot.trueLine = "TN = True North                 ";
    foot.titleFont = m_Fonts[5];
    foot.title = "Satellite Azimuth (" + DegreeSign + "TN)";
    foot.titleCentreX = p.WorldToPixelX(71);
    foot.titleBottom = p.WorldToPixelY(3);
    foot.blockLeft = p.WorldToPixelX(3);
    foot.bottom = p.WorldToPixelY(1);
    const ChartLayout::ChartSteps steps =
        ChartLayout::HorizonChartSteps(m_AzLeft, m_AzRight, m_ElLower, m_ElUpper);
    const int depth = AzimuthNumbersDepth(p, m_Fonts[3], m_AzLeft, m_AzRight, steps.azimuth.grid);
    auto belowNumbers = [depth](int plotBottom) -> ChartText::Refused
    {
        const int top = plotBottom + depth + 2;
        return [top](const wxRect& box) { return box.GetTop() < top; };
    };
    const double partBottom = 15;
    int plotBottom = p.WorldToPixelY(partBottom);
    ChartText::FootPlan plan = ChartText::PlanFoot(p, foot, floor, belowNumbers(plotBottom));
    if (!plan.fits)
    {
        // departure: where the texts below the plot cannot fit even on rows
        // of their own at the smallest type, the plot gives up the height
        // they need, no more.
        plotBottom = ChartText::LowestRowThatFits(
            plotBottom, p.WorldToPixelY(50),
            [&](int row) { return ChartText::PlanFoot(p, foot, floor, belowNumbers(row)).fits; });
        plan = ChartText::PlanFoot(p, foot, floor, belowNumbers(plotBottom));
    }
    ChartText::DrawFoot(p, foot, plan, belowNumbers(plotBottom));

    p.SetPlotArea(15, 127,
                  plotBottom == p.WorldToPixelY(partBottom)
                      ? partBottom
                      : (p.bitmapBottom - plotBottom) * 100.0 / p.bitmapBottom,
                  82);
    DrawStandardPlotArea(true);

    DrawTrack();
    if (m_ShowHorizon)
        DrawHorizon();
    if (limitsShown)
        DrawAntennaLimits();

    p.SetColour(m_Colours[3]);
    // The axes, the grid and the north line: lines only, the same from one
    // site to the next.
    p.DrawKept(m_KeptAxes, wxCOPY, {m_AzLeft, m_AzRight, m_ElLower, m_ElUpper},
               [](PlotPanel& c, const std::array<double, 4>& scale) {
                   const ChartLayout::ChartSteps s =
                       ChartLayout::HorizonChartSteps(scale[0], scale[1], scale[2], scale[3]);
                   for (double axis : {scale[0], scale[1]})
                       c.DrawAxes(axis, scale[2], s.azimuth.tick, s.elevation.tick,
                                  s.azimuth.longTick, s.elevation.longTick);
                   c.DrawGrid(s.azimuth.grid, s.elevation.grid);
                   const int width = c.SetLineWidth(2);
                   const double north = ChartLayout::FoldAzimuth(0, scale[0]);
                   c.MoveTo(north, 0);
                   c.LineTo(north, 90);
                   c.SetLineWidth(width);
               });

    if (m_ShowHorizon && m_ShowHorizonLabels)
        DrawHorizonLabels();

    p.SetFont(m_Fonts[3]);
    const std::size_t numbersFrom = p.drawnTexts.size();
    p.DrawAxisLabels(m_AzLeft, m_ElLower, m_AzRight, m_ElUpper, steps.azimuth.grid,
                     steps.elevation.grid);
    std::vector<wxRect> numbers;
    for (std::size_t i = numbersFrom; i < p.drawnTexts.size(); ++i)
        numbers.push_back(p.drawnTexts[i].box);

    p.dc->DestroyClippingRegion();
    p.clipping = false;
    p.SetColour(m_Colours[3]);
    p.SetFont(m_Fonts[2]);
    DrawCompassWords(p, m_AzLeft, m_AzRight, m_ElUpper, numbers);

    DrawNorthMarks(declination);
    p.MoveTo(p.xMin, p.yMin);
}

void MainFrame::DrawStandardPlotArea(bool draw)
{
    PlotPanel& p = *m_PlotPanel;
    if (draw && m_BackgroundType > 0 && m_BackgroundLocation > 0)
    {
        const wxRect area(wxPoint(p.plotLeft, p.plotTop), wxPoint(p.plotRight, p.plotBottom));
        if (!area.IsEmpty())
            DrawPlotAreaBackground(area);
    }
    p.SetWorld(m_AzLeft, m_AzRight, m_ElLower, m_ElUpper);
    p.SetColour(m_Colours[3]);
    if (draw)
    {
        p.MoveTo(m_AzLeft, m_ElLower);
        p.LineTo(m_AzLeft, m_ElUpper);
        p.LineTo(m_AzRight, m_ElUpper);
        p.LineTo(m_AzRight, m_ElLower);
        p.LineTo(m_AzLeft, m_ElLower);
    }
}

void MainFrame::DrawNorthMarks(double declination)
{
    PlotPanel& p = *m_PlotPanel;
    p.SetClipRect(p.plotLeft, p.plotTop, p.plotRight, p.plotBottom, true);
    p.clipping = true;
    p.SetColour(m_Colours[8]);
    const int width = p.SetLineWidth(1);
    // The horizon chart's arrow heads fall back one degree, the full-sky
    // chart's two: there the marks stand on the rim.
    const double back = m_ZenithView ? 2 : 1;
    if (m_ZenithView)
        p.SetFont(m_Fonts[4]);
    else
        p.SetFont(m_Fonts[2]);
    auto mark = [&](double x) {
        if (!m_ZenithView)
            x = ChartLayout::FoldAzimuth(x, m_AzLeft);
        p.MoveTo(x, 0);
        p.LineTo(x, 5);
        p.LineTo(x - 1, 5 - back);
        p.MoveTo(x, 5);
        p.LineTo(x + 1, 5 - back);
        p.MoveTo(x, 5);
        p.alignH = 1;
        p.alignV = 0;
        p.textAngle = 0;
        return x;
    };
    // A mark at an end of the plot keeps its place; its text moves inward
    // rather than being clipped to a letter ("N" for "TN").
    // Clear of the axes' long ticks too, which reach 6 pixels into the plot.
    const int inset = 7;
    auto inward = [&](const wxString& text)
    {
        const wxRect box = p.TextBox(text);
        if (box.GetLeft() < p.plotLeft + inset)
            p.MoveToPixel(p.currentPixelX + p.plotLeft + inset - box.GetLeft(), p.currentPixelY);
        else if (box.GetRight() > p.plotRight - inset)
            p.MoveToPixel(p.currentPixelX + p.plotRight - inset - box.GetRight(), p.currentPixelY);
    };
    mark(0);
    inward("TN");
    const wxRect trueBox = p.TextBox("TN");
    p.DrawText("TN");
    mark(declination);
    const int markX = p.currentPixelX;
    const int markY = p.currentPixelY;
    inward("MN");
    wxRect magneticBox = p.TextBox("MN");
    // A blank apart at least, or the two read as one word ("MNTN").
    const int gap = std::max(2, p.GetTextWidth(" "));
    if (magneticBox.Intersects(trueBox.Inflate(gap, 0)))
    {
        // Too close to the true-north text: the magnetic one goes on the far
        // side of its mark, clear of the other.
        const int trueCentre = trueBox.GetLeft() + trueBox.GetWidth() / 2;
        bool west = markX < trueCentre || (markX == trueCentre && declination < 0);
        // Not beyond an end of the plot, though: there the other side.
        const int westLeft =
            std::min(markX - gap, trueBox.GetLeft() - gap) - magneticBox.GetWidth() + 1;
        const int eastRight =
            std::max(markX + gap, trueBox.GetRight() + 1 + gap) + magneticBox.GetWidth() - 1;
        if (west && westLeft < p.plotLeft + inset)
            west = false;
        else if (!west && eastRight > p.plotRight - inset)
            west = true;
        if (west)
        {
            p.MoveToPixel(std::min(markX - gap, trueBox.GetLeft() - gap), markY);
            p.alignH = 2;
        }
        else
        {
            p.MoveToPixel(std::max(markX + gap, trueBox.GetRight() + 1 + gap), markY);
            p.alignH = 0;
        }
    }
    p.DrawText("MN");
    p.SetLineWidth(width);
}

void MainFrame::OnDefaultAxes(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnDefaultAxes");
    m_ElLower = ChartLayout::DefaultElLower;
    m_ElUpper = ChartLayout::DefaultElUpper;
    m_AzLeft = ChartLayout::DefaultAzLeft;
    m_AzRight = ChartLayout::DefaultAzRight;
    RedrawPlot();
}
