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
#include <cmath>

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

// Where the disc will stand, as the chart sets it up, with the rim numbers
// (font 9) and the compass words (font 8) round it; the panel is left set up
// for it.
wxRect SkyDiscBounds(MainFrame& f)
{
    PlotPanel& p = *f.m_PlotPanel;
    p.SetPlotArea(40, 125, 4, 89);
    f.SetUpSkyDisc(false);
    p.SetFont(f.m_Fonts[9]);
    const int numberWidth = p.GetTextWidth("350") + p.CharHeight() / 4;
    const int numberHeight = p.CharHeight();
    p.SetFont(f.m_Fonts[8]);
    const int wordHeight = p.CharHeight();
    const int beside =
        std::max(numberWidth, p.GetTextWidth(f.m_XYView ? "X" : "XXXX") + p.GetTextWidth("West"));
    const int below =
        std::max(numberHeight, (f.m_XYView ? wordHeight / 4 : wordHeight) + wordHeight);
    const int r = p.polarRadius;
    return wxRect(wxPoint(p.polarCentreX - r - beside, p.polarCentreY - r - below),
                  wxPoint(p.polarCentreX + r + beside, p.polarCentreY + r + below));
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
    // The disc's place first: the header keeps clear of it.
    const wxRect discBox = SkyDiscBounds(*this);
    p.ResetScale();
    p.SetColour(m_Colours[3]);
    DrawChartHeader(header, 5, false, 89, titleBox, discBox);

    std::vector<wxString> info = InfoBlockLines();
    wxString mount = "Elevation over Azimuth mount.";
    if (m_XYView)
        mount = m_XOverY ? "X over Y mount." : "Y over X mount.";
    info.push_back("Zenith Sky Plot: " + mount);
    info.push_back(m_VersionText);

    const double declination =
        ChartLayout::SiteDeclination(m_Latitude, m_Longitude, m_AltitudeKm, m_EpochYearText);
    const std::vector<wxRect> disc = {discBox};
    p.ResetScale();
    p.SetColour(m_Colours[3]);
    p.SetFillColour(m_Colours[5]);
    ChartText::DrawBlockAndLegend(p, m_Fonts[4], SmallestChartFont(), info,
                                  ChartText::InfoNamePrefixes(),
                                  "MN = Magnetic North (epoch 2020) ",
                                  "MN = Magnetic North (epoch " + m_EpochYearText + ")",
                                  "TN = True North                 ", nullptr, disc);

    p.SetPlotArea(40, 125, 4, 89);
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

    p.SetFont(m_Fonts[8]);
    const int gap = p.GetTextWidth(m_XYView ? "X" : "XXXX");
    const int vertical = m_XYView ? p.CharHeight() / 4 : p.CharHeight();
    int px = 0;
    int py = 0;
    p.WorldToPixel(270, 0, px, py);
    PutTextAtPixel(p, px - gap, py, "West", 2, 1);
    p.WorldToPixel(90, 0, px, py);
    PutTextAtPixel(p, px + gap, py, "East", 0, 1);
    p.WorldToPixel(0, 0, px, py);
    PutTextAtPixel(p, px, py + vertical, "North", 1, 2);
    p.WorldToPixel(180, 0, px, py);
    PutTextAtPixel(p, px, py - vertical, "South", 1, 0);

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
