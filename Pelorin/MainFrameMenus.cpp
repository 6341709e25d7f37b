// The main window's menus and its event table.
#include "Pelorin/MainFrame.h"

#include "Common/AppIdentity.h"

#include <wx/filehistory.h>
#include <wx/menu.h>

namespace
{
// The label carries the application's name, so it is put together at run time; the ampersand marks
// the mnemonic.
wxString AboutLabel()
{
    return "&About " + AppName() + "...";
}

// A stock item without help text: the toolkit gives an empty help text of a
// stock item its own ("Quit this program"), also through SetHelp.
class PlainStockItem : public wxMenuItem
{
public:
    PlainStockItem(wxMenu* menu, int id, const wxString& label) : wxMenuItem(menu, id, label)
    {
        // The base constructor has filled the text in by now, so clearing the member here, past
        // SetHelp, is what leaves it empty.
        m_help.clear();
    }
};
} // namespace

// Builds the menus and hands them to the bar, which owns them from Append on. The members kept for
// File, Tools and View only point into the bar and must not be deleted. The caller owns the bar
// until it gives it to the frame.
wxMenuBar* MainFrame::CreateMenuBar()
{
    wxMenuBar* bar = new wxMenuBar;
    m_FileMenu = CreateFileMenu();
    m_ToolsMenu = CreateToolsMenu();
    m_ViewMenu = CreateViewMenu();
    bar->Append(m_FileMenu, _("&File"));
    bar->Append(m_ToolsMenu, _("&Tools"));
    bar->Append(m_ViewMenu, _("&View"));
    bar->Append(CreateHelpMenu(), _("&Help"));
    return bar;
}

// Creates m_FileHistory besides the menu: each call allocates a new history and overwrites the
// pointer, so the menu bar should be created once per window.
wxMenu* MainFrame::CreateFileMenu()
{
    wxMenu* menu = new wxMenu;
    // Text after the tab is the keyboard shortcut. An item's id finds its handler in the event
    // table below, which calls OnUpdateMenu only for ids from ID_LOAD_TLE to ID_CHECK_UPDATE, so a
    // new item's id belongs within that range.
    menu->Append(ID_LOAD_TLE, _("&Load TLE Orbit Data\tCtrl+L"),
                 _("Load Satellite TLE from a file"));
    menu->Append(ID_SAVE_TLE, _("&Save TLE Data\tCtrl+S"), _("Save the current TLE to file"));
    menu->Append(ID_CLEAR_TLE, _("&Clear TLE Data\tCtrl+C"), _("Clear the current TLE data"));
    menu->AppendSeparator();
    menu->Append(ID_LOAD_HORIZON, _("Load &Horizon File"),
                 _("Load a Horizon Profile file and display."));
    menu->AppendSeparator();
    menu->Append(ID_SAVE_IMAGE, _("Save &Image"), _("Save the AzEl plot to an Image File"));
    menu->Append(ID_SAVE_LIST, _("Save &Pointing List"),
                 _("Save the Pointing Angle data to a List File"));
    menu->AppendSeparator();

    wxMenu* recent = new wxMenu;
    // Nine entries numbered from wxID_FILE1 end at wxID_FILE9, the range that the event table
    // sends to OnRecent. A longer history would use ids beyond it, whose clicks would not get
    // there.
    m_FileHistory = new wxFileHistory(9, wxID_FILE1);
    if (m_StartPreferences)
        LoadFileHistory(*m_StartPreferences);
    // UseMenu only registers the submenu for later changes; the files already loaded are put in by
    // the call after it. Loading comes first because wxFileHistory's own Load fills registered
    // menus, which could list the files twice.
    m_FileHistory->UseMenu(recent);
    m_FileHistory->AddFilesToMenu(recent);
    // The File menu owns the submenu from here on, while the history keeps a plain pointer to it,
    // so the history must not update its menus once the menu bar is gone.
    menu->AppendSubMenu(recent, "&Recent Files");

    menu->Append(ID_CLEAR_RECENT, _("Clear Recent History"), _("Delete list of recent files"));
    menu->AppendSeparator();
    // The item is given its menu as parent and is owned by it after Append. Being a
    // PlainStockItem, it shows no help text, unlike the entries above.
    menu->Append(new PlainStockItem(menu, wxID_EXIT, _("E&xit\tAlt+F4")));
    return menu;
}

wxMenu* MainFrame::CreateToolsMenu()
{
    wxMenu* menu = new wxMenu;
    menu->Append(ID_ITU_ALTITUDE, _("ITU Altitude Estimate"), _("ITU Altitude Estimate"));
    menu->AppendSeparator();
    menu->Append(ID_CITY, _("Major City Selection"), _("Major City Selection"));
    menu->Append(ID_USER_SITE, _("User Site Selection"), _("User Site Selection"));
    menu->AppendSeparator();
    menu->Append(ID_SET_DEFAULT_SITE, _("Set As Default Site"),
                 _("Set Current Location As Default Site"));
    menu->AppendSeparator();
    menu->Append(ID_AMG_COORD, _("Enter AMG Coordinates"), _("Enter AMG Coordinates"));
    menu->AppendSeparator();
    menu->Append(ID_DOWNLOAD_TLE, _("Download a TLE File"),
                 _("Open Celestrak web site in browser"));
    menu->Append(ID_SORT_TLE, _("Sort a TLE File..."), _("Sort a TLE file"));
    return menu;
}

wxMenu* MainFrame::CreateViewMenu()
{
    wxMenu* menu = new wxMenu;
    // Neighbouring radio items form one group, in which checking one clears the others, and the
    // separator ends it. An item of another kind put between them would split the four views into
    // two groups. wxWidgets starts with the first of a group checked.
    menu->AppendRadioItem(ID_STANDARD_PLOT, _("Standard Plot"),
                          _("Display Standard Az/El Horizon Plot"));
    menu->AppendRadioItem(ID_ZENITH_PLOT_AZEL, _("Full Sky Plot: Az-El"),
                          _("Display Fish-eye View Full Sky Az/El Plot"));
    menu->AppendRadioItem(ID_ZENITH_PLOT_XY1, _("Full Sky Plot: X over Y"),
                          _("Display Fish-eye View Full Sky X/Y Plot, X over Y mount"));
    menu->AppendRadioItem(ID_ZENITH_PLOT_XY2, _("Full Sky Plot: Y over X"),
                          _("Display Fish-eye View Full Sky X/Y Plot, Y over X mount"));
    menu->AppendSeparator();
    menu->Append(ID_DEFAULT_AXES, _("Default Axis Scale"), _("Reset Axis Scales to Default"));
    menu->AppendSeparator();
    menu->Append(ID_SAVE_PREFERENCES, _("Save Preferences"),
                 _("Save User Colour and Font Preferences"));
    menu->Append(ID_LOAD_PREFERENCES, _("Load Preferences"),
                 _("Load User Colour and Font Preferences"));
    menu->Append(ID_DEFAULT_FONTS, _("Default Fonts"), _("Reset to Default Fonts"));
    menu->Append(ID_DEFAULT_COLOURS, _("Default Colours"), _("Reset to Default Colours"));
    menu->AppendSeparator();
    menu->Append(ID_TRACK_SETTINGS, "&Orbit Track Settings...",
                 _("Edit settings for satellite TLE orbit track"));
    menu->AppendSeparator();
    menu->Append(ID_OPTIONS, _("Display Options..."), _("Show User Options Settings"));
    return menu;
}

wxMenu* MainFrame::CreateHelpMenu()
{
    wxMenu* menu = new wxMenu;
    // A stock id too, but with label and help text given, so the toolkit's own texts are not used.
    menu->Append(wxID_HELP, _("&View Help\tCtrl+F1"), _("Open help file"));
    menu->AppendSeparator();
    menu->Append(ID_LICENCE, _("&Licence"), _("View software licence information"));
    menu->Append(ID_CHECK_UPDATE, _("&Check for Updates..."), _("Check online for program updates"));
    menu->AppendSeparator();
    // The stock id matters on macOS, where wxWidgets moves the About entry to the application
    // menu; the same holds for wxID_EXIT.
    menu->Append(new PlainStockItem(menu, wxID_ABOUT, AboutLabel()));
    return menu;
}

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_MENU(wxID_REFRESH, MainFrame::OnRefresh)
    EVT_SIZE(MainFrame::OnSize)
    EVT_MENU(ID_LOAD_TLE, MainFrame::OnTLELoad)
    EVT_MENU(ID_SAVE_TLE, MainFrame::OnTLESave)
    EVT_MENU(ID_CLEAR_TLE, MainFrame::OnClearTLE)
    EVT_MENU(ID_LOAD_HORIZON, MainFrame::OnLoadHorizon)
    EVT_MENU(ID_SAVE_IMAGE, MainFrame::OnSaveImage)
    EVT_MENU(ID_SAVE_LIST, MainFrame::OnSaveList)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, MainFrame::OnRecent)
    EVT_MENU(ID_CLEAR_RECENT, MainFrame::OnDelRecent)
    EVT_MENU(wxID_EXIT, MainFrame::OnQuit)
    EVT_MENU(ID_ITU_ALTITUDE, MainFrame::OnITUTopo)
    EVT_MENU(ID_CITY, MainFrame::OnCity)
    EVT_MENU(ID_USER_SITE, MainFrame::OnUserCity)
    EVT_MENU(ID_SET_DEFAULT_SITE, MainFrame::OnSetDefaultSite)
    EVT_MENU(ID_AMG_COORD, MainFrame::OnAmgCoord)
    EVT_MENU(ID_DOWNLOAD_TLE, MainFrame::OnDownloadTLE)
    EVT_MENU(ID_SORT_TLE, MainFrame::OnSortTLE)
    EVT_MENU(ID_STANDARD_PLOT, MainFrame::OnStandardPlot)
    EVT_MENU(ID_ZENITH_PLOT_AZEL, MainFrame::OnZenithPlotAzEl)
    EVT_MENU(ID_ZENITH_PLOT_XY1, MainFrame::OnZenithPlotXY1)
    EVT_MENU(ID_ZENITH_PLOT_XY2, MainFrame::OnZenithPlotXY2)
    EVT_MENU(ID_DEFAULT_AXES, MainFrame::OnDefaultAxes)
    EVT_MENU(ID_SAVE_PREFERENCES, MainFrame::OnSaveFonts)
    EVT_MENU(ID_LOAD_PREFERENCES, MainFrame::OnLoadFonts)
    EVT_MENU(ID_DEFAULT_FONTS, MainFrame::OnDefFonts)
    EVT_MENU(ID_DEFAULT_COLOURS, MainFrame::OnDefColours)
    EVT_MENU(ID_TRACK_SETTINGS, MainFrame::OnModTLE)
    EVT_MENU(ID_OPTIONS, MainFrame::OnOptions)
    EVT_MENU(wxID_ABOUT, MainFrame::OnAbout)
    EVT_MENU(MainFrame::AboutMenuId, MainFrame::OnAbout)
    EVT_MENU(wxID_HELP, MainFrame::OnHelpMain)
    EVT_MENU(wxID_HELP_CONTEXT, MainFrame::OnHelpContext)
    EVT_MENU(ID_LICENCE, MainFrame::OnLicence)
    EVT_MENU(ID_CHECK_UPDATE, MainFrame::OnCheckUpdate)
    EVT_BUTTON(ID_CALC, MainFrame::OnCalc)
    EVT_BUTTON(ID_MAP_BUTTON, MainFrame::OnBrowseMap)
    EVT_COMMAND_RANGE(ID_NORTH, ID_ZENITH_YOVERX, wxEVT_RADIOBUTTON, MainFrame::OnChangeRadio)
    EVT_COMMAND_RANGE(ID_SHOW_HORIZON, ID_SHOW_HORIZON_LABELS, wxEVT_CHECKBOX, MainFrame::OnControlChange)
    EVT_UPDATE_UI(ID_STATUS_BAR, MainFrame::OnUpdateStatusBar)
    EVT_UPDATE_UI_RANGE(ID_LOAD_TLE, ID_CHECK_UPDATE, MainFrame::OnUpdateMenu)
    EVT_UPDATE_UI_RANGE(ID_NORTH, ID_SHOW_HORIZON_LABELS, MainFrame::OnUpdateControls)
    EVT_CLOSE(MainFrame::OnClose)
    EVT_CHAR_HOOK(MainFrame::OnCharHook)
    EVT_SHOW(MainFrame::OnShow)
    EVT_CHILD_FOCUS(MainFrame::OnChildFocus)
wxEND_EVENT_TABLE()
// clang-format on
