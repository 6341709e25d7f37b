// The main window's own events, and the commands whose work is still to
// come (their menu items are disabled until then).
#include "Pelorin/MainFrame.h"

#include "Common/Platform.h"

#include <wx/filename.h>
#include <wx/statusbr.h>

void MainFrame::OnShow(wxShowEvent& event)
{
    if (event.IsShown())
    {
        Raise();
        m_ZenithView = false;
        m_XYView = false;
        if (m_StartMaximised)
            Maximize(true);
        if (!m_Topo->loaded)
            m_Topo->LoadTopo();
        SplitSiteCoordinates();
        TransferDataToWindow();
        SyncViewControls();
        m_PlotPanel->ResetBitmap();
        ScaleFonts();
        Recalculate(true);
        m_SiteIsDefault = true;
        Refresh(true);
    }
    event.Skip();
}

void MainFrame::OnSize(wxSizeEvent& event)
{
    if (IsShown() && m_StatusBar)
    {
        const wxSize size = ChartSize();
        m_StatusBar->SetStatusText(wxString::Format("(%i,%i)", size.GetWidth(), size.GetHeight()),
                                   3);
    }
    Refresh(true);
    event.Skip();
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    // TODO(preferences): the folders, window state and recent files are saved here.
    if (m_Notification)
    {
        m_Notification->Close();
        delete m_Notification;
        m_Notification = nullptr;
    }
    event.Skip();
}

void MainFrame::OnCharHook(wxKeyEvent& event)
{
    if (IsEnabled() && event.GetKeyCode() == WXK_F1)
    {
        wxCommandEvent* help = new wxCommandEvent(wxEVT_MENU, wxID_HELP_CONTEXT);
        help->SetExtraLong(0);
        QueueEvent(help);
        return;
    }
    event.Skip();
}

void MainFrame::OnUpdateStatusBar(wxUpdateUIEvent& event)
{
    if (m_StatusBar)
    {
        wxString file;
        if (m_TLELoaded && !m_TLEFileName.empty())
            file = wxFileName(m_TLEFileName).GetFullName();
        m_StatusBar->SetStatusText(file, 2);
        m_StatusBar->SetStatusText(m_TLELoaded ? m_TLE.name : wxString(), 1);
        wxString size;
        if (m_PlotPanel)
        {
            const wxSize s = ChartSize();
            size = wxString::Format("(%i,%i)", s.GetWidth(), s.GetHeight());
        }
        m_StatusBar->SetStatusText(size, 3);
    }
    event.Skip();
}

// TODO(window events): the enable rules of the menu items and panel controls.
void MainFrame::OnUpdateMenu(wxUpdateUIEvent& event)
{
    event.Skip();
}

void MainFrame::OnUpdateControls(wxUpdateUIEvent& event)
{
    event.Skip();
}

// The chart panel asks for this when its size no longer matches its drawing.
void MainFrame::OnRefresh(wxCommandEvent&)
{
    if (m_PlotPanel)
        m_PlotPanel->ResetBitmap();
    ScaleFonts();
    RedrawPlot();
}

// Commands of later work. Their menu items are disabled (CreateControls).
void MainFrame::OnTLELoad(wxCommandEvent&) {}
void MainFrame::OnTLESave(wxCommandEvent&) {}
void MainFrame::OnClearTLE(wxCommandEvent&) {}
void MainFrame::OnLoadHorizon(wxCommandEvent&) {}
void MainFrame::OnSaveImage(wxCommandEvent&) {}
void MainFrame::OnSaveList(wxCommandEvent&) {}
void MainFrame::OnRecent(wxCommandEvent&) {}
void MainFrame::OnDelRecent(wxCommandEvent&) {}
void MainFrame::OnITUTopo(wxCommandEvent&) {}
void MainFrame::OnCity(wxCommandEvent&) {}
void MainFrame::OnUserCity(wxCommandEvent&) {}
void MainFrame::OnSetDefaultSite(wxCommandEvent&) {}
void MainFrame::OnAmgCoord(wxCommandEvent&) {}
void MainFrame::OnDownloadTLE(wxCommandEvent&) {}
void MainFrame::OnSortTLE(wxCommandEvent&) {}
void MainFrame::OnStandardPlot(wxCommandEvent&) {}
void MainFrame::OnZenithPlotAzEl(wxCommandEvent&) {}
void MainFrame::OnZenithPlotXY1(wxCommandEvent&) {}
void MainFrame::OnZenithPlotXY2(wxCommandEvent&) {}
void MainFrame::OnSaveFonts(wxCommandEvent&) {}
void MainFrame::OnLoadFonts(wxCommandEvent&) {}
void MainFrame::OnModTLE(wxCommandEvent&) {}
void MainFrame::OnOptions(wxCommandEvent&) {}
void MainFrame::OnAbout(wxCommandEvent&) {}
void MainFrame::OnHelpMain(wxCommandEvent&) {}
void MainFrame::OnHelpContext(wxCommandEvent&) {}
void MainFrame::OnLicence(wxCommandEvent&) {}
void MainFrame::OnCheckUpdate(wxCommandEvent&) {}
void MainFrame::OnBrowseMap(wxCommandEvent&) {}
void MainFrame::OnControlChange(wxCommandEvent&) {}
