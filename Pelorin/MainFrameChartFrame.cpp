// The frame round the two charts: the redraw of the chart panel and the
// background over the whole panel. (A first form: the loading of the
// background image and the refresh after a resize are still to come.)
#include "Pelorin/MainFrame.h"

#include "Common/Platform.h"

void MainFrame::RedrawPlot()
{
    if (m_PlotPanel)
    {
        wxBusyCursor busy(&Platform::BusyCursor());
        m_PlotPanel->ResetBitmap();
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
