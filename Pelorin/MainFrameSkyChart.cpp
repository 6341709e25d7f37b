// The full-sky chart: a fish-eye disc with the horizon on the rim and the
// zenith in the centre, north at the bottom and east on the right, with the
// azimuth/elevation grid or the X/Y grid of an antenna mount.
#include "Pelorin/MainFrame.h"

#include "Common/Colours.h"
#include "Common/DegreeSign.h"
#include "Common/zwxFileCommon.h"
#include "Pelorin/ChartLayout.h"

#include <algorithm>
#include <cmath>

namespace
{

double LineHeight(const PlotPanel& p)
{
    return p.dc->GetCharHeight() / p.yScale;
}

void PutText(PlotPanel& p, double x, double y, const wxString& text, int alignH, int alignV)
{
    p.MoveTo(x, y);
    p.alignH = alignH;
    p.alignV = alignV;
    p.textAngle = 0;
    p.DrawText(text);
}

void PutTextAtPixel(PlotPanel& p, int px, int py, const wxString& text, int alignH, int alignV)
{
    p.MoveToPixel(px, py);
    p.alignH = alignH;
    p.alignV = alignV;
    p.textAngle = 0;
    p.DrawText(text);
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
    if (m_BackgroundType != 0)
        DrawBackground();

    p.SetFont(m_Fonts[7]);
    PutText(p, 5, 93, m_Title, 0, 0);

    p.SetFont(m_Fonts[6]);
    const double infoLine = LineHeight(p);
    double y = 89;
    auto headerText = [&](const wxString& text) {
        PutText(p, 5, y, text, 0, 0);
        y -= infoLine;
    };
    headerText(ChartLayout::LatitudeText(m_Latitude) + ",   Longitude: " +
               ChartLayout::LongitudeText(m_Longitude));
    headerText(wxString::Format("Site Altitude: %4.0f m", m_AltitudeKm * 1000));
    if (!m_SiteName.empty())
        headerText(wxString::Format("Site Name: %s", m_SiteName));
    if (limitsShown)
    {
        headerText("Antenna Limits:");
        if (m_ShowAzElLimits)
        {
            headerText(wxString::Format("       Azimuth: %4.1f%s to %4.1f%s,", m_LimAzLeft,
                                        DegreeSign, m_LimAzRight, DegreeSign));
            headerText(wxString::Format("       Elevation: %3.1f%s to %3.1f%s", m_LimElLower,
                                        DegreeSign, m_LimElUpper, DegreeSign));
        }
        else
        {
            headerText(wxString::Format("       X Limits: %4.1f%s to %4.1f%s,", m_LimXLower,
                                        DegreeSign, m_LimXUpper, DegreeSign));
            headerText(wxString::Format("       Y Limits: %3.1f%s to %3.1f%s", m_LimYLower,
                                        DegreeSign, m_LimYUpper, DegreeSign));
        }
        if (m_ShowXYLimits)
            headerText(m_XOverY ? "X over Y mount" : "Y over X mount");
    }

    p.SetFont(m_Fonts[4]);
    const double line4 = LineHeight(p);
    y = 1;
    auto infoText = [&](const wxString& text) {
        PutText(p, 3, y, text, 0, 0);
        y = std::trunc(y + line4);
    };
    if (m_TrackPresent)
    {
        const wxString times =
            ChartLayout::TrackTimeLine(m_TrackStart, m_TrackHours, m_TrackMinutes);
        if (!times.empty())
            infoText(times);
        infoText("Satellite: " + m_TLE.name);
    }
    if (m_ShowHorizon && !m_HorizonFile.empty())
        infoText("Horizon File: " + qzFileCommon::GetFullName(m_HorizonFile));
    wxString mount = "Elevation over Azimuth mount.";
    if (m_XYView)
        mount = m_XOverY ? "X over Y mount." : "Y over X mount.";
    infoText("Zenith Sky Plot: " + mount);
    infoText(m_VersionText);

    const double declination =
        ChartLayout::SiteDeclination(m_Latitude, m_Longitude, m_AltitudeKm, m_EpochYearText);

    const double legendX = p.xMax - p.GetTextWidthWorld("MN = Magnetic North (epoch 2020) ");
    PutText(p, legendX, 1, "MN = Magnetic North (epoch " + m_EpochYearText + ")", 0, 0);
    PutText(p, legendX, std::trunc(1 + line4), "TN = True North                 ", 0, 0);

    p.SetPlotArea(40, 125, 4, 89);
    p.SetColour(m_Colours[3]);
    p.SetFillColour(m_Colours[5]);

    p.polar = true;
    p.rimElevation = 0;
    p.centreElevation = 90;
    p.elevationMax = 90;
    p.elevationMin = 0;
    p.polarCentreX = (p.plotRight + p.plotLeft) / 2;
    p.polarCentreY = (p.plotTop + p.plotBottom) / 2;
    p.polarRadius = std::min(p.plotRight - p.plotLeft, p.plotBottom - p.plotTop) / 2;
    p.pixelsPerDegree = p.polarRadius / (p.centreElevation - p.rimElevation);
    p.dc->DrawCircle(p.polarCentreX, p.polarCentreY, p.polarRadius);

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
    const int charHeight = p.dc->GetCharHeight();
    const int vertical = m_XYView ? charHeight / 4 : charHeight;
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
