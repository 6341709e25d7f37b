/*
 * Builds the main window and sets the chart's starting fonts, colours and axis scale. The
 * constructor runs in a fixed order: the preferences are read, the window and its controls are
 * made, built-in defaults are filled in, and stored preferences are then applied on top. The two
 * default setters also serve the menu commands, which redraw the chart afterwards. Font heights
 * depend on the chart panel, so they are scaled only once that panel exists.
 */
#include "Pelorin/MainFrame.h"

#include "Common/AppIdentity.h"
#include "Common/Colours.h"
#include "Common/Log.h"
#include "Common/Platform.h"

#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/statbox.h>
#include <wx/stdpaths.h>

const wxString MainFrame::CityFileName = "majorcities.txt";
const wxString MainFrame::TLEDownloadURL = "https://celestrak.org/NORAD/elements/";

namespace
{
const char* const Source = "Pelorin/MainFrame";
} // namespace

MainFrame::MainFrame()
{
    m_Colours[8] = ColourRed; // the north marks; no reset touches it

    {
        // A language the system cannot provide keeps the C locale quietly.
        wxLogNull quiet;
        m_Locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    }

    m_LastPath = wxStandardPaths::Get().GetAppDocumentsDir();
    m_PointPath = m_LastPath;
    m_SatPath = m_LastPath;
    m_TrackStart = wxDateTime::Now();
    m_HelpContextId = 0;

    // Must leave an object in m_StartPreferences even when the file is unreadable: two of the
    // readers below dereference it without a test.
    ReadStartPreferences();
    // On failure the frame is left without a window handle, which MainApp::OnInit tests before
    // deleting it.
    if (!Create())
        return;

    wxIcon icon = Platform::LoadIconByName("programicon");
    if (icon.IsOk())
        SetIcon(icon);
    SetTitle(AppName());
    // The size at this point becomes the minimum, so this comes before a stored size is applied.
    SetMinSize(GetSize());

    m_Notification = new Platform::Notification();

    m_StationLabel = m_StationBox->GetStaticBox()->GetLabelText();
    LoadStartupSettings(*m_StartPreferences);
    UpdateSiteLabel();

    m_Title = "SATELLITE ORBIT VISIBLE FROM EARTH STATION";
    wxBitmap sky = Platform::LoadBitmapByName("sky1");
    if (sky.IsOk())
        m_SkyBitmap = new wxBitmap(sky);
    m_BackgroundType = 1;
    m_BackgroundLocation = 1;
    m_Horizon.Clear();

    SetDefaultFonts();
    SetDefaultColours();

    m_VersionText = AppVersionText();
    m_ElLower = 0;
    m_ElUpper = 90;
    m_AzLeft = -180;
    m_AzRight = 180;

    // Runs after the defaults above, which would otherwise overwrite what it loads. With an
    // unreadable file the defaults stand.
    if (!m_PreferencesUnreadable)
        LoadPreferences(*m_StartPreferences);
    ApplyStoredWindowSize(*m_StartPreferences);
    // Dropped only after its last reader; ChooseNormalSize takes no preferences.
    m_StartPreferences.reset();
    ChooseNormalSize();
}

MainFrame::~MainFrame()
{
    delete m_FileHistory;
    m_FileHistory = nullptr;
    delete m_SkyBitmap;
    m_SkyBitmap = nullptr;
    delete m_BackBitmap;
    m_BackBitmap = nullptr;
    // Normally gone with the close handler; a window destroyed without
    // closing must not leave it behind.
    delete m_Notification;
    m_Notification = nullptr;
}

bool MainFrame::Create()
{
    if (!wxFrame::Create(nullptr, wxID_ANY, AppName(), wxDefaultPosition, wxDefaultSize,
                         wxDEFAULT_FRAME_STYLE, "frame"))
        return false;
    CreateControls();
    // The About item of the system menu (AboutMenuId) is not added: GTK
    // windows have no system menu. Help > About stays.
    return true;
}

// ---- Chart fonts and colours ------------------------------------------------

namespace
{
wxFont DefaultFont(bool bold)
{
    // Width 0 lets the toolkit choose the width from the height. The 16 pixels last only until
    // ScaleFonts runs with a chart panel.
    return wxFont(wxSize(0, 16), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                  bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false, "Arial",
                  wxFONTENCODING_DEFAULT);
}
} // namespace

void MainFrame::SetDefaultFonts()
{
    m_FontFactors[7] = 2.5;
    m_Fonts[7] = DefaultFont(true);
    m_FontFactors[6] = 1.23;
    m_Fonts[6] = DefaultFont(false);
    m_FontFactors[5] = 2.0;
    m_Fonts[5] = DefaultFont(true);
    m_FontFactors[4] = 1.0;
    m_Fonts[4] = DefaultFont(false);
    m_FontFactors[3] = 1.2;
    m_Fonts[3] = DefaultFont(false);
    m_FontFactors[2] = 0.8;
    m_Fonts[2] = DefaultFont(false);
    m_FontFactors[1] = 0.6;
    m_Fonts[1] = DefaultFont(true);
    m_FontFactors[0] = 0.6;
    m_Fonts[0] = DefaultFont(true);
    m_Fonts[8] = DefaultFont(true);
    // Fonts 9 to 11 are copies, so 3, 1 and 0 must already be set. Font 8 borrows only the factor
    // of font 2, not its weight.
    m_Fonts[9] = m_Fonts[3];
    m_Fonts[10] = m_Fonts[1];
    m_Fonts[11] = m_Fonts[0];
    ScaleFonts();
}

void MainFrame::SetDefaultColours()
{
    m_Colours[4] = ColourWhite;
    m_Colours[5] = ColourSkyBlue;
    m_Colours[3] = ColourBlack;
    m_Colours[7] = ColourRed;
    m_Colours[2] = ColourBlack;
    m_Colours[0] = ColourDarkBrown;
    m_Colours[1] = ColourDarkGreen;
    m_Colours[6] = ColourGrey;
    m_BackTopColour = ColourWhite;
    m_BackBottomColour = ColourWhite;
}

// Pixel heights follow the chart's height: fonts 0 to 7 by their own
// factors, the derived fonts 8 to 11 by multiples of those of 2, 3, 1 and 0.
void MainFrame::ScaleFonts()
{
    if (!m_PlotPanel)
        return;
    for (int i = 0; i < 8; ++i)
        m_PlotPanel->ScaleFont(m_Fonts[i], m_FontFactors[i]);
    // With the default factors, fonts 8 and 9 both come to 0.96 (0.8 * 1.2 and 1.2 * 0.8), and
    // fonts 10 and 11 to 0.498 (0.6 * 0.83).
    m_PlotPanel->ScaleFont(m_Fonts[8], m_FontFactors[2] * 1.2);
    m_PlotPanel->ScaleFont(m_Fonts[9], m_FontFactors[3] * 0.8);
    m_PlotPanel->ScaleFont(m_Fonts[10], m_FontFactors[1] * 0.83);
    m_PlotPanel->ScaleFont(m_Fonts[11], m_FontFactors[0] * 0.83);
}

void MainFrame::OnDefFonts(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnDefFonts");
    // Replaces all twelve fonts and eight factors, but draws nothing itself, hence the redraw.
    SetDefaultFonts();
    RedrawPlot();
}

void MainFrame::OnDefColours(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnDefColours");
    SetDefaultColours();
    RedrawPlot();
}

// ---- Helpers ------------------------------------------------------------------

void MainFrame::ClearStatus(const char* function)
{
    PZ_LOG_STATUS(Source, function)("");
}

wxSize MainFrame::ChartSize() const
{
    if (!m_PlotPanel || !m_PlotPanel->bitmap)
        return wxSize(0, 0);
    return m_PlotPanel->bitmap->GetSize();
}

void MainFrame::QueueCalc()
{
    // The event queue takes ownership of the event and delivers it after the current handler
    // returns. It is sent as a button event, so the handler must be bound to that type with
    // ID_CALC. Calls are not merged: two calls queue two recalculations.
    QueueEvent(new wxCommandEvent(wxEVT_BUTTON, ID_CALC));
}
