// The site entries: decimal site and degree, minute and second fields kept
// in step, the station label, the view and hemisphere radio buttons, and the
// recalculation queued after an edit.
#include "Pelorin/MainFrame.h"

#include "Common/Log.h"
#include "Common/World.h"

#include <wx/menu.h>
#include <wx/numformatter.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include <cmath>

namespace
{
const char* const Source = "Pelorin/MainFrame";

// Whole degrees, whole minutes and seconds rounded half up to 3 decimals,
// with the carry at 60 seconds and 60 minutes.
void SplitAngle(double value, double& degrees, double& minutes, double& seconds)
{
    const double a = std::fabs(value);
    double d = std::floor(a);
    const double mFraction = (a - d) * 60;
    double m = std::floor(mFraction);
    const double sScaled = (mFraction - m) * 60 * 1000;
    const double sFloor = std::floor(sScaled);
    double s = (sScaled - sFloor >= 0.5 ? sFloor + 1 : sFloor) / 1000;
    if (s >= 60)
    {
        s = 0;
        m += 1;
        if (m > 59)
        {
            m = 0;
            d += 1;
        }
    }
    degrees = d;
    minutes = m;
    seconds = s;
}

// The decimal angle the entry fields stand for. Fields that still show the
// split of the present value keep it exactly: seconds to 3 decimals cannot
// carry every double (151.2093 would come back as 151.20929999999998).
double FieldsToDegrees(double present, double* degrees, double* minutes, double* seconds,
                       bool positive)
{
    double d = 0, m = 0, s = 0;
    SplitAngle(present, d, m, s);
    if (positive == (present >= 0) && *degrees == d && *minutes == m && *seconds == s)
        return present;
    return CWorld::DMSToDegrees(degrees, minutes, seconds, positive);
}

// The same meridian within -180..180. The longitude entries take up to 360
// degrees either way, and the preferences and place files may hold such a
// value: no header, list or saved preference shows 200 degrees west.
double WrapLongitude(double longitude)
{
    if (!(std::fabs(longitude) > 180))
        return longitude;
    const double wrapped = std::remainder(longitude, 360.0);
    return wrapped == 0 ? 0.0 : wrapped; // never -0
}

// Whether the entry's text is a number its validator would take, as its
// transfer decides.
bool EntryComplete(wxTextCtrl* entry)
{
    if (!entry)
        return true;
    const auto* validator =
        dynamic_cast<const wxFloatingPointValidator<double>*>(entry->GetValidator());
    if (!validator)
        return true;
    const wxString text = entry->GetValue();
    double value = 0;
    if (text.empty() || !wxNumberFormatter::FromString(text, &value))
        return false;
    return value >= validator->GetMin() && value <= validator->GetMax();
}
} // namespace

wxString MainFrame::IncompleteSiteEntry() const
{
    const struct
    {
        wxTextCtrl* entry;
        const char* name;
    } entries[] = {{m_LatDegText, "Latitude"},  {m_LatMinText, "Latitude"},
                   {m_LatSecText, "Latitude"},  {m_LonDegText, "Longitude"},
                   {m_LonMinText, "Longitude"}, {m_LonSecText, "Longitude"},
                   {m_AltitudeText, "Altitude"}};
    for (const auto& e : entries)
        if (!EntryComplete(e.entry))
            return wxGetTranslation(e.name);
    return wxString();
}

// While an entry holds no value it can take, the site used is not the one
// shown: the status field says which entry, until they agree again.
void MainFrame::ReportIncompleteSite()
{
    const wxString entry = IncompleteSiteEntry();
    if (!entry.empty())
        PZ_LOG_STATUS(Source, "MainFrame::ReportIncompleteSite")(
            _("Site entry incomplete: %s"), entry);
}

void MainFrame::SplitSiteCoordinates()
{
    // The reference position follows when it is this very position, so
    // that the name just given stays.
    const double longitude = WrapLongitude(m_Longitude);
    if (m_PrevLongitude == m_Longitude)
        m_PrevLongitude = longitude;
    m_Longitude = longitude;
    m_LatNorth = m_Latitude >= 0;
    SplitAngle(m_Latitude, m_LatDeg, m_LatMin, m_LatSec);
    m_LonEast = m_Longitude >= 0;
    SplitAngle(m_Longitude, m_LonDeg, m_LonMin, m_LonSec);
    TransferDataToWindow();
    SyncViewControls();
}

void MainFrame::SyncViewControls()
{
    if (m_NorthRadio)
    {
        (m_LatNorth ? m_NorthRadio : m_SouthRadio)->SetValue(true);
        (m_LonEast ? m_EastRadio : m_WestRadio)->SetValue(true);
    }

    wxRadioButton* radio = m_HorizonPlotRadio;
    int item = ID_STANDARD_PLOT;
    if (m_ZenithView && !m_XYView)
    {
        radio = m_ZenithAzElRadio;
        item = ID_ZENITH_PLOT_AZEL;
    }
    else if (m_ZenithView && m_XOverY)
    {
        radio = m_ZenithXOverYRadio;
        item = ID_ZENITH_PLOT_XY1;
    }
    else if (m_ZenithView)
    {
        radio = m_ZenithYOverXRadio;
        item = ID_ZENITH_PLOT_XY2;
    }
    if (radio)
        radio->SetValue(true);
    if (wxMenuItem* menuItem = m_ViewMenu ? m_ViewMenu->FindItem(item) : nullptr)
    {
        // wxGTK remembers an item as checked after another item of its radio
        // group took the check, and then ignores checking it again.
        if (!menuItem->IsChecked())
            menuItem->wxMenuItemBase::Check(false);
        menuItem->Check(true);
    }

    UpdateSiteLabel();
}

void MainFrame::UpdateSiteLabel()
{
    if (!m_StationBox)
        return;
    wxString label = m_StationLabel;
    if (!m_SiteName.empty())
        label += " (" + m_SiteName.Left(22) + ")";
    // The name is shown as written: an "&" in it is no mnemonic. Set (and
    // the box painted again) only when it changes.
    wxStaticBox* box = m_StationBox->GetStaticBox();
    if (box->GetLabelText() == label)
        return;
    box->SetLabelText(label);
    box->Refresh(true);
}

void MainFrame::Recalculate(bool withPass)
{
    double latitude = FieldsToDegrees(m_Latitude, &m_LatDeg, &m_LatMin, &m_LatSec, m_LatNorth);
    double longitude = FieldsToDegrees(m_Longitude, &m_LonDeg, &m_LonMin, &m_LonSec, m_LonEast);

    // Each field is within its range, but 90 degrees with minutes or
    // seconds lies beyond the pole: keep the site that was there.
    if (!(latitude >= -90 && latitude <= 90))
    {
        PZ_LOG_MESSAGE(Source, "MainFrame::Recalculate")(
            _("The latitude entered, %s, lies beyond the pole.\n"
              "The site stays at %s, %s."),
            CWorld::FormatDMSScreen(latitude, true), CWorld::FormatDMSScreen(m_Latitude, true),
            CWorld::FormatDMSScreen(m_Longitude, false));
        latitude = m_Latitude;
        longitude = m_Longitude;
        SplitSiteCoordinates();
    }
    // Beyond 180 degrees the entries name a meridian the other way round:
    // hemisphere and entries turn to it.
    if (std::fabs(longitude) > 180)
    {
        longitude = WrapLongitude(longitude);
        m_LonEast = longitude >= 0;
        SplitAngle(longitude, m_LonDeg, m_LonMin, m_LonSec);
        if (m_EastRadio)
            (m_LonEast ? m_EastRadio : m_WestRadio)->SetValue(true);
    }
    m_Latitude = latitude;
    m_Longitude = longitude;

    if (std::fabs(m_PrevLongitude - m_Longitude) > 1.5e-4 ||
        std::fabs(m_PrevLatitude - m_Latitude) > 1.5e-4)
    {
        m_PrevLongitude = m_Longitude;
        m_PrevLatitude = m_Latitude;
        m_SiteIsDefault = false;
        if (!m_SiteName.empty())
        {
            m_SiteName.clear();
            UpdateSiteLabel();
        }
    }
    else if (m_SiteIsDefault && std::fabs(m_AltitudeKm - m_AltitudeM / 1000) > 0.001)
    {
        m_SiteIsDefault = false;
    }
    m_AltitudeKm = m_AltitudeM / 1000;

    TransferDataToWindow();
    UpdateSiteLabel();
    if (!withPass)
        return;

    // After a failed computation only confirmed track settings try again.
    if (m_TLELoaded && m_Sat.valid && !m_PassFailed)
    {
        bool aboveHorizon = false;
        m_PassFailed = !CalcTrack(m_Sat, aboveHorizon);
    }
    RedrawPlot();
}

void MainFrame::OnCalc(wxCommandEvent&)
{
    ClearSiteStatus("MainFrame::OnCalc");
    TransferDataFromWindow();
    Recalculate(true);
    ReportIncompleteSite();
}

void MainFrame::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    TransferDataFromWindow();
    const double altitudeKm = m_AltitudeM / 1000;
    const double latitude =
        FieldsToDegrees(m_Latitude, &m_LatDeg, &m_LatMin, &m_LatSec, m_LatNorth);
    const double longitude =
        FieldsToDegrees(m_Longitude, &m_LonDeg, &m_LonMin, &m_LonSec, m_LonEast);
    if (altitudeKm == m_AltitudeKm && latitude == m_Latitude && longitude == m_Longitude)
    {
        ReportIncompleteSite();
        return;
    }
    QueueCalc();
}

void MainFrame::OnChangeRadio(wxCommandEvent& event)
{
    ClearSiteStatus("MainFrame::OnChangeRadio");
    auto defaultScale = [this]() {
        m_AzLeft = -180;
        m_AzRight = 180;
        m_ElLower = 0;
        m_ElUpper = 90;
    };
    switch (event.GetId())
    {
    case ID_NORTH:
        m_LatNorth = true;
        break;
    case ID_SOUTH:
        m_LatNorth = false;
        break;
    case ID_EAST:
        m_LonEast = true;
        break;
    case ID_WEST:
        m_LonEast = false;
        break;
    case ID_HORIZON_PLOT:
        if (m_ZenithView)
            defaultScale();
        m_ZenithView = false;
        m_XYView = false;
        break;
    case ID_ZENITH_AZEL:
        defaultScale();
        m_XYView = false;
        m_ZenithView = true;
        break;
    case ID_ZENITH_XOVERY:
        defaultScale();
        m_ZenithView = true;
        m_XYView = true;
        m_XOverY = true;
        break;
    case ID_ZENITH_YOVERX:
        defaultScale();
        m_ZenithView = true;
        m_XYView = true;
        m_XOverY = false;
        break;
    default:
        break;
    }
    event.Skip();
    SyncViewControls();
    QueueCalc();
}

void MainFrame::SiteMinusTyped(bool latitude)
{
    if (latitude)
        m_LatNorth = false;
    else
        m_LonEast = false;
    wxRadioButton* radio = latitude ? m_SouthRadio : m_WestRadio;
    if (radio)
        radio->SetValue(true);
    // No recalculation here: the entry is still being typed. The focus
    // leaving it finds the site changed, as after any other edit.
}

void MainFrame::SiteKeyRefused(const wxString& message)
{
    m_SiteKeyRefusal = message;
    // Read whole: while it stands it takes the other fields' room.
    if (m_StatusBar)
        m_StatusBar->SetNote(message);
    PZ_LOG_STATUS(Source, "MainFrame::SiteKeyRefused")("%s", message);
}

// A refusal stands until an entry's text is edited: Tab, the focus moving
// on and the hemisphere buttons leave it, so a digit dropped from an entry
// is still said after the site has moved.
void MainFrame::ClearSiteStatus(const char* function)
{
    if (!m_SiteKeyRefusal.empty() && m_StatusBar &&
        m_StatusBar->GetStatusText(0) == m_SiteKeyRefusal)
        return;
    ClearStatus(function);
}

void MainFrame::SiteKeyTaken()
{
    if (m_SiteKeyRefusal.empty())
        return;
    // A newer message in the field, such as an incomplete entry, stays.
    if (m_StatusBar && m_StatusBar->GetStatusText(0) == m_SiteKeyRefusal)
        ClearStatus("MainFrame::SiteKeyTaken");
    m_SiteKeyRefusal.clear();
    if (m_StatusBar)
        m_StatusBar->SetNote(wxString());
}
