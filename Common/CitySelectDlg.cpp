/*
 * Shows the places of a map list in a list control and copies the chosen one into the public
 * result fields. Each opening resets the results, rebuilds cityList and has FillList make the
 * rows. A row's item data is a position in m_Index, which points into cityList, so sorting the
 * rows never changes which place a row stands for. Double click and Escape are turned into button
 * events, so that they take the same path as the OK and Cancel buttons.
 */
#include "Common/CitySelectDlg.h"

#include "Common/DialogHelp.h"
#include "Common/MapList.h"
#include "Common/Platform.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{

// The list is created with this id and the event table matches on it; both must use the same one
// or column clicks and activations are not handled.
const int ID_CITY_LIST = wxNewId();

// Finds the place for a row's item data, sortData being the address of the index vector. A missing
// index or a position out of range gives null, which the sort callbacks take as an empty name and
// OnOK as no choice.
const CityPoint* PlaceAt(wxIntPtr item, wxIntPtr sortData)
{
    const auto* index = reinterpret_cast<const std::vector<const CityPoint*>*>(sortData);
    if (!index || item < 0 || static_cast<size_t>(item) >= index->size())
        return nullptr;
    return (*index)[static_cast<size_t>(item)];
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CitySelectDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CitySelectDlg::OnOK)
    EVT_LIST_COL_CLICK(ID_CITY_LIST, CitySelectDlg::OnColClick)
    EVT_LIST_ITEM_ACTIVATED(ID_CITY_LIST, CitySelectDlg::OnItemActivated)
    EVT_INIT_DIALOG(CitySelectDlg::OnInitDialog)
    EVT_CHAR_HOOK(CitySelectDlg::OnCharHook)
    EVT_UPDATE_UI(wxID_OK, CitySelectDlg::OnUpdateOK)
wxEND_EVENT_TABLE()
// clang-format on

CitySelectDlg::CitySelectDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    m_Label = new wxStaticText(this, wxID_ANY, _("Select Location:"));
    wxFont bold = m_Label->GetFont();
    bold.MakeBold();
    m_Label->SetFont(bold);
    column->Add(m_Label, wxSizerFlags().Border(wxTOP | wxLEFT | wxRIGHT, 10));

    m_List = new wxListCtrl(this, ID_CITY_LIST, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    m_List->SetMinSize(wxSize(-1, 200));
    m_List->SetBackgroundColour(m_List->GetBackgroundColour().ChangeLightness(97));
    // wxGTK's list draws its own header and ignores this; it is kept for the
    // ports that honour it.
    m_List->SetHeaderAttr(wxItemAttr(m_List->GetForegroundColour(), GetBackgroundColour(), bold));
    column->Add(m_List, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 10));

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer();
    m_OKButton = new wxButton(this, wxID_OK);
    m_OKButton->SetDefault();
    m_CancelButton = new wxButton(this, wxID_CANCEL);
    buttons->AddButton(m_OKButton);
    buttons->AddButton(m_CancelButton);
    buttons->Realize();
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL, 10));

    SetSizerAndFit(column);
    Centre();
    SetIcon(Platform::LoadIconByName("programicon"));
}

void CitySelectDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // Set back on every opening, so that a dialog used a second time and then cancelled does not
    // report the earlier choice.
    selected = false;
    lat = -999;
    lon = -999;
    alt = -9999;
    m_OKButton->Enable(false);
    m_OKButton->Show();
    m_OKButton->SetDefault();

    cityList.clear();
    if (mapList)
        cityList.LoadFromMapList(*mapList, splitNames);
    cityList.SortAndRemoveDuplicates();

    // ClearAll removes the columns as well as the rows, so the dialog can open again with another
    // splitNames. The new columns have to be in place before FillList adds rows.
    m_List->ClearAll();
    if (splitNames)
    {
        m_List->InsertColumn(0, _("City"), wxLIST_FORMAT_LEFT);
        m_List->InsertColumn(1, _("Country"), wxLIST_FORMAT_LEFT);
    }
    else
    {
        m_List->InsertColumn(0, _("Location"), wxLIST_FORMAT_LEFT);
        SetTitle(fileName.empty() ? _("Select Location")
                                  : _("Select Location") + " : " + fileName);
    }
    FillList();
    for (int col = 0; col < m_List->GetColumnCount(); ++col)
    {
        // Each automatic width is set and read back in turn, as one measures the contents and the
        // other the header; the wider of the two is kept.
        m_List->SetColumnWidth(col, wxLIST_AUTOSIZE);
        const int contents = m_List->GetColumnWidth(col);
        m_List->SetColumnWidth(col, wxLIST_AUTOSIZE_USEHEADER);
        const int header = m_List->GetColumnWidth(col);
        m_List->SetColumnWidth(col, std::max(contents, header));
    }
    wxDialog::OnInitDialog(event);
    // The constructor fitted the dialog around an empty list; now the columns have their widths.
    Fit();
}

void CitySelectDlg::FillList()
{
    // The pointers stay good only while cityList keeps its elements: after any change to cityList,
    // FillList must run again before a row is sorted or chosen.
    m_Index.clear();
    m_Index.reserve(cityList.size());
    for (const CityPoint& place : cityList)
        m_Index.push_back(&place);
    m_List->Freeze();
    long row = 0;
    for (size_t i = 0; i < m_Index.size(); ++i)
    {
        const CityPoint& place = *m_Index[i];
        // A name such as ", France" has an empty city when split and gets no row. Row numbers and
        // positions then differ: with such a place at position 0, the next one is row 0 with item
        // data 1.
        if (place.city.empty())
            continue;
        const long item = m_List->InsertItem(row++, place.city);
        if (splitNames)
            m_List->SetItem(item, 1, place.country);
        m_List->SetItemData(item, static_cast<wxIntPtr>(i));
    }
    m_List->Thaw();
}

const CityPoint* CitySelectDlg::PlaceOf(wxIntPtr item) const
{
    return PlaceAt(item, reinterpret_cast<wxIntPtr>(&m_Index));
}

int wxCALLBACK CitySelectDlg::CompareByCity(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData)
{
    const CityPoint* a = PlaceAt(item1, sortData);
    const CityPoint* b = PlaceAt(item2, sortData);
    return CityList::CompareNoCase(a ? a->city : wxString(), b ? b->city : wxString());
}

int wxCALLBACK CitySelectDlg::CompareByCountry(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData)
{
    const CityPoint* a = PlaceAt(item1, sortData);
    const CityPoint* b = PlaceAt(item2, sortData);
    return CityList::CompareNoCase(a ? a->country : wxString(), b ? b->country : wxString());
}

void CitySelectDlg::OnColClick(wxListEvent& event)
{
    // The callbacks are static and reach the places only through this address. The order is
    // ascending on every click; a second click on the same column does not reverse it.
    const wxIntPtr index = reinterpret_cast<wxIntPtr>(&m_Index);
    if (event.GetColumn() == 0)
        m_List->SortItems(CompareByCity, index);
    else if (event.GetColumn() == 1 && splitNames)
        m_List->SortItems(CompareByCountry, index);
}

void CitySelectDlg::OnOK(wxCommandEvent& event)
{
    const long row = m_List->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const CityPoint* place = row >= 0 ? PlaceOf(m_List->GetItemData(row)) : nullptr;
    if (place)
    {
        lat = place->lat;
        lon = place->lon;
        alt = place->alt;
        name = place->city;
        selected = true;
    }
    else
    {
        // The other results are left as they are, so a caller has to look at selected first.
        selected = false;
    }
    // Lets wxDialog's own OK handling run next, which closes the dialog; without it the button
    // would only fill in the results.
    event.Skip();
}

void CitySelectDlg::OnItemActivated(wxListEvent&)
{
    // The queue takes ownership of the event. It is handled after the list has finished with the
    // double click, and goes through OnOK like a press of the button.
    GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, wxID_OK));
}

void CitySelectDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    // Asked again whenever the interface updates, so OK follows the selection without a handler
    // for selection changes.
    event.Enable(m_List->GetSelectedItemCount() > 0);
}

void CitySelectDlg::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        // Returning without Skip ends the key's handling here, so Escape cancels once.
        GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, wxID_CANCEL));
        return;
    }
    // F1 goes to the parent as the help command; every other key on.
    DialogHelp::OnCharHook(this, event);
}
