// The world-map site picker: the site as a marker on the world map, a click
// moves it, a right click also zooms into the high-resolution map.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <functional>
#include <memory>

class FlatMap;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChildFocusEvent;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;
namespace Platform
{
class Notification;
}

// The high-resolution earth image looked for in the program folder.
extern const wxString MapDlgHiresMapFile;

class MapDlg : public wxDialog
{
public:
    MapDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~MapDlg() override;

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    void OnMapClick(wxMouseEvent& event);
    void OnZoomIn(wxCommandEvent& event);
    void OnZoomOut(wxCommandEvent& event);
    void OnPanUp(wxCommandEvent& event);
    void OnPanDown(wxCommandEvent& event);
    void OnPanLeft(wxCommandEvent& event);
    void OnPanRight(wxCommandEvent& event);
    void OnGridCheck(wxCommandEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);

    void UpdateCoordinates();
    void DrawMap();
    void LoadHiresMap();
    void EnablePanButtons(bool show);
    // The map point under a pixel of the canvas, clamped to the map's edge.
    void PixelToMap(int x, int y, double& latitude, double& longitude) const;

    wxString siteName; // the marker's label; emptied by a click
    double lat = 0;    // degrees, north positive
    double lon = 0;    // degrees, east positive
    bool showGrid = false;
    bool changed = false;
    bool zoomed = false;
    double zoomLat = 0, zoomLon = 0;
    wxString latText, lonText;
    FlatMap* map = nullptr;
    wxBitmap* hiresMap = nullptr; // owned

    // Where the high-resolution map is read from: the program folder's
    // MapDlgHiresMapFile unless a caller sets another.
    wxString hiresMapPath;
    // Shows a desktop notification; tests replace it to record the messages.
    std::function<void(const wxString& message)> notify;

    wxStaticText* m_LatLabel = nullptr;
    wxStaticText* m_LonLabel = nullptr;
    wxTextCtrl* m_LatText = nullptr;
    wxTextCtrl* m_LonText = nullptr;
    wxCheckBox* m_GridCheck = nullptr;
    wxButton* m_LeftButton = nullptr;
    wxButton* m_UpButton = nullptr;
    wxButton* m_DownButton = nullptr;
    wxButton* m_RightButton = nullptr;
    wxButton* m_ZoomInButton = nullptr;
    wxButton* m_ZoomOutButton = nullptr;
    wxButton* m_OKButton = nullptr;
    wxButton* m_CancelButton = nullptr;
    wxStdDialogButtonSizer* m_Buttons = nullptr;

private:
    void ReleaseHiresMap();
    // Zooms the map in on the chosen point, or keeps the centre of a zoom
    // already shown; nothing without the high-resolution map.
    void ZoomIn();
    void Pan(double dLat, double dLon);
    std::unique_ptr<Platform::Notification> m_Notification;
    bool m_HiresUnreadable = false; // the file failed to load in this opening

    wxDECLARE_EVENT_TABLE();
};
