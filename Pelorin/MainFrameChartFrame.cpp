// The frame round the two charts: the redraw of the chart panel (with the
// chart fonts scaled to its height), the background over the whole panel,
// the background image and the refresh the panel asks for after a resize.
#include "Pelorin/MainFrame.h"

#include "Common/Log.h"
#include "Common/Platform.h"
#include "Common/zwxFileCommon.h"
#include "Pelorin/ChartLayout.h"
#include "Pelorin/ChartText.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>

void MainFrame::RedrawPlot()
{
    if (m_PlotPanel)
    {
        wxBusyCursor busy(&Platform::BusyCursor());
        // Filled with the chart's background colour, or given the kept
        // picture of the background drawn over that fill.
        m_BackgroundKey = BackgroundKey();
        m_BackgroundRestored = !m_BackgroundKey.empty() &&
                               m_PlotPanel->ResetBitmapTo(m_Colours[4], m_BackgroundKey);
        if (m_BackgroundKey.empty())
            m_PlotPanel->ResetBitmapTo(m_Colours[4]);
        // The bitmap takes the panel's present size: the fonts follow it on
        // every redraw, whichever command came after a resize.
        ScaleFonts();
        if (m_PlotPanel->dc && m_PlotPanel->dc->IsOk())
        {
            if (m_ZenithView)
                DrawZenithPlot();
            else
                DrawStandardPlot();
        }
    }
    Refresh(true);
}

const wxBitmap* MainFrame::BackgroundImage() const
{
    switch (m_BackgroundType)
    {
    case 1:
        return m_SkyBitmap && m_SkyBitmap->IsOk() ? m_SkyBitmap : nullptr;
    case 2:
        return m_BackBitmap && m_BackBitmap->IsOk() ? m_BackBitmap : nullptr;
    default:
        return nullptr;
    }
}

std::string MainFrame::BackgroundKey() const
{
    const bool whole =
        m_ZenithView ? m_BackgroundType != 0 : m_BackgroundType > 0 && m_BackgroundLocation == 0;
    const wxBitmap* image = BackgroundImage();
    if (!whole || !(image || m_BackgroundType == 3))
        return std::string();
    // The kept picture holds the image, so that its data (named here by
    // address) cannot be freed and another image's take its place.
    std::string key = "background";
    PlotPanel::AddKey(key, m_BackgroundType);
    PlotPanel::AddKey(key, m_Colours[4]);
    PlotPanel::AddKey(key, image ? image->GetRefData() : nullptr);
    if (m_BackgroundType == 3)
    {
        PlotPanel::AddKey(key, m_BackTopColour);
        PlotPanel::AddKey(key, m_BackBottomColour);
    }
    return key;
}

void MainFrame::DrawBackground()
{
    PlotPanel& p = *m_PlotPanel;
    // The first drawing after the fill: the bitmap may have come with it.
    if (m_BackgroundRestored)
        return;
    const wxSize size = p.dc->GetSize();
    if (size.GetWidth() < 1 || size.GetHeight() < 1)
        return;
    const wxRect all(0, 0, size.GetWidth(), size.GetHeight());
    const wxBitmap* image = BackgroundImage();
    if (image)
        p.DrawBitmap(*image, all);
    else if (m_BackgroundType == 3)
        p.dc->GradientFillLinear(all, m_BackTopColour, m_BackBottomColour, wxSOUTH);
    if (!m_BackgroundKey.empty())
        p.KeepPicture(m_BackgroundKey, image ? *image : wxNullBitmap);
}

void MainFrame::InvalidateChartCache()
{
    m_KeptLimits = PlotPanel::KeptRasterOp();
    m_KeptAxes = PlotPanel::KeptRasterOp();
    if (m_PlotPanel)
        m_PlotPanel->DropKeptWork();
}

void MainFrame::LoadBackBitmap()
{
    InvalidateChartCache();
    delete m_BackBitmap;
    m_BackBitmap = nullptr;
    if (m_BackFilename.empty())
        return;
    if (!wxFileExists(m_BackFilename))
    {
        qzFileCommon::FileNotFoundMessage(m_BackFilename);
        return;
    }

    const wxBitmapType type = PlotPanel::GetImageType(m_BackFilename);
    if (type != wxBITMAP_TYPE_INVALID)
    {
        wxBitmap* bitmap = new wxBitmap;
        {
            // Our one message below stands for the toolkit's own.
            wxLogNull quiet;
            bitmap->LoadFile(m_BackFilename, type);
        }
        // A picture that does not decode would assert on every redraw.
        if (bitmap->IsOk())
        {
            m_BackBitmap = bitmap;
            return;
        }
        delete bitmap;
    }
    PZ_LOG_ERROR("Pelorin/MainFrame", "MainFrame::LoadBackBitmap")(
        _("Unsupported image file\n%s\n"), m_BackFilename);
}

// The chart panel asks for this when its size no longer matches its drawing.
void MainFrame::OnRefresh(wxCommandEvent&)
{
    if (m_PlotPanel)
        m_PlotPanel->ResetBitmap();
    ScaleFonts();
    RedrawPlot();
}

// ---- Texts both charts share -------------------------------------------------

int MainFrame::SmallestChartFont() const
{
    int smallest = 0;
    for (const wxFont& font : m_Fonts)
    {
        const int h = m_PlotPanel ? m_PlotPanel->PixelHeight(font)
                                  : (font.IsOk() ? std::abs(font.GetPixelSize().GetHeight()) : 0);
        if (h > 0 && (smallest == 0 || h < smallest))
            smallest = h;
    }
    return std::max(4, smallest);
}

wxRect MainFrame::DrawChartTitle(double x, bool centred)
{
    PlotPanel& p = *m_PlotPanel;
    const int px = p.WorldToPixelX(x);
    const int width = p.bitmapRight + 1;
    const int room = centred ? 2 * std::min(px, width - px) : width - px;
    p.SetFont(ChartText::FitFont(p, m_Fonts[7], {m_Title}, room, SmallestChartFont()));
    // On a panel too low for it the title keeps its top inside the panel.
    const int bottom = std::max(p.WorldToPixelY(93), p.CharHeight());
    return ChartText::PutAtPixel(p, px, bottom, m_Title, centred ? 1 : 0, 0);
}

void MainFrame::DrawChartHeader(const std::vector<wxString>& lines, double x, bool centred,
                                double firstBottom, const wxRect& titleBox)
{
    PlotPanel& p = *m_PlotPanel;
    p.SetFont(m_Fonts[6]);
    const int line = p.CharHeight();
    const int px = p.WorldToPixelX(x);
    const int width = p.bitmapRight + 1;
    const int room = centred ? 2 * std::min(px, width - px) : width - px;
    int y = std::max(p.WorldToPixelY(firstBottom), titleBox.GetBottom() + 1 + line);
    const int floor = SmallestChartFont();
    for (const wxString& text : lines)
    {
        p.SetFont(ChartText::FitFont(p, m_Fonts[6], {text}, room, floor));
        ChartText::PutAtPixel(p, px, y, text, centred ? 1 : 0, 0);
        y += line;
    }
}

std::vector<wxString> MainFrame::InfoBlockLines() const
{
    std::vector<wxString> lines;
    if (m_TrackPresent)
    {
        const wxString times =
            ChartLayout::TrackTimeLine(m_TrackStart, m_TrackHours, m_TrackMinutes);
        if (!times.empty())
            lines.push_back(times);
        lines.push_back(ChartText::SatellitePrefix + ShownName(m_TLE.name));
    }
    if (m_ShowHorizon && !m_HorizonFile.empty())
        lines.push_back(ChartText::HorizonFilePrefix + qzFileCommon::GetFullName(m_HorizonFile));
    return lines;
}

// ---- Background and title ----------------------------------------------------------

void MainFrame::DrawChartBase(wxRect& titleBox)
{
    const bool background =
        m_ZenithView ? m_BackgroundType != 0 : m_BackgroundType > 0 && m_BackgroundLocation == 0;
    if (background)
        DrawBackground();
    titleBox = DrawChartTitle(m_ZenithView ? 5 : 67, !m_ZenithView);
}

void MainFrame::DrawPlotAreaBackground(const wxRect& area)
{
    PlotPanel& p = *m_PlotPanel;
    if (m_BackgroundType == 1 && m_SkyBitmap)
        p.DrawBitmap(*m_SkyBitmap, area);
    else if (m_BackgroundType == 2 && m_BackBitmap)
        p.DrawBitmap(*m_BackBitmap, area);
    else if (m_BackgroundType == 3)
        p.dc->GradientFillLinear(area, m_BackTopColour, m_BackBottomColour, wxSOUTH);
}
