// The satellite picker: every record of an element list in a report list of
// name and designation, narrowed by a filter on the names and sorted by a
// click on a column header. The chosen records come back in m_Selected.
//
// The caller writes m_Source (not owned) and m_SingleSelection, calls
// ShowModal and, after wxID_OK, reads m_Selected. The source is never
// changed.
#pragma once

#include "Common/TLEList.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <string>
#include <vector>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;

class SatSelectDlg : public wxDialog
{
public:
    SatSelectDlg(wxWindow* parent, wxWindowID id, const wxString& title);

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    TLEList m_Selected;     // copies of the chosen records, with the source's file name
    TLEList* m_Source;      // the list to choose from; not owned
    bool m_SingleSelection; // only one row can be selected

    wxStaticText* m_SelectLabel;
    wxListCtrl* m_List; // virtual: asks RowText for the rows it shows
    wxStaticText* m_FilterLabel;
    wxTextCtrl* m_FilterText;
    wxStdDialogButtonSizer* m_Buttons;
    wxButton* m_OKButton;
    wxButton* m_CancelButton;

    wxString m_Filter; // bound to m_FilterText

    // Rows for the records of m_Source that pass the filter, in source order.
    void FillList();

    // The record index in m_Source of a row (what the row's item data would
    // be in a list that holds its rows), or -1 for a row that does not exist.
    long RecordIndex(long row) const;
    // The text of a row's column: 0 the name as stored, 1 the designation.
    wxString RowText(long row, long column) const;

    void OnFilterText(wxCommandEvent& event);
    void OnColClick(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);

    // The filter compares what the user typed, upper-cased, with the name as
    // stored (case-sensitive), so "iss" finds "ISS (ZARYA)" but not "Iss".
    // The capitals are those of NameOrder.h, the same under every locale.
    static bool NameMatches(const wxString& name, const wxString& filter);

    // Sort keys: the name in lower case (NameOrder.h), compared by code
    // point, and the designation as TLEList::GetDesignation gives it
    // ("1998-067A"), compared by CompareKeys.
    static wxString NameKey(const TLEData& record);
    static wxString DesignationKey(const TLEData& record);

    // -1, 0 or 1: the keys in the narrow code page compared as unsigned
    // bytes; a key with a character the code page lacks counts as empty.
    static int CompareKeys(const wxString& a, const wxString& b);

    // wxListCtrl sort callbacks: item data are record indexes, sortData
    // points at the std::vector<const TLEData*> of the source's records.
    static int wxCALLBACK CompareByName(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData);
    static int wxCALLBACK CompareByDesignation(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData);

private:
    // The source's records by index, rebuilt with every fill.
    std::vector<const TLEData*> m_Records;
    // The record index of each row, in the order shown.
    std::vector<long> m_Rows;
    // Sort keys by record index, made at the first sort of their column.
    std::vector<std::wstring> m_NameKeys;
    std::vector<std::string> m_DesignationKeys;
    // While the columns are fitted, row 0 shows the widest text of each column.
    bool m_Measuring = false;
    long m_WidestRecord[2] = {-1, -1};

    void SortRows(int column);
    // The row selected and current, alone, and scrolled into view.
    void SelectOnly(long row);
    // Fits both columns to the widest of their texts and to their headers.
    void FitColumns();

    wxDECLARE_EVENT_TABLE();
};
