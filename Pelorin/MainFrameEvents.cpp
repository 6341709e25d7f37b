// The main window's own events, and the commands whose work is still to
// come (their menu items are disabled until then).
#include "Pelorin/MainFrame.h"

#include "Common/Log.h"
#include "Common/Platform.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>

#include <algorithm>

// The size to come back to from the maximised state: the stored one, or
// without one the size the window starts with, nine tenths of the display's
// work area each way (at least the window's minimum). The layout size it
// has until then is the smallest it can be, with the chart's texts scaled
// down to match.
void MainFrame::ChooseNormalSize()
{
    m_NormalSize = GetSize();
    if (m_HasNormalSize)
        return;
    const wxRect area = Platform::WorkAreaOf(this);
    const wxSize minimum = GetMinSize();
    const wxSize start(std::max(minimum.GetWidth(), area.GetWidth() * 9 / 10),
                       std::max(minimum.GetHeight(), area.GetHeight() * 9 / 10));
    if (!area.IsEmpty() && start.GetWidth() <= area.GetWidth() &&
        start.GetHeight() <= area.GetHeight())
        m_NormalSize = start;
}

// The window manager gives a window maximised as it is first shown back
// the size it was mapped at before the toolkit had sized it (the layout
// size), whatever size it had been given: the first time the window leaves
// the maximised state it takes the size chosen above. Later changes are the
// window manager's, which by then knows the window's own size.
void MainFrame::FollowMaximisedState()
{
    if (m_LeftMaximised || !IsShown() || IsIconized())
        return;
    if (IsMaximized())
    {
        m_WasMaximised = true;
        return;
    }
    if (!m_WasMaximised)
        return;
    m_LeftMaximised = true;
    if (GetSize() == m_NormalSize || m_NormalSize.GetWidth() < 1)
        return;
    CallAfter(
        [this]
        {
            if (IsMaximized())
                return;
            const wxRect area = Platform::WorkAreaOf(this);
            SetSize(wxRect(area.GetPosition() + (area.GetSize() - m_NormalSize) / 2, m_NormalSize)
                        .Intersect(area.IsEmpty() ? wxRect(GetPosition(), m_NormalSize) : area));
        });
}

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
            LoadStartupTopo();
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

// The height grid cannot be shipped: its absence is no error at start, only
// a status line saying where the file is looked for. The field is left for
// the user to read; no later start-up step clears it.
void MainFrame::LoadStartupTopo(const wxString& path)
{
    if (!wxFileName::FileExists(path))
    {
        PZ_LOG_STATUS("Pelorin/MainFrame", "MainFrame::LoadStartupTopo")(
            _("Height grid not found: %s"), path);
        return;
    }
    m_Topo->LoadTopo(path); // a short or unreadable file is an error
}

void MainFrame::OnSize(wxSizeEvent& event)
{
    FollowMaximisedState();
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
    // The notification goes first: a save failure now is logged and shown
    // before the window goes, not put into a notification closed at once.
    if (m_Notification)
    {
        m_Notification->Close();
        delete m_Notification;
        m_Notification = nullptr;
    }
    SavePreferencesAtClose();
    wxLog::FlushActive();
    event.Skip();
}

void MainFrame::OnCharHook(wxKeyEvent& event)
{
    if (IsEnabled() && event.GetKeyCode() == WXK_F1)
    {
        // Ctrl+F1 is the accelerator of Help > View Help, but GTK's widgets
        // take it as their tooltip key before any accelerator is consulted.
        const int id = event.GetModifiers() == wxMOD_CONTROL ? wxID_HELP : wxID_HELP_CONTEXT;
        wxCommandEvent* help = new wxCommandEvent(wxEVT_MENU, id);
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
        m_StatusBar->SetStatusText(m_TLELoaded ? ShownName(m_TLE.name) : wxString(), 1);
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

bool MainFrame::MenuCommandEnabled(int id, bool& listed) const
{
    listed = true;
    switch (id)
    {
    case ID_LOAD_TLE:
    case ID_LOAD_HORIZON:
    case ID_DOWNLOAD_TLE:
    case ID_SORT_TLE:
    case ID_SAVE_PREFERENCES:
    case ID_LOAD_PREFERENCES:
    case ID_OPTIONS:
        return true;
    case ID_SAVE_TLE:
    case ID_CLEAR_TLE:
    case ID_TRACK_SETTINGS:
        return m_TLELoaded;
    // Nothing is saved while the entries show another site than the one used.
    case ID_SAVE_IMAGE:
        return (m_TrackPresent || (m_UseHorizonFile && m_ShowHorizon)) &&
               IncompleteSiteEntry().empty();
    case ID_SAVE_LIST:
        return m_TrackPresent && IncompleteSiteEntry().empty();
    case ID_SET_DEFAULT_SITE:
        return !m_SiteIsDefault;
    default:
        listed = false;
        return false;
    }
}

// Items are enabled in their menus directly, not through the event.
void MainFrame::OnUpdateMenu(wxUpdateUIEvent& event)
{
    bool listed = false;
    const bool enable = MenuCommandEnabled(event.GetId(), listed);
    if (!listed)
    {
        event.Skip();
        return;
    }
    for (wxMenu* menu : {m_FileMenu, m_ToolsMenu, m_ViewMenu})
    {
        if (menu && menu->FindItem(event.GetId()))
        {
            menu->Enable(event.GetId(), enable);
            break;
        }
    }
}

void MainFrame::OnUpdateControls(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    wxWindow* control = m_ControlPanel ? m_ControlPanel->FindWindow(id) : nullptr;
    if (control)
    {
        switch (id)
        {
        case ID_ZENITH_AZEL:
        case ID_ZENITH_XOVERY:
        case ID_ZENITH_YOVERX:
            control->Enable(true);
            break;
        case ID_SHOW_HORIZON:
        case ID_SHOW_HORIZON_LABELS:
            control->Enable(!m_Horizon.points.empty());
            break;
        case ID_SHOW_ANTENNA_LIMITS:
            control->Enable(m_ShowAzElLimits || m_ShowXYLimits);
            break;
        case ID_SHOW_TIME_LABELS:
            control->Enable(m_TrackPresent);
            break;
        default:
            break;
        }
    }
    event.Skip();
}

