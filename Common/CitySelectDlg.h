// The city picker: the named places of a place file in a one- or two-column
// list; OK hands the chosen place back in the public results.
#pragma once

#include "Common/CityList.h"

#include <wx/dialog.h>

#include <vector>

class MapList;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

class CitySelectDlg : public wxDialog
{
public:
    CitySelectDlg(wxWindow* parent, wxWindowID id, const wxString& title);

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    void FillList();
    void OnColClick(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Sort callbacks of the list; sortData is the address of the row index
    // (the places in cityList order).
    static int wxCALLBACK CompareByCity(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData);
    static int wxCALLBACK CompareByCountry(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData);

    // Inputs
    MapList* mapList = nullptr; // not owned; read only while the dialog opens
    bool splitNames = true;     // "City" and "Country" columns, else one "Location"
    wxString fileName;          // shown in the title when names are not split

    // Results
    bool selected = false;
    double lat = -999;
    double lon = -999;
    double alt = -9999; // metres; -9999 = none
    wxString name;

    CityList cityList;

    wxStaticText* m_Label = nullptr;
    wxListCtrl* m_List = nullptr;
    wxButton* m_OKButton = nullptr;
    wxButton* m_CancelButton = nullptr;

private:
    // The place that a row's item data names, or null.
    const CityPoint* PlaceOf(wxIntPtr item) const;
    std::vector<const CityPoint*> m_Index; // cityList by position

    wxDECLARE_EVENT_TABLE();
};
