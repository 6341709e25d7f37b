// The frame round the two charts: the redraw of the chart panel (with the
// chart fonts scaled to its height), the background over the whole panel,
// the background image and the refresh the panel asks for after a resize.
#include "Pelorin/MainFrame.h"

#include "Common/Log.h"
#include "Common/Platform.h"
#include "Common/zwxFileCommon.h"

#include <wx/filefn.h>
#include <wx/log.h>

void MainFrame::RedrawPlot()
{
    if (m_PlotPanel)
    {
        wxBusyCursor busy(&Platform::BusyCursor());
        m_PlotPanel->ResetBitmap();
        // The bitmap takes the panel's present size: the fonts follow it on
        // every redraw, whichever command came after a resize.
        ScaleFonts();
        if (m_PlotPanel->dc && m_PlotPanel->dc->IsOk())
        {
            m_PlotPanel->Clear(m_Colours[4]);
            if (m_ZenithView)
                DrawZenithPlot();
            else
                DrawStandardPlot();
        }
    }
    Refresh(true);
}

void MainFrame::DrawBackground()
{
    PlotPanel& p = *m_PlotPanel;
    const wxSize size = p.dc->GetSize();
    if (size.GetWidth() < 1 || size.GetHeight() < 1)
        return;
    const wxRect all(0, 0, size.GetWidth(), size.GetHeight());
    switch (m_BackgroundType)
    {
    case 1:
        if (m_SkyBitmap)
            p.DrawBitmap(*m_SkyBitmap, all);
        break;
    case 2:
        if (m_BackBitmap)
            p.DrawBitmap(*m_BackBitmap, all);
        break;
    case 3:
        p.dc->GradientFillLinear(all, m_BackTopColour, m_BackBottomColour, wxSOUTH);
        break;
    default:
        break;
    }
}

void MainFrame::LoadBackBitmap()
{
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
