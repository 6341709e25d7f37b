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

namespace
{

// The background over the whole panel, as the kept picture draws it.
void DrawWholeBackground(PlotPanel& p, const ChartBackground& background)
{
    const wxSize size = p.dc->GetSize();
    if (size.GetWidth() < 1 || size.GetHeight() < 1)
        return;
    const wxRect all(0, 0, size.GetWidth(), size.GetHeight());
    if (background.image.IsOk())
        p.DrawBitmap(background.image, all);
    else if (background.type == 3)
        p.dc->GradientFillLinear(all, background.top, background.bottom, wxSOUTH);
}

} // namespace

void MainFrame::RedrawPlot()
{
    if (m_PlotPanel)
    {
        wxBusyCursor busy(&Platform::BusyCursor());
        // Filled with the chart's background colour, and the background
        // over the whole panel drawn on that fill (or its kept picture).
        const ChartBackground background = Background();
        if (WholeBackground() && (background.image.IsOk() || background.type == 3))
            m_PlotPanel->ResetBitmapTo(m_KeptBackground, background, &DrawWholeBackground);
        else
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
        // Only the chart changed: the controls round it are not painted again.
        m_PlotPanel->Refresh(false);
        return;
    }
    Refresh(true);
}

bool MainFrame::WholeBackground() const
{
    return m_ZenithView ? m_BackgroundType != 0
                        : m_BackgroundType > 0 && m_BackgroundLocation == 0;
}

ChartBackground MainFrame::Background() const
{
    ChartBackground b;
    b.fill = m_Colours[4];
    b.type = m_BackgroundType;
    const wxBitmap* image = m_BackgroundType == 1   ? m_SkyBitmap
                            : m_BackgroundType == 2 ? m_BackBitmap
                                                    : nullptr;
    if (image && image->IsOk())
        b.image = *image;
    if (m_BackgroundType == 3)
    {
        b.top = m_BackTopColour;
        b.bottom = m_BackBottomColour;
    }
    return b;
}

void MainFrame::InvalidateChartCache()
{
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
                                double firstBottom, const wxRect& titleBox, const wxRect& beside)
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
        // The line that ends with the site name keeps the type its start
        // needs, and the name is cut with "..." to the room, as a satellite
        // name is: a long name neither shrinks the line nor runs over it.
        const bool named = !m_SiteName.empty() && text.EndsWith(m_SiteName);
        int lineRoom = room;
        if (named && !beside.IsEmpty() && beside.GetLeft() > px && beside.GetTop() <= y &&
            beside.GetBottom() >= y - line)
            lineRoom = std::min(room, beside.GetLeft() - px - p.GetTextWidth(" "));
        const std::size_t keep = named ? text.length() - m_SiteName.length() : text.length();
        const wxString fitted = named ? text.Left(keep) + "..." : text;
        p.SetFont(ChartText::FitFont(p, m_Fonts[6], {fitted}, lineRoom, floor));
        const wxString shown = named ? ChartText::CutToWidth(p, text, keep, lineRoom) : text;
        ChartText::PutAtPixel(p, px, y, shown, centred ? 1 : 0, 0);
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
    // The background over the whole panel came with the bitmap's reset.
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
