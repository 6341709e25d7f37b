// Entry of an Australian Map Grid position (zone, easting, northing) on
// AGD66, AGD84 or GDA94; OK converts it to a GDA94 latitude and longitude.
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxRadioButton;
class wxTextCtrl;

class AMGEntryDlg : public wxDialog
{
public:
    AMGEntryDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~AMGEntryDlg() override = default;

    // Reads the entries and the datum into the members and fills latitude
    // and longitude (GDA94) from them.
    void ConvertToLatLon();
    // Whether the members hold a grid position that converts to a site:
    // zone 1..60, easting 0..1,000,000 m, northing 0..10,000,000 m.
    static bool GridInRange(int zone, double easting, double northing);

    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    bool singlePoint = false;
    int point = 0; // 1 after an accepted entry
    double latitude = 0;
    double longitude = 0;
    int zone = 0;
    double easting = 0;  // metres
    double northing = 0; // metres
    int datum = 2;       // 0 AGD66, 1 AGD84, 2 GDA94

    wxTextCtrl* m_ZoneText = nullptr;
    wxTextCtrl* m_EastingText = nullptr;
    wxTextCtrl* m_NorthingText = nullptr;
    wxRadioButton* m_AGD66Radio = nullptr;
    wxRadioButton* m_AGD84Radio = nullptr;
    wxRadioButton* m_GDA94Radio = nullptr;
    wxButton* m_OKButton = nullptr;
    wxButton* m_CancelButton = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};
