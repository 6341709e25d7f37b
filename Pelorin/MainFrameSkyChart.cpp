// The full-sky chart: a fish-eye disc with the horizon on the rim and the
// zenith in the centre, north at the bottom and east on the right, with the
// azimuth/elevation grid or the X/Y grid of an antenna mount.
#include "Pelorin/MainFrame.h"

#include "Common/Colours.h"
#include "Common/DegreeSign.h"
#include "Common/MathHelpers.h"
#include "Common/zwxFileCommon.h"
#include "Pelorin/ChartLayout.h"
#include "Pelorin/ChartText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{

void PutTextAtPixel(PlotPanel& p, int px, int py, const wxString& text, int alignH, int alignV)
{
    p.MoveToPixel(px, py);
    p.alignH = alignH;
    p.alignV = alignV;
    p.textAngle = 0;
    p.DrawText(text);
}

// The compass words round the rim: where each stands and how it is aligned
// to that point, for a chart whose disc is set up.
struct RimWord
{
    const char* text;
    int x;
    int y;
    int alignH;
    int alignV;
};
std::array<RimWord, 4> CompassWords(PlotPanel& p, const wxFont& font, bool xyView)
{
    p.SetFont(font);
    const int gap = p.GetTextWidth(xyView ? "X" : "XXXX");
    const int vertical = xyView ? p.CharHeight() / 4 : p.CharHeight();
    int west[2], east[2], north[2], south[2];
    p.WorldToPixel(270, 0, west[0], west[1]);
    p.WorldToPixel(90, 0, east[0], east[1]);
    p.WorldToPixel(0, 0, north[0], north[1]);
    p.WorldToPixel(180, 0, south[0], south[1]);
    return {{{"West", west[0] - gap, west[1], 2, 1},
             {"East", east[0] + gap, east[1], 0, 1},
             {"North", north[0], north[1] + vertical, 1, 2},
             {"South", south[0], south[1] - vertical, 1, 0}}};
}

// Where the disc will stand with a plot area down to `bottom` (panel
// units): the circle, with the rim numbers round it (font 9) on the
// azimuth/elevation grid, and the compass words (font 8). The panel is left
// set up for it.
struct SkyDisc
{
    int centreX = 0;
    int centreY = 0;
    double reach = 0; // px from the centre, the rim numbers included
    std::vector<wxRect> words;
    int gap = 2;

    bool Meets(const wxRect& box) const
    {
        // The box's point nearest the centre.
        const double dx = std::clamp(centreX, box.GetLeft(), box.GetRight()) - centreX;
        const double dy = std::clamp(centreY, box.GetTop(), box.GetBottom()) - centreY;
        if (dx * dx + dy * dy < reach * reach)
            return true;
        const wxRect near = wxRect(box).Inflate(gap, 0);
        return std::any_of(words.begin(), words.end(),
                           [&](const wxRect& w) { return near.Intersects(w); });
    }
    wxRect Bounds() const
    {
        const int r = static_cast<int>(std::ceil(reach));
        wxRect bounds(wxPoint(centreX - r, centreY - r), wxPoint(centreX + r, centreY + r));
        for (const wxRect& w : words)
            bounds.Union(w);
        return bounds;
    }
};

SkyDisc SkyDiscAt(MainFrame& f, double bottom)
{
    PlotPanel& p = *f.m_PlotPanel;
    p.SetPlotArea(40, 125, bottom, 89);
    f.SetUpSkyDisc(false);
    SkyDisc disc;
    disc.centreX = p.polarCentreX;
    disc.centreY = p.polarCentreY;
    // The outline's pixels, and the numbers that stand outside it.
    disc.reach = p.polarRadius + 1.0;
    if (!f.m_XYView)
    {
        p.SetFont(f.m_Fonts[9]);
        const wxSize number = p.TextExtent("350");
        disc.reach += std::hypot(number.GetWidth(), number.GetHeight());
    }
    for (const RimWord& w : CompassWords(p, f.m_Fonts[8], f.m_XYView))
    {
        p.MoveToPixel(w.x, w.y);
        p.alignH = w.alignH;
        p.alignV = w.alignV;
        p.textAngle = 0;
        disc.words.push_back(p.TextBox(w.text));
    }
    disc.gap = std::max(2, p.GetTextWidth(" "));
    return disc;
}

} // namespace

void MainFrame::DrawZenithPlot()
{
    PlotPanel& p = *m_PlotPanel;
    SanitiseAxisScale();
    const bool limitsShown = m_ShowAntennaLimits && (m_ShowAzElLimits || m_ShowXYLimits);

    p.ResetScale();
    p.SetColour(m_Colours[3]);
    p.SetFillColour(m_Colours[5]);
    wxRect titleBox;
    DrawChartBase(titleBox);

    std::vector<wxString> header = {
        ChartLayout::LatitudeText(m_Latitude) +
            ",   Longitude: " + ChartLayout::LongitudeText(m_Longitude),
        wxString::Format("Site Altitude: %4.0f m", UnsignedZero(m_AltitudeKm * 1000, 0))};
    if (!m_SiteName.empty())
        header.push_back(wxString::Format("Site Name: %s", m_SiteName));
    if (limitsShown)
    {
        header.push_back("Antenna Limits:");
        if (m_ShowAzElLimits)
        {
            header.push_back(wxString::Format("       Azimuth: %4.1f%s to %4.1f%s,",
                                              UnsignedZero(m_LimAzLeft, 1), DegreeSign,
                                              UnsignedZero(m_LimAzRight, 1), DegreeSign));
            header.push_back(wxString::Format("       Elevation: %3.1f%s to %3.1f%s",
                                              UnsignedZero(m_LimElLower, 1), DegreeSign,
                                              UnsignedZero(m_LimElUpper, 1), DegreeSign));
        }
        else
        {
            header.push_back(wxString::Format("       X Limits: %4.1f%s to %4.1f%s,",
                                              UnsignedZero(m_LimXLower, 1), DegreeSign,
                                              UnsignedZero(m_LimXUpper, 1), DegreeSign));
            header.push_back(wxString::Format("       Y Limits: %3.1f%s to %3.1f%s",
                                              UnsignedZero(m_LimYLower, 1), DegreeSign,
                                              UnsignedZero(m_LimYUpper, 1), DegreeSign));
        }
        if (m_ShowXYLimits)
            header.push_back(m_XOverY ? "X over Y mount" : "Y over X mount");
    }
    std::vector<wxString> info = InfoBlockLines();
    wxString mount = "Elevation over Azimuth mount.";
    if (m_XYView)
        mount = m_XOverY ? "X over Y mount." : "Y over X mount.";
    info.push_back("Zenith Sky Plot: " + mount);
    info.push_back(m_VersionText);
    const double declination =
        ChartLayout::SiteDeclination(m_Latitude, m_Longitude, m_AltitudeKm, m_EpochYearText);

    // The texts below the plot keep clear of the disc, the numbers round it
    // and the compass words; the disc's place is found first.
    ChartText::FootTexts foot;
    foot.blockFont = m_Fonts[4];
    foot.lines = info;
    foot.namePrefixes = ChartText::InfoNamePrefixes();
    foot.legendSample = "MN = Magnetic North (epoch 2020) ";
    foot.magneticLine = "MN = Magnetic North (epoch " + m_EpochYearText + ")";
    foot.trueLine = "TN = True North                 ";
    p.ResetScale();
    foot.blockLeft = p.WorldToPixelX(3);
    foot.bottom = p.WorldToPixelY(1);
    const int bottomRow = p.WorldToPixelY(4);
    const int highestRow = p.WorldToPixelY(50);
    // The plot area's bottom (panel units) for a bottom pixel row.
    auto unitsOf = [&](int row)
    { return row == bottomRow ? 4.0 : (p.bitmapBottom - row) * 100.0 / p.bitmapBottom; };
    auto clearOf = [](const SkyDisc& disc) -> ChartText::Refused
    { return [disc](const wxRect& box) { return disc.Meets(box); }; };
    auto planAt = [&](int row, SkyDisc& disc)
    {
        disc = SkyDiscAt(*this, unitsOf(row));
        p.ResetScale();
        return ChartText::PlanFoot(p, foot, SmallestChartFont(), clearOf(disc));
    };
    int plotRow = bottomRow;
    SkyDisc disc;
    ChartText::FootPlan plan = planAt(plotRow, disc);
    if (!plan.fits)
    {
        // departure: where the texts below the plot cannot fit beside or
        // below the disc even on rows of their own at the smallest type, the
        // plot gives up the height they need, no more.
        plotRow = ChartText::LowestRowThatFits(plotRow, highestRow,
                                               [&](int row)
                                               {
                                                   SkyDisc at;
                                                   return planAt(row, at).fits;
                                               });
        plan = planAt(plotRow, disc);
    }

    // The header keeps clear of the disc too.
    p.SetColour(m_Colours[3]);
    DrawChartHeader(header, 5, false, 89, titleBox, disc.Bounds());

    p.SetColour(m_Colours[3]);
    p.SetFillColour(m_Colours[5]);
    ChartText::DrawFoot(p, foot, plan, clearOf(disc));

    p.SetPlotArea(40, 125, unitsOf(plotRow), 89);
    p.SetColour(m_Colours[3]);
    p.SetFillColour(m_Colours[5]);

    SetUpSkyDisc(true);

    p.dc->DestroyClippingRegion();
    p.clipping = false;

    p.SetColour(m_Colours[3]);
    p.SetFillColour(ColourWhite);
    DrawTrack();

    p.SetColour(m_Colours[3]);
    p.SetFillColour(m_Colours[5]);
    if (m_ShowHorizon)
        DrawHorizon();
    if (limitsShown)
        DrawAntennaLimits();

    p.SetColour(m_Colours[3]);
    if (m_XYView)
        p.DrawMountGrid(1, 2, 10, m_XOverY);
    else
        p.DrawPolarGrid(1, 2, 10, 10);

    p.SetFont(m_Fonts[9]);
    if (m_XYView)
        p.DrawMountLabels(10);
    else
        p.DrawPolarLabels(10, 10);
    if (m_ShowHorizon && m_ShowHorizonLabels)
        DrawHorizonLabels();

    for (const RimWord& w : CompassWords(p, m_Fonts[8], m_XYView))
        PutTextAtPixel(p, w.x, w.y, w.text, w.alignH, w.alignV);

    DrawNorthMarks(declination);
    p.MoveTo(p.xMin, p.yMin);
}

void MainFrame::SetUpSkyDisc(bool draw)
{
    PlotPanel& p = *m_PlotPanel;
    p.polar = true;
    p.rimElevation = 0;
    p.centreElevation = 90;
    p.elevationMax = 90;
    p.elevationMin = 0;
    p.polarCentreX = (p.plotRight + p.plotLeft) / 2;
    p.polarCentreY = (p.plotTop + p.plotBottom) / 2;
    p.polarRadius = std::min(p.plotRight - p.plotLeft, p.plotBottom - p.plotTop) / 2;

    // departure: on a panel too narrow or too low for the compass words
    // beside the rim, the disc is made smaller so that they (and the rim
    // numbers inside them) stay on the panel.
    p.SetFont(m_Fonts[8]);
    const int gap = p.GetTextWidth(m_XYView ? "X" : "XXXX");
    const int charHeight = p.CharHeight();
    const int vertical = m_XYView ? charHeight / 4 : charHeight;
    {
        // A blank's width from the panel's edge: a word at the edge reads
        // as cut off.
        const int margin = std::max(2, p.GetTextWidth(" "));
        const int cx = p.polarCentreX;
        const int cy = p.polarCentreY;
        const int room = std::min(
            {cx - gap - p.GetTextWidth("West") - margin,
             p.bitmapRight - margin - cx - gap - p.GetTextWidth("East"),
             cy - vertical - charHeight - margin, p.bitmapBottom - margin - cy - vertical - charHeight});
        p.polarRadius = std::max(std::min(p.polarRadius, room), std::min(p.polarRadius, 10));
    }
    p.pixelsPerDegree = p.polarRadius / (p.centreElevation - p.rimElevation);
    if (draw)
        p.dc->DrawCircle(p.polarCentreX, p.polarCentreY, p.polarRadius);
}
