// The horizon chart: elevation over azimuth on rectangular axes, with the
// title, the site header, the information block, the north legend, the
// layers, axes, grid and numbers, the compass words and the north marks.
#include "Pelorin/MainFrame.h"

#include "Common/DegreeSign.h"
#include "Common/zwxFileCommon.h"
#include "Pelorin/ChartLayout.h"

#include <cmath>

namespace
{

// Height of a line of the current font in the current world units.
double LineHeight(const PlotPanel& p)
{
    return p.dc->GetCharHeight() / p.yScale;
}

void PutText(PlotPanel& p, double x, double y, const wxString& text, int alignH, int alignV,
             int angle = 0)
{
    p.MoveTo(x, y);
    p.alignH = alignH;
    p.alignV = alignV;
    p.textAngle = angle;
    p.DrawText(text);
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
    if (m_BackgroundType > 0 && m_BackgroundLocation == 0)
        DrawBackground();

    p.SetFont(m_Fonts[7]);
    PutText(p, 67, 93, m_Title, 1, 0);

    p.SetFont(m_Fonts[6]);
    const double infoLine = LineHeight(p);
    double y = limitsShown ? 90 : 89;
    PutText(p, 71, y, ChartLayout::SiteLine(m_Latitude, m_Longitude, m_SiteName), 1, 0);
    y -= infoLine;
    PutText(p, 71, y, wxString::Format("Site Altitude: %4.0f m", m_AltitudeKm * 1000), 1, 0);
    if (limitsShown)
    {
        y -= infoLine;
        wxString line;
        if (m_ShowAzElLimits)
            line = wxString::Format("Antenna Limits: Azimuth %4.1f%s to %4.1f%s, Elevation "
                                    "%3.1f%s to %3.1f%s",
                                    m_LimAzLeft, DegreeSign, m_LimAzRight, DegreeSign,
                                    m_LimElLower, DegreeSign, m_LimElUpper, DegreeSign);
        else
            line = wxString::Format("Antenna Limits: X Limits %4.1f%s to %4.1f%s, Y Limits "
                                    "%3.1f%s to %3.1f%s",
                                    m_LimXLower, DegreeSign, m_LimXUpper, DegreeSign,
                                    m_LimYLower, DegreeSign, m_LimYUpper, DegreeSign) +
                   (m_XOverY ? ", X over Y mount" : ", Y over X mount");
        PutText(p, 71, y, line, 1, 0);
    }

    p.SetFont(m_Fonts[5]);
    PutText(p, 71, 3, "Satellite Azimuth (" + DegreeSign + "TN)", 1, 0);

    p.SetFont(m_Fonts[4]);
    const double line4 = LineHeight(p);
    y = 1;
    auto infoText = [&](const wxString& text) {
        PutText(p, 3, y, text, 0, 0);
        y = std::trunc(y + line4);
    };
    if (m_TrackPresent)
    {
        const wxString times = ChartLayout::TrackTimeLine(m_TrackStart, m_TrackHours, m_TrackMinutes);
        if (!times.empty())
            infoText(times);
        infoText("Satellite: " + m_TLE.name);
    }
    if (m_ShowHorizon && !m_HorizonFile.empty())
        infoText("Horizon File: " + qzFileCommon::GetFullName(m_HorizonFile));
    infoText(m_VersionText);

    const double declination =
        ChartLayout::SiteDeclination(m_Latitude, m_Longitude, m_AltitudeKm, m_EpochYearText);

    const double legendX = p.xMax - p.GetTextWidthWorld("MN = Magnetic North (epoch 2018) ");
    PutText(p, legendX, 1, "MN = Magnetic North (epoch " + m_EpochYearText + ")", 0, 0);
    PutText(p, legendX, 1 + line4, "TN = True North                 ", 0, 0);

    p.SetFont(m_Fonts[5]);
    PutText(p, 7, 50, "Satellite Elevation (" + DegreeSign + ")", 1, 1, 900);

    p.SetPlotArea(15, 127, 15, 82);

    if (m_BackgroundType > 0 && m_BackgroundLocation > 0)
    {
        const wxRect area(wxPoint(p.plotLeft, p.plotTop), wxPoint(p.plotRight, p.plotBottom));
        if (!area.IsEmpty())
        {
            if (m_BackgroundType == 1 && m_SkyBitmap)
                p.DrawBitmap(*m_SkyBitmap, area);
            else if (m_BackgroundType == 2 && m_BackBitmap)
                p.DrawBitmap(*m_BackBitmap, area);
            else if (m_BackgroundType == 3)
                p.dc->GradientFillLinear(area, m_BackTopColour, m_BackBottomColour, wxSOUTH);
        }
    }

    const ChartLayout::ChartSteps steps =
        ChartLayout::HorizonChartSteps(m_AzLeft, m_AzRight, m_ElLower, m_ElUpper);
    p.SetWorld(m_AzLeft, m_AzRight, m_ElLower, m_ElUpper);

    p.SetColour(m_Colours[3]);
    p.MoveTo(m_AzLeft, m_ElLower);
    p.LineTo(m_AzLeft, m_ElUpper);
    p.LineTo(m_AzRight, m_ElUpper);
    p.LineTo(m_AzRight, m_ElLower);
    p.LineTo(m_AzLeft, m_ElLower);

    DrawTrack();
    if (m_ShowHorizon)
        DrawHorizon();
    if (limitsShown)
        DrawAntennaLimits();

    p.SetColour(m_Colours[3]);
    p.DrawAxes(m_AzLeft, m_ElLower, steps.azimuth.tick, steps.elevation.tick,
               steps.azimuth.longTick, steps.elevation.longTick);
    p.DrawAxes(m_AzRight, m_ElLower, steps.azimuth.tick, steps.elevation.tick,
               steps.azimuth.longTick, steps.elevation.longTick);
    p.DrawGrid(steps.azimuth.grid, steps.elevation.grid);
    const int width = p.SetLineWidth(2);
    const double north = ChartLayout::FoldAzimuth(0, m_AzLeft);
    p.MoveTo(north, 0);
    p.LineTo(north, 90);
    p.SetLineWidth(width);

    if (m_ShowHorizon && m_ShowHorizonLabels)
        DrawHorizonLabels();

    p.SetFont(m_Fonts[3]);
    const double halfAxisLine = LineHeight(p) / 2;
    p.DrawAxisLabels(m_AzLeft, m_ElLower, m_AzRight, m_ElUpper, steps.azimuth.grid,
                     steps.elevation.grid);

    p.dc->DestroyClippingRegion();
    p.clipping = false;
    p.SetColour(m_Colours[3]);
    p.SetFont(m_Fonts[2]);
    PutText(p, -90, m_ElUpper, "WEST", 1, 0);
    PutText(p, 0, m_ElUpper, "NORTH", 1, 0);
    PutText(p, 90, m_ElUpper, "EAST", 1, 0);
    PutText(p, 180, m_ElUpper, "SOUTH", 1, 0);
    PutText(p, -180, m_ElUpper + halfAxisLine, "SOUTH", 1, 0);

    DrawNorthMarks(declination);
    p.MoveTo(p.xMin, p.yMin);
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
    auto mark = [&](double x, const wxString& text) {
        if (!m_ZenithView)
            x = ChartLayout::FoldAzimuth(x, m_AzLeft);
        p.MoveTo(x, 0);
        p.LineTo(x, 5);
        p.LineTo(x - 1, 5 - back);
        p.MoveTo(x, 5);
        p.LineTo(x + 1, 5 - back);
        PutText(p, x, 5, text, 1, 0);
    };
    mark(0, "TN");
    mark(declination, "MN");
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
