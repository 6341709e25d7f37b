/*
 * Lets the user pick a point on a world map and leaves it in lat and lon. OnInitDialog sets the
 * starting state; after that a click runs from OnMapClick through PixelToMap into lat and lon, and
 * UpdateCoordinates refreshes the text fields and redraws. ZoomIn loads the high-resolution bitmap
 * on first need; the dialog owns it and the canvas holds a plain pointer to it. The centre of the
 * zoomed view is kept apart from the chosen point, so panning does not move the site.
 */
#include "Pelorin/MapDlg.h"

#include "Common/BoldBox.h"
#include "Common/Colours.h"
#include "Common/DegreeSign.h"
#include "Common/DialogHelp.h"
#include "Common/FlatMap.h"
#include "Common/MathHelpers.h"
#include "Common/Platform.h"
#include "Common/AppIdentity.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/notifmsg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cmath>

const wxString MapDlgHiresMapFile = "map2048.jpg";

namespace
{

// These ids must be defined above the event table: objects in one source file are initialised in
// order of definition, and the table takes the values when it is built.
const int ID_GRID_CHECK = wxNewId();
const int ID_ZOOM_IN = wxNewId();
const int ID_ZOOM_OUT = wxNewId();
const int ID_PAN_DOWN = wxNewId();
const int ID_PAN_LEFT = wxNewId();
const int ID_PAN_RIGHT = wxNewId();
const int ID_PAN_UP = wxNewId();

const int MapMinWidth = 644;
const int MapMinHeight = 324;

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MapDlg, wxDialog)
    EVT_MENU(wxID_REFRESH, MapDlg::OnRefresh)
    EVT_BUTTON(wxID_OK, MapDlg::OnOK)
    EVT_BUTTON(ID_ZOOM_IN, MapDlg::OnZoomIn)
    EVT_BUTTON(ID_ZOOM_OUT, MapDlg::OnZoomOut)
    EVT_BUTTON(ID_PAN_DOWN, MapDlg::OnPanDown)
    EVT_BUTTON(ID_PAN_LEFT, MapDlg::OnPanLeft)
    EVT_BUTTON(ID_PAN_RIGHT, MapDlg::OnPanRight)
    EVT_BUTTON(ID_PAN_UP, MapDlg::OnPanUp)
    EVT_CHECKBOX(ID_GRID_CHECK, MapDlg::OnGridCheck)
    EVT_CLOSE(MapDlg::OnClose)
    EVT_INIT_DIALOG(MapDlg::OnInitDialog)
    EVT_CHAR_HOOK(MapDlg::OnCharHook)
    EVT_CHILD_FOCUS(MapDlg::OnChildFocus)
wxEND_EVENT_TABLE()
// clang-format on

MapDlg::MapDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      hiresMapPath(Platform::ProgramFolder() + wxFILE_SEP_PATH + MapDlgHiresMapFile)
{
    SetIcon(Platform::LoadIconByName("programicon"));
    notify = [this](const wxString& message) {
        if (!m_Notification)
            m_Notification = std::make_unique<Platform::Notification>();
        m_Notification->Show(AppName(), message, wxNotificationMessage::Timeout_Auto, nullptr,
                             wxICON_INFORMATION);
    };

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* coordBox =
        new wxStaticBoxSizer(wxVERTICAL, this, _("Earth Station Coordinates (click on map):"));
    wxWindow* coordParent = coordBox->GetStaticBox();
    wxFlexGridSizer* grid = new wxFlexGridSizer(3);
    const int textWidth = std::max(80, GetTextExtent("-333.00000x").x);
    m_LatLabel = new wxStaticText(coordParent, wxID_ANY, _("Latitude:"));
    m_LatText = new wxTextCtrl(coordParent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                               wxDefaultSize, wxTE_READONLY | wxTE_RIGHT,
                               wxTextValidator(wxFILTER_NONE, &latText));
    m_LonLabel = new wxStaticText(coordParent, wxID_ANY, _("Longitude:"));
    m_LonText = new wxTextCtrl(coordParent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                               wxDefaultSize, wxTE_READONLY | wxTE_RIGHT,
                               wxTextValidator(wxFILTER_NONE, &lonText));
    m_LatText->SetMinSize(m_LatText->GetSizeFromTextSize(textWidth));
    m_LonText->SetMinSize(m_LonText->GetSizeFromTextSize(textWidth));
    const wxSizerFlags cell = wxSizerFlags().CentreVertical().Border(wxALL, 3);
    grid->Add(m_LatLabel, cell);
    grid->Add(m_LatText, cell);
    grid->Add(new wxStaticText(coordParent, wxID_ANY, DegreeSign + "N"), cell);
    grid->Add(m_LonLabel, cell);
    grid->Add(m_LonText, cell);
    grid->Add(new wxStaticText(coordParent, wxID_ANY, DegreeSign + "E"), cell);
    coordBox->Add(grid);
    top->Add(coordBox, wxSizerFlags().Border(wxALL, 5));

    wxStaticBoxSizer* optionsBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Options:"));
    m_GridCheck = new wxCheckBox(optionsBox->GetStaticBox(), ID_GRID_CHECK,
                                 _("Show Lat,Long Grid"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxGenericValidator(&showGrid));
    optionsBox->Add(m_GridCheck, wxSizerFlags().Border(wxALL, 5));
    BoldTitles({coordBox, optionsBox});
    top->Add(optionsBox, wxSizerFlags(1).Expand().Border(wxALL, 5));
    column->Add(top, wxSizerFlags().Expand());

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    auto small = [&](int buttonId, const wxString& label) {
        wxButton* button = new wxButton(this, buttonId, label, wxDefaultPosition, wxDefaultSize,
                                        wxBU_EXACTFIT);
        buttonRow->Add(button, wxSizerFlags().Border(wxLEFT | wxRIGHT, 2));
        return button;
    };
    m_LeftButton = small(ID_PAN_LEFT, wxEmptyString);
    m_UpButton = small(ID_PAN_UP, wxEmptyString);
    m_DownButton = small(ID_PAN_DOWN, wxEmptyString);
    m_RightButton = small(ID_PAN_RIGHT, wxEmptyString);
    // The pictures go on at once, so that the row is laid out with them.
    const struct
    {
        wxButton* button;
        const char* picture;
    } pans[] = {{m_LeftButton, "left"}, {m_UpButton, "up"}, {m_DownButton, "down"},
                {m_RightButton, "right"}};
    for (const auto& pan : pans)
        pan.button->SetBitmap(Platform::LoadBitmapByName(pan.picture), wxLEFT);
    m_ZoomInButton = small(ID_ZOOM_IN, "+");
    m_ZoomOutButton = small(ID_ZOOM_OUT, "-");
    for (wxButton* button : {m_ZoomInButton, m_ZoomOutButton})
    {
        wxFont bold = button->GetFont();
        bold.MakeBold();
        button->SetFont(bold);
    }
    // At least 15 x 15, never below what the theme needs around the picture.
    for (wxButton* button : {m_LeftButton, m_UpButton, m_DownButton, m_RightButton,
                             m_ZoomInButton, m_ZoomOutButton})
    {
        // Measured after the pictures and the bold font are in place, since both can change the
        // best size. A best size of 12 x 22 becomes 15 x 22.
        const wxSize best = button->GetBestSize();
        button->SetMinSize(wxSize(std::max(15, best.x), std::max(15, best.y)));
    }
    column->Add(buttonRow, wxSizerFlags().Right().Border(wxLEFT | wxRIGHT, 5));

    map = new FlatMap(this);
    map->SetWindowStyleFlag(map->GetWindowStyleFlag() | wxBORDER_SUNKEN);
    map->SetMinSize(wxSize(MapMinWidth, MapMinHeight));
    column->Add(map, wxSizerFlags(1).Expand().Border(wxALL, 5));
    // Mouse events do not travel up to the parent window as button events do, so the dialog's
    // event table would not see them. They are bound on the canvas, and the handler gets canvas
    // coordinates.
    map->Bind(wxEVT_LEFT_DOWN, &MapDlg::OnMapClick, this);
    map->Bind(wxEVT_RIGHT_DOWN, &MapDlg::OnMapClick, this);

    m_Buttons = new wxStdDialogButtonSizer();
    m_OKButton = new wxButton(this, wxID_OK);
    m_CancelButton = new wxButton(this, wxID_CANCEL);
    m_Buttons->AddButton(m_OKButton);
    m_Buttons->AddButton(m_CancelButton);
    m_Buttons->Realize();
    column->Add(m_Buttons, wxSizerFlags().Expand().Border(wxALL, 5));

    SetSizerAndFit(column);
    Centre();
    // The rows above can make the dialog wider than the map's minimum. The height then follows the
    // width to keep the proportions of the map area: a width of 966 gives floor(1.5 * 324) = 486.
    // The second Fit adopts the new minimum.
    const wxSize laidOut = map->GetSize();
    if (laidOut.x > MapMinWidth)
    {
        map->SetMinSize(wxSize(laidOut.x, static_cast<int>(
                                              std::floor(laidOut.x / 644.0 * 324.0))));
        Fit();
    }
}

MapDlg::~MapDlg()
{
    ReleaseHiresMap();
}

void MapDlg::ReleaseHiresMap()
{
    // The canvas lets go of the bitmap before it is deleted, or it would be left with a dangling
    // pointer. Clearing hiresMap makes a second call do nothing and lets LoadHiresMap read the
    // file again.
    if (map)
        map->hiresMap = nullptr;
    delete hiresMap;
    hiresMap = nullptr;
}

void MapDlg::OnInitDialog(wxInitDialogEvent& event)
{
    latText = FormatNumber(lat, 6);
    lonText = FormatNumber(lon, 6);
    changed = false;
    zoomed = false;
    m_HiresUnreadable = false;
    m_ZoomInButton->Enable(true);
    m_ZoomOutButton->Enable(true);
    EnablePanButtons(false);
    TransferDataToWindow();
    map->ResetBitmap();
    map->Show();
    // zoomed was reset above, so this takes the canvas out of a zoom left from an earlier showing.
    // zoomLat and zoomLon may be stale here; ZoomIn sets them afresh when it starts from the
    // unzoomed map.
    map->SetZoom(zoomed, zoomLat, zoomLon);
    EnablePanButtons(zoomed);
    DrawMap();
    event.Skip();
}

void MapDlg::OnOK(wxCommandEvent& event)
{
    event.Skip();
}

void MapDlg::EnablePanButtons(bool show)
{
    for (wxButton* button : {m_LeftButton, m_UpButton, m_DownButton, m_RightButton})
        button->Show(show);
    Layout();
}

void MapDlg::DrawMap()
{
    if (!map)
        return;
    map->showGrid = showGrid;
    map->showEquator = true;
    map->DrawMap();
    map->SetTextSize(2);
    map->DrawMapMarker(lat, lon, ColourWhite, siteName, 6);
}

void MapDlg::UpdateCoordinates()
{
    // Reading comes before writing: the grid checkbox shares the transfer, and writing first would
    // put the old showGrid back over a fresh tick. What is read into latText and lonText is
    // replaced at once from lat and lon.
    TransferDataFromWindow();
    latText = FormatNumber(lat, 6);
    lonText = FormatNumber(lon, 6);
    TransferDataToWindow();
    DrawMap();
}

void MapDlg::PixelToMap(int x, int y, double& latitude, double& longitude) const
{
    // Pixel rows count downwards and latitude upwards, hence the subtraction from plotHeight. With
    // plotLeft and plotTop 0, plotHeight 360, both scales 2 pixels per degree, xMin -180 and yMin
    // -90, pixel (360, 90) gives longitude 360 / 2 - 180 = 0 and latitude 270 / 2 - 90 = 45.
    longitude = (x - map->plotLeft) / map->xScale + map->xMin;
    latitude = (map->plotHeight - (y - map->plotTop)) / map->yScale + map->yMin;
    // departure: a click on the black strip beside or below the image is
    // held at the map's edge instead of giving a point beyond it.
    latitude = std::clamp(latitude, -90.0, 90.0);
    longitude = std::clamp(longitude, -180.0, 180.0);
}

void MapDlg::OnMapClick(wxMouseEvent& event)
{
    changed = true;
    // The pixel is converted with the scales the user clicked on, so this must come before ZoomIn
    // changes them. ZoomIn in turn takes the new lat and lon as its centre.
    PixelToMap(event.GetX(), event.GetY(), lat, lon);
    siteName.clear();
    if (event.GetEventType() == wxEVT_RIGHT_DOWN)
        ZoomIn();
    UpdateCoordinates();
    event.Skip();
}

void MapDlg::ZoomIn()
{
    if (!hiresMap)
        LoadHiresMap();
    // Tested again because LoadHiresMap reports failure only by leaving hiresMap null. The zoom
    // state and the pan buttons then stay as they were.
    if (!hiresMap)
        return;
    if (!zoomed)
    {
        zoomLat = lat;
        zoomLon = lon;
    }
    zoomed = true;
    map->SetZoom(zoomed, zoomLat, zoomLon);
    EnablePanButtons(true);
}

void MapDlg::OnZoomIn(wxCommandEvent&)
{
    ZoomIn();
    DrawMap();
}

void MapDlg::OnZoomOut(wxCommandEvent&)
{
    zoomed = false;
    EnablePanButtons(false);
    map->SetZoom(zoomed, zoomLat, zoomLon);
    DrawMap();
}

void MapDlg::Pan(double dLat, double dLon)
{
    // The centre stops at the edge and does not wrap: from longitude 175 a step of 10 gives 180,
    // not -175. The chosen point and the changed flag are left alone.
    zoomLat = std::clamp(zoomLat + dLat, -90.0, 90.0);
    zoomLon = std::clamp(zoomLon + dLon, -180.0, 180.0);
    map->SetZoom(zoomed, zoomLat, zoomLon);
    DrawMap();
}

void MapDlg::OnPanUp(wxCommandEvent&)
{
    Pan(10, 0);
}

void MapDlg::OnPanDown(wxCommandEvent&)
{
    Pan(-10, 0);
}

void MapDlg::OnPanLeft(wxCommandEvent&)
{
    Pan(0, -10);
}

void MapDlg::OnPanRight(wxCommandEvent&)
{
    Pan(0, 10);
}

void MapDlg::OnGridCheck(wxCommandEvent&)
{
    TransferDataFromWindow();
    UpdateCoordinates();
}

void MapDlg::OnChildFocus(wxChildFocusEvent& event)
{
    UpdateCoordinates();
    event.Skip();
}

void MapDlg::OnRefresh(wxCommandEvent&)
{
    if (!map)
        return;
    map->ResetBitmap();
    DrawMap();
}

void MapDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Enter refreshes the coordinates and ends here without Skip, so it does not go on to press OK
    // and close the dialog.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
    {
        TransferDataFromWindow();
        UpdateCoordinates();
        return;
    }
    if (key == WXK_ESCAPE)
    {
        // Queued, so that Cancel is handled after this key event is finished, on the same path as
        // a click on the button.
        GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, wxID_CANCEL));
        return;
    }
    DialogHelp::OnCharHook(this, event);
}

void MapDlg::OnClose(wxCloseEvent& event)
{
    ReleaseHiresMap();
    event.Skip();
}

void MapDlg::LoadHiresMap()
{
    if (hiresMap)
        return;
    // A missing file is looked for again at each attempt to zoom, so one put in place while the
    // dialog is open is picked up.
    if (!wxFileName::FileExists(hiresMapPath))
    {
        notify(_("Hires map not found, using lores map."));
        return;
    }
    // departure: an image that cannot be read is reported once per opening,
    // and zooming stays off; it was ignored without a word before.
    if (m_HiresUnreadable)
        return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    wxImage image;
    {
        // Silences the toolkit's own messages while the image loads, leaving notify to report a
        // failure. The block ends right after the load so that later log messages get through.
        wxLogNull quiet;
        image.LoadFile(hiresMapPath, wxBITMAP_TYPE_JPEG);
    }
    wxBitmap* loaded = image.IsOk() ? new wxBitmap(image) : nullptr;
    if (!loaded || !loaded->IsOk() || loaded->GetWidth() < 2 || loaded->GetHeight() < 2)
    {
        delete loaded;
        m_HiresUnreadable = true;
        notify(_("Hires map could not be read"));
        return;
    }
    hiresMap = loaded;
    map->hiresMap = hiresMap;
}
