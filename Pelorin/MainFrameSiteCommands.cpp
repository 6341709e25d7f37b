// The site commands: a major city, a place of the user's own file, an
// Australian Map Grid position, a click on the world map, and the altitude
// estimated from the ITU-R height grid.
#include "Pelorin/MainFrame.h"

#include "Common/AMGEntryDlg.h"
#include "Common/CitySelectDlg.h"
#include "Common/Log.h"
#include "Common/MapList.h"
#include "Common/Platform.h"
#include "Common/zwxFileCommon.h"
#include "Pelorin/MapDlg.h"
#include "Pelorin/PreferencesValues.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{
// Moves the site to a place chosen in a dialog, or estimates its altitude from the height grid.
// Commands that move the site write the decimal position, let SplitSiteCoordinates fill the
// degree, minute and second fields and the window, and end in Recalculate, which reads those
// fields back. Recalculate drops the site name once the position leaves the reference in
// m_PrevLatitude and m_PrevLongitude, so a picked place sets that reference too. Altitude is held
// in metres and kilometres, written together.
const char* const Source = "Pelorin/MainFrame";
const double MetresPerKm = 1000;

} // namespace

// With ask set, the user decides on the estimate, and a missing grid is reported with the altitude
// left alone. Without it the estimate is taken silently, and a missing grid means 0. The entries
// are read first, so a caller that changed the altitude must already have transferred it to the
// window, or the old text overwrites it.
void MainFrame::GetITUTopo(bool ask, const wxString& prefix)
{
    TransferDataFromWindow();
    if (m_Topo->loaded)
    {
        const double h = m_Topo->GetHeight(m_Latitude, m_Longitude);
        if (!ask)
        {
            // Heights come in kilometres: 0.25 gives 250 m. A negative height is raised to 0 when
            // nobody is asked.
            m_AltitudeKm = std::max(0.0, h);
            m_AltitudeM = m_AltitudeKm * MetresPerKm;
        }
        else if (h == 0)
        {
            m_AltitudeKm = 0;
            m_AltitudeM = 0;
        }
        else
        {
            const wxString question = prefix +
                wxString::Format(_("The estimated altitude from ITU-R data is %1.0f metres.\n\n"
                                   "Do you want to use this altitude?\n"),
                                 h * MetresPerKm);
            wxMessageDialog box(this, question, _("Altitude Estimate"), wxYES_NO);
            if (box.ShowModal() == wxID_YES)
            {
                m_AltitudeKm = h;
                m_AltitudeM = h * MetresPerKm;
            }
        }
    }
    else if (ask)
    {
        PZ_LOG_ERROR(Source, "MainFrame::GetITUTopo")(_("ITUR Topo Data not loaded!\n%s"),
                                                      ITURTopo::DefaultPath());
    }
    else
    {
        m_AltitudeKm = 0;
        m_AltitudeM = 0;
    }
    TransferDataToWindow();
    Recalculate(true);
}

void MainFrame::OnITUTopo(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnITUTopo");
    m_HelpContextId = 12;
    GetITUTopo(true, wxEmptyString);
    m_HelpContextId = 0;
}

// The reference is set before SplitSiteCoordinates, which wraps the longitude and takes the
// reference along only while the two are equal: 200 becomes -160 in both. Recalculate then finds
// no move and keeps the picked name. Altitude and recalculation are left to the caller.
void MainFrame::TakePickedPlace(const CitySelectDlg& picker)
{
    m_Latitude = picker.lat;
    m_Longitude = picker.lon;
    m_SiteName = PreferencesValues::SiteName(picker.name);
    m_PrevLongitude = m_Longitude;
    m_PrevLatitude = m_Latitude;
    m_SiteIsDefault = false;
    SplitSiteCoordinates();
    UpdateSiteLabel();
}

void MainFrame::OnCity(wxCommandEvent& event)
{
    ClearStatus("MainFrame::OnCity");
    TransferDataFromWindow();
    m_HelpContextId = 13;
    const wxString path = Platform::ProgramFolder() + wxFILE_SEP_PATH + CityFileName;
    if (!wxFileName::FileExists(path))
    {
        qzFileCommon::FileNotFoundMessage(path);
    }
    else
    {
        wxBusyCursor busy(&Platform::BusyCursor());
        MapList places;
        if (places.LoadFile(path))
        {
            CitySelectDlg picker(this, -1, _("Select City:"));
            picker.mapList = &places;
            picker.splitNames = true;
            picker.fileName = qzFileCommon::GetFullName(path);
            if (picker.ShowModal() == wxID_OK && picker.selected)
            {
                TakePickedPlace(picker);
                TransferDataFromWindow();
                if (m_Topo->loaded)
                {
                    m_AltitudeKm = std::max(0.0, m_Topo->GetHeight(m_Latitude, m_Longitude));
                    m_AltitudeM = m_AltitudeKm * MetresPerKm;
                }
                else
                {
                    m_AltitudeKm = 0;
                    m_AltitudeM = 0;
                }
                TransferDataToWindow();
                Recalculate(true);
            }
        }
    }
    m_HelpContextId = 0;
    event.Skip();
}

void MainFrame::OnUserCity(wxCommandEvent& event)
{
    ClearStatus("MainFrame::OnUserCity");
    TransferDataFromWindow();
    m_HelpContextId = 14;
    wxString path;
    wxString extension;
    if (qzFileCommon::ChooseInFile(this, MapListInputWildcard, m_LastPath, path, extension,
                                   _("Select User Input File...")) == wxID_OK)
    {
        wxBusyCursor busy(&Platform::BusyCursor());
        MapList places;
        if (places.LoadFile(path))
        {
            CitySelectDlg picker(this, -1, _("Select City:"));
            picker.mapList = &places;
            picker.splitNames = false;
            picker.fileName = qzFileCommon::GetFullName(path);
            if (picker.ShowModal() == wxID_OK && picker.selected)
            {
                TakePickedPlace(picker);
                // An altitude of -9999 or lower counts as none; anything above is taken as metres,
                // so 35 gives 0.035 km.
                if (picker.alt > -9999)
                {
                    m_AltitudeM = picker.alt;
                    m_AltitudeKm = picker.alt / MetresPerKm;
                    TransferDataToWindow();
                    Recalculate(true);
                }
                else
                {
                    // The 0 must reach the window before GetITUTopo reads the entries back.
                    // Otherwise the former site's altitude would return, and stay if the user
                    // answers No.
                    m_AltitudeM = 0;
                    m_AltitudeKm = 0;
                    TransferDataToWindow();
                    GetITUTopo(true, _("Selected Location does not include valid altitude "
                                       "data.\n\n"));
                }
            }
        }
    }
    m_HelpContextId = 0;
    event.Skip();
}

void MainFrame::OnAmgCoord(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnAmgCoord");
    m_HelpContextId = 5;
    AMGEntryDlg entry(this, -1, _("Enter AMG Coordinates"));
    entry.singlePoint = true;
    if (entry.ShowModal() == wxID_OK && entry.point == 1)
    {
        m_Latitude = entry.latitude;
        m_Longitude = entry.longitude;
        m_SiteName.clear();
        m_PrevLatitude = m_Latitude;
        m_PrevLongitude = m_Longitude;
        // Cleared before SplitSiteCoordinates, whose transfer puts the 0 in the window for
        // GetITUTopo to read.
        m_AltitudeKm = 0;
        m_AltitudeM = 0;
        m_SiteIsDefault = false;
        SplitSiteCoordinates();
        UpdateSiteLabel();
        GetITUTopo(true, wxEmptyString);
    }
    m_HelpContextId = 0;
}

// Half a minute or more rounds up and carries into the degrees: 33 59 30 becomes 34 0 0, while 33
// 51 29.9 becomes 33 51 0. The fields hold magnitudes, with the hemisphere kept apart, so south
// and west round away from zero too.
void MainFrame::RoundToWholeMinutes(double& degrees, double& minutes, double& seconds)
{
    if (seconds >= 30)
    {
        minutes += 1;
        if (minutes >= 60)
        {
            minutes = 0;
            degrees += 1;
        }
    }
    seconds = 0;
}

void MainFrame::OnBrowseMap(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnBrowseMap");
    TransferDataFromWindow();
    // Takes typed entries into m_Latitude and m_Longitude, which the map starts from. Passing
    // false leaves out the pass and the redraw, which follow after OK.
    Recalculate(false);
    MapDlg picker(this, -1, _("World Map - click to select new location."));
    picker.lat = m_Latitude;
    picker.lon = m_Longitude;
    picker.siteName = m_SiteName;
    picker.showGrid = m_MapGrid;
    m_HelpContextId = 4;
    if (picker.ShowModal() == wxID_OK)
    {
        if (picker.changed)
        {
            m_SiteName.clear();
            m_Latitude = picker.lat;
            m_Longitude = picker.lon;
            SplitSiteCoordinates();
            // Where rounding changes the fields, Recalculate no longer finds them equal to the
            // split of the position and rebuilds it from them, so the site lands on the whole
            // minute.
            RoundToWholeMinutes(m_LatDeg, m_LatMin, m_LatSec);
            RoundToWholeMinutes(m_LonDeg, m_LonMin, m_LonSec);
        }
        TransferDataToWindow();
        SyncViewControls();
        Recalculate(true);
    }
    // Kept after Cancel as well, unlike the position.
    m_MapGrid = picker.showGrid;
    m_HelpContextId = 0;
}
