// The main window: owner of the whole working state (site, element set and
// satellite, track settings, pass, horizon profile, height grid, chart view,
// scales, limits, fonts, colours, background), its menus, control panel,
// status bar and chart panel.
#pragma once

#include "Common/AzElTrack.h"
#include "Common/CheckUpdatesCurl.h"
#include "Common/HorizonList.h"
#include "Common/ITURTopo.h"
#include "Common/NoradSat.h"
#include "Common/OrbitRunCache.h"
#include "Common/PlotPanel.h"
#include "Common/TLEData.h"
#include "Pelorin/HelpController.h"
#include "Pelorin/Ids.h"
#include "Pelorin/StatusNoteBar.h"
#include "Pelorin/ZOVAzElLabels.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <array>
#include <memory>

class CitySelectDlg;
class wxButton;
class wxCheckBox;
class wxFileConfig;
class wxFileHistory;
class wxMenu;
class wxMenuBar;
class wxPanel;
class wxRadioButton;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;
class wxChildFocusEvent;
class TLEList;

// All that the antenna-limit hatching reads, kept as a layer of the chart.
struct LimitsHatching
{
    bool azEl = false, xy = false, sky = false, xOverY = false;
    // azimuth left, right, elevation lower, upper, X lower, upper, Y lower, upper
    std::array<double, 8> limits{};
    std::array<double, 4> window{}; // the chart's azimuth left, right, elevation lower, upper
    wxColour hatch;
    bool operator==(const LimitsHatching& o) const
    {
        return azEl == o.azEl && xy == o.xy && sky == o.sky && xOverY == o.xOverY &&
               limits == o.limits && window == o.window && hatch == o.hatch;
    }
};

// All that the background over the whole chart panel is drawn from.
struct ChartBackground
{
    wxColour fill;        // the panel's colour beneath
    int type = 0;         // 1 the sky picture, 2 the user's picture, 3 a gradient
    wxBitmap image;       // held: its data cannot give way to another picture's
    wxColour top, bottom; // the gradient's
    bool operator==(const ChartBackground& o) const
    {
        return fill == o.fill && type == o.type && image.IsSameAs(o.image) && top == o.top &&
               bottom == o.bottom;
    }
};

namespace Platform
{
class Notification;
}


class MainFrame : public wxFrame
{
public:
    MainFrame();
    ~MainFrame() override;

    bool Create();

    // ---- Construction (MainFrame.cpp, MainFrameMenus.cpp, MainFrameControls.cpp)
    void CreateControls();
    wxMenuBar* CreateMenuBar();
    wxMenu* CreateFileMenu();
    wxMenu* CreateToolsMenu();
    wxMenu* CreateViewMenu();
    wxMenu* CreateHelpMenu();

    // ---- Site entry (MainFrameSite.cpp)
    void SplitSiteCoordinates();
    void SyncViewControls();
    void UpdateSiteLabel();
    void Recalculate(bool withPass);
    // The pass of sat over the track window into m_Track and m_Labels (MainFramePass.cpp).
    // False only when it could not be computed; a window with nothing above
    // the horizon is computed (true) with aboveHorizon false and both lists empty.
    bool CalcTrack(NoradSat& sat, bool& aboveHorizon);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnChangeRadio(wxCommandEvent& event);
    void OnCalc(wxCommandEvent& event);
    // Keys typed into the site entries, as their validators report them: a
    // minus sign first in a degrees entry picks the southern (latitude) or
    // western hemisphere; a refused key says in the status field what the
    // entry takes, until the next key that changes an entry's text.
    void SiteMinusTyped(bool latitude);
    void SiteKeyRefused(const wxString& message);
    void SiteKeyTaken();
    // The status field cleared by a site change, unless it shows a refusal.
    void ClearSiteStatus(const char* function);
    wxString m_SiteKeyRefusal; // the refusal last put in the status field

    // ---- Chart fonts and colours
    void SetDefaultFonts();
    void SetDefaultColours();
    void ScaleFonts();
    void RedrawPlot();
    void OnDefFonts(wxCommandEvent& event);
    void OnDefColours(wxCommandEvent& event);

    // ---- Charts and their layers (MainFrameChartFrame.cpp,
    //      MainFrameHorizonChart.cpp, MainFrameSkyChart.cpp, MainFrameLayers.cpp)
    void DrawStandardPlot();
    void DrawZenithPlot();
    void DrawTrack();
    void DrawHorizon();
    void DrawHorizonLabels();
    void DrawAntennaLimits();
    // The true-north and magnetic-north marks (declination in degrees east).
    void DrawNorthMarks(double declination);
    // The axis scale back to the default for an axis whose ends cannot be drawn.
    void SanitiseAxisScale();
    // Text shared by both charts (MainFrameChartFrame.cpp). The smallest
    // pixel height the chart fonts take at the panel's present size; the
    // title at x (centred there or starting there) with its bottom at 93,
    // scaled down to fit; the header lines one line height apart from
    // firstBottom down, kept below the title, each scaled down to fit; the
    // information block's lines above the chart's own ones.
    int SmallestChartFont() const;
    static constexpr int ChartPanelMinWidth = 520;
    // The background over the whole panel when it goes there, and the
    // title; titleBox receives the title's box.
    void DrawChartBase(wxRect& titleBox);
    void DrawPlotAreaBackground(const wxRect& area);
    // The plot area's background and frame (horizon chart) or the polar
    // set-up and the disc (full-sky chart), drawing only when draw is set.
    void DrawStandardPlotArea(bool draw);
    void SetUpSkyDisc(bool draw);
    wxRect DrawChartTitle(double x, bool centred);
    // The header lines below the title; a line in the rows of beside (the
    // full-sky disc) ends before it.
    void DrawChartHeader(const std::vector<wxString>& lines, double x, bool centred,
                         double firstBottom, const wxRect& titleBox,
                         const wxRect& beside = wxRect());
    std::vector<wxString> InfoBlockLines() const;
    // The horizon profile's shape, from its points in order round the sky
    // (azimuths increasing; a closed profile ends on its first point one
    // turn on), on either chart (MainFrameLayers.cpp).
    void DrawSkyHorizonShape(const std::vector<PlotPoint>& profile, bool closed);
    void DrawChartHorizonShape(const std::vector<PlotPoint>& profile, bool closed);

    // ---- Chart frame (MainFrameChartFrame.cpp)
    void LoadBackBitmap();

    // ---- Preferences (MainFramePrefs.cpp). The file is read once at start
    // into m_StartPreferences, which the start-up readers are given, and once
    // at close. The savers return whether the file was written; they notify
    // their own failures.
    void ReadStartPreferences();
    bool LoadStartupSettings(const wxFileConfig& config);
    bool LoadPreferences(const wxFileConfig& config);
    bool SavePreferences();
    void DoNotify(const wxString& text);
    // The stored window size, kept within the display, and INIT/MAX.
    void ApplyStoredWindowSize(const wxFileConfig& config);
    // The recent files from the group "Recent", when the file exists.
    void LoadFileHistory(wxFileConfig& config);
    // The close's writes, into the file read once more: the folders (false
    // when the first is refused), then INIT/MAX, the size of a window that
    // is not maximised and the recent files; one save, a failure notified.
    bool SavePaths(wxFileConfig& config);
    void SaveWindowState(wxFileConfig& config);
    void SavePreferencesAtClose();

    // ---- Enable rules (MainFrameEvents.cpp)
    // Whether the rules enable menu command id; listed false for a command
    // the rules leave alone.
    bool MenuCommandEnabled(int id, bool& listed) const;

    // ---- Window events
    void OnRefresh(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnShow(wxShowEvent& event);
    void OnUpdateStatusBar(wxUpdateUIEvent& event);
    void OnUpdateMenu(wxUpdateUIEvent& event);
    void OnUpdateControls(wxUpdateUIEvent& event);

    // ---- Element sets (MainFrameTLE.cpp)
    // Forgets the element set, the pass and its labels; no redraw.
    void ClearTLE();
    // Picks one set of a freshly read list (the picker for two or more),
    // decodes it and goes on to the track settings.
    void SelectTLE(TLEList& list);
    // The track-settings dialog; on OK takes the settings and computes the pass.
    void ModTLETrack();

    // ---- Commands of the menus and the panel
    void OnTLELoad(wxCommandEvent& event);
    void OnTLESave(wxCommandEvent& event);
    void OnClearTLE(wxCommandEvent& event);
    void OnLoadHorizon(wxCommandEvent& event);
    void OnSaveImage(wxCommandEvent& event);
    void OnSaveList(wxCommandEvent& event);
    void OnRecent(wxCommandEvent& event);
    void OnDelRecent(wxCommandEvent& event);
    void OnITUTopo(wxCommandEvent& event);
    void OnCity(wxCommandEvent& event);
    void OnUserCity(wxCommandEvent& event);
    void OnSetDefaultSite(wxCommandEvent& event);
    void OnAmgCoord(wxCommandEvent& event);
    void OnDownloadTLE(wxCommandEvent& event);
    void OnSortTLE(wxCommandEvent& event);
    void OnStandardPlot(wxCommandEvent& event);
    void OnZenithPlotAzEl(wxCommandEvent& event);
    void OnZenithPlotXY1(wxCommandEvent& event);
    void OnZenithPlotXY2(wxCommandEvent& event);
    void OnDefaultAxes(wxCommandEvent& event);
    void OnSaveFonts(wxCommandEvent& event);
    void OnLoadFonts(wxCommandEvent& event);
    void OnModTLE(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnHelpMain(wxCommandEvent& event);
    void OnHelpContext(wxCommandEvent& event);
    void OnLicence(wxCommandEvent& event);
    void OnCheckUpdate(wxCommandEvent& event);
    void OnBrowseMap(wxCommandEvent& event);
    void OnControlChange(wxCommandEvent& event);

    // ---- Site commands (MainFrameSiteCommands.cpp)
    // The terrain height of the site from the ITU-R grid into the altitude:
    // offered in a question after prefix when ask, else taken (never below 0).
    void GetITUTopo(bool ask, const wxString& prefix);
    // The place chosen in a city picker becomes the named site.
    void TakePickedPlace(const CitySelectDlg& picker);
    // Degrees, minutes and seconds rounded to whole minutes (30 seconds and
    // more round up, 60 minutes carry into the degrees).
    static void RoundToWholeMinutes(double& degrees, double& minutes, double& seconds);

    // The About item of the system menu: the smallest multiple of 16 above
    // every id of the table. GTK shows no system menu; the id stays routed.
    static constexpr int AboutMenuId = (ID_SPARE + 16) / 16 * 16;
    // The major-city list in the program folder.
    static const wxString CityFileName;
    // The element-set catalogue page opened by Tools > "Download a TLE File".
    static const wxString TLEDownloadURL;

    // ---- Control panel (set by CreateControls)
    wxPanel* m_ControlPanel = nullptr;
    wxRadioButton* m_HorizonPlotRadio = nullptr;
    wxRadioButton* m_ZenithAzElRadio = nullptr;
    wxRadioButton* m_ZenithXOverYRadio = nullptr;
    wxRadioButton* m_ZenithYOverXRadio = nullptr;
    wxStaticText* m_LatitudeLabel = nullptr;
    wxTextCtrl* m_LatDegText = nullptr;
    wxStaticText* m_LatDegUnit = nullptr;
    wxTextCtrl* m_LatMinText = nullptr;
    wxStaticText* m_LatMinUnit = nullptr;
    wxTextCtrl* m_LatSecText = nullptr;
    wxStaticText* m_LatSecUnit = nullptr;
    wxRadioButton* m_NorthRadio = nullptr;
    wxRadioButton* m_SouthRadio = nullptr;
    wxStaticText* m_LongitudeLabel = nullptr;
    wxTextCtrl* m_LonDegText = nullptr;
    wxStaticText* m_LonDegUnit = nullptr;
    wxTextCtrl* m_LonMinText = nullptr;
    wxStaticText* m_LonMinUnit = nullptr;
    wxTextCtrl* m_LonSecText = nullptr;
    wxStaticText* m_LonSecUnit = nullptr;
    wxRadioButton* m_EastRadio = nullptr;
    wxRadioButton* m_WestRadio = nullptr;
    wxStaticText* m_AltitudeLabel = nullptr;
    wxTextCtrl* m_AltitudeText = nullptr;
    wxStaticText* m_AltitudeUnit = nullptr;
    wxButton* m_MapButton = nullptr;
    wxCheckBox* m_ShowHorizonCheck = nullptr;
    wxCheckBox* m_ShowHorizonLabelsCheck = nullptr;
    wxCheckBox* m_ShowAntennaLimitsCheck = nullptr;
    wxCheckBox* m_ShowTimeLabelsCheck = nullptr;
    PlotPanel* m_PlotPanel = nullptr; // the chart panel
    wxStaticBoxSizer* m_StationBox = nullptr;

    // ---- State
    bool m_SiteIsDefault = true;
    bool m_PassFailed = false;
    Platform::Notification* m_Notification = nullptr; // reports preference-save failures
    // The preferences file as read at start, for the start-up readers;
    // dropped once the window is built.
    std::unique_ptr<wxFileConfig> m_StartPreferences;
    // The file could not be read at start: the close leaves it as it is
    // until a command of the user has written it.
    bool m_PreferencesUnreadable = false;
    StatusNoteBar* m_StatusBar = nullptr;
    wxMenu* m_FileMenu = nullptr;
    wxMenu* m_ToolsMenu = nullptr;
    wxMenu* m_ViewMenu = nullptr;
    wxFileHistory* m_FileHistory = nullptr; // owned
    int m_HelpContextId = 0;                // help topic of the open dialog; -1 display options
    wxString m_LastPath;                    // start folder of most file dialogs
    wxString m_PointPath;                   // kept in the preferences; no dialog uses it
    wxString m_SatPath;                     // start folder of the element-set dialogs
    bool m_StartMaximised = true;
    // The window has a size of its own to come back to from the maximised
    // state: one stored in the preferences, or the one it was shown at.
    bool m_HasNormalSize = false;
    wxSize m_NormalSize;         // the size to come back to from the maximised state
    bool m_WasMaximised = false; // maximised since it was shown
    bool m_LeftMaximised = false;
    void ChooseNormalSize();
    void FollowMaximisedState();
    wxBitmap* m_SkyBitmap = nullptr; // owned; background type 1
    wxString m_BackFilename;
    wxBitmap* m_BackBitmap = nullptr; // owned; background type 2
    wxColour m_BackTopColour{255, 255, 255};
    wxColour m_BackBottomColour{255, 255, 255};
    int m_BackgroundLocation = 1; // 0 the whole chart panel, 1 the plot area only
    int m_BackgroundType = 1;     // 0 none, 1 sky picture, 2 image file, 3 gradient
    wxString m_Title{"SATELLITE ORBIT VISIBLE FROM EARTH STATION"};
    wxLocale m_Locale;
    wxString m_EpochYearText;
    bool m_ZenithView = false; // full-sky chart (else the horizon chart)
    bool m_XYView = false;     // full-sky chart in X/Y mount angles
    bool m_XOverY = false;     // X over Y mount (else Y over X)
    wxString m_VersionText;
    TLEData m_TLE;  // the selected element set
    NoradSat m_Sat; // decoded from m_TLE, with its propagated orbit
    bool m_TLELoaded = false;
    wxString m_TLEFileName;
    wxDateTime m_TrackStart; // calendar fields read as UTC
    int m_TrackHours = 24;
    int m_TrackMinutes = 0;
    int m_LabelStepMinutes = 1;
    int m_LabelStepSeconds = 0;
    int m_TrackLineWidth = 2;
    AzElTrack m_Track; // the pass drawn on the chart
    ZOVAzElLabels m_Labels; // the time labels of the pass and the pointing-list writer
    bool m_TrackPresent = false;
    double m_AzRight = 180; // horizon chart axis scale, degrees
    double m_AzLeft = -180;
    double m_ElUpper = 90;
    double m_ElLower = 0;
    bool m_ShowAzElLimits = false;
    double m_LimElUpper = 90;
    double m_LimElLower = 0;
    double m_LimAzRight = 0;
    double m_LimAzLeft = 0;
    bool m_ShowXYLimits = false;
    double m_LimXLower = -90;
    double m_LimXUpper = 90;
    double m_LimYLower = -90;
    double m_LimYUpper = 90;
    wxString m_HorizonFile;
    bool m_UseHorizonFile = false;
    bool m_ShowHorizon = true;
    bool m_ShowHorizonLabels = false;
    bool m_ShowAntennaLimits = true;
    bool m_ShowTimeLabels = true;
    bool m_MapGrid = false;
    HorizonList m_Horizon; // the horizon profile
    int m_LastOptionsPage = 0;
    // The ITU-R height grid, about 18.7 MB: on the heap, loaded by the first show.
    std::unique_ptr<ITURTopo> m_Topo = std::make_unique<ITURTopo>();
    wxString m_StationLabel;
    wxString m_SiteName;
    double m_LonDeg = 151; // entry fields: degrees, minutes, seconds, never negative
    double m_LatDeg = 34;
    bool m_LatNorth = false;
    bool m_LonEast = true;
    double m_LatMin = 0;
    double m_LonMin = 0;
    double m_LonSec = 0;
    double m_LatSec = 0;
    double m_Longitude = 151.0; // decimal degrees, east positive
    double m_Latitude = -34.0;  // decimal degrees, north positive
    double m_AltitudeM = 0;     // altitude entry, metres above mean sea level
    double m_AltitudeKm = 0;
    double m_PrevLongitude = 151.0; // where the site name was given or the last move seen
    double m_PrevLatitude = -34.0;
    double m_FontFactors[8] = {};
    wxFont m_Fonts[12];
    wxColour m_Colours[9];

    // Where the update check asks for the version list (tests point it at a
    // server of their own).
    CheckUpdates::Options m_UpdateOptions;

    // ---- Work the chart keeps between redraws (MainFrameChartFrame.cpp)
    // Everything kept is looked up by all of its inputs on every redraw;
    // this forgets it all the same, for wherever the chart's settings are
    // changed wholesale (the options, a new background picture).
    void InvalidateChartCache();
    KeptLayer<LimitsHatching> m_KeptLimits{"antenna limits"};
    KeptLayer<std::array<double, 4>> m_KeptAxes{"horizon chart axes"}; // and grid
    // The background over the whole panel, kept as a picture.
    KeptLayer<ChartBackground> m_KeptBackground{"background"};
    // Whether the chart draws the background over the whole panel, and
    // what from.
    bool WholeBackground() const;
    ChartBackground Background() const;

    // ---- Start-up and site entries (MainFrameEvents.cpp, MainFrameSite.cpp)
    // Loads the height grid at the first show; a missing file is a status
    // line, a short or unreadable one an error.
    void LoadStartupTopo(const wxString& path = ITURTopo::DefaultPath());
    // The first site entry that is empty or out of range, by its label
    // ("Latitude"), or empty when every entry holds a value.
    wxString IncompleteSiteEntry() const;
    // Writes "Site entry incomplete: ..." to the status field when one is.
    void ReportIncompleteSite();

private:
    // ---- Output and help (MainFrameOutput.cpp, MainFrameHelp.cpp)
    // Writes the chart's bitmap as an image of that type, under a temporary
    // name renamed into place once complete; false after the write error.
    bool SaveChartImage(const wxString& path, wxBitmapType type);
    // Opens a written file: the browser for an HTML list, else the
    // application associated with its type.
    void OpenSavedFile(const wxString& path);
    // The application's help book; windows of tests have their own.
    HelpController* Help();
    // The section, or the contents when the book lacks it.
    void ShowHelpSection(int section);
    std::unique_ptr<HelpController> m_OwnHelp;

    // Clears the status bar's message field, as every command does first.
    void ClearStatus(const char* function);
    // The size of the chart panel's drawing, (0,0) without one.
    wxSize ChartSize() const;
    // Queues the recalculation command behind the event being handled.
    void QueueCalc();

    // ---- The pass's propagated orbits (MainFramePass.cpp)
    OrbitRunCache m_TrackOrbit; // of the chart track's last clean run
    OrbitRunCache m_LabelOrbit; // of the labels' last clean run

    wxDECLARE_EVENT_TABLE();
};
