#include "Common/SatSelectDlg.h"

#include "Common/DialogHelp.h"
#include "Common/Platform.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include <algorithm>

namespace
{

const int ID_SAT_LIST = wxNewId();
const int ID_SAT_FILTER = wxNewId();

// The narrow form the keys are compared in; empty when a character has no
// byte in the code page.
std::string NarrowKey(const wxString& key)
{
    const wxScopedCharBuffer bytes = key.mb_str(Platform::Windows1252Conv());
    return std::string(bytes.data() ? bytes.data() : "", bytes.length());
}

const TLEData* RecordAt(wxIntPtr item, wxIntPtr sortData)
{
    const auto* records = reinterpret_cast<const std::vector<const TLEData*>*>(sortData);
    if (!records || item < 0 || static_cast<size_t>(item) >= records->size())
        return nullptr;
    return (*records)[static_cast<size_t>(item)];
}

int CompareRecords(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData,
                   wxString (*key)(const TLEData&))
{
    const TLEData* a = RecordAt(item1, sortData);
    const TLEData* b = RecordAt(item2, sortData);
    return SatSelectDlg::CompareKeys(a ? key(*a) : wxString(), b ? key(*b) : wxString());
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(SatSelectDlg, wxDialog)
    EVT_INIT_DIALOG(SatSelectDlg::OnInitDialog)
    EVT_TEXT(ID_SAT_FILTER, SatSelectDlg::OnFilterText)
    EVT_BUTTON(wxID_OK, SatSelectDlg::OnOK)
    EVT_LIST_COL_CLICK(ID_SAT_LIST, SatSelectDlg::OnColClick)
    EVT_LIST_ITEM_ACTIVATED(ID_SAT_LIST, SatSelectDlg::OnItemActivated)
    EVT_CHAR_HOOK(SatSelectDlg::OnCharHook)
    EVT_UPDATE_UI(wxID_OK, SatSelectDlg::OnUpdateOK)
wxEND_EVENT_TABLE()
// clang-format on

SatSelectDlg::SatSelectDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_Source(nullptr), m_SingleSelection(false)
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    m_SelectLabel = new wxStaticText(this, wxID_ANY, _("Select Satellite:"));
    wxFont bold = m_SelectLabel->GetFont();
    bold.MakeBold();
    m_SelectLabel->SetFont(bold);
    column->Add(m_SelectLabel, wxSizerFlags().Border(wxTOP | wxLEFT | wxRIGHT, 10));

    m_List = new wxListCtrl(this, ID_SAT_LIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    m_List->SetMinSize(wxSize(-1, 160));
    m_List->SetBackgroundColour(m_List->GetBackgroundColour().ChangeLightness(97));
    // wxGTK's list draws its own header and ignores this; it is kept for the
    // ports that honour it.
    m_List->SetHeaderAttr(wxItemAttr(m_List->GetForegroundColour(), GetBackgroundColour(), bold));
    column->Add(m_List, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 10));

    wxFlexGridSizer* filterRow = new wxFlexGridSizer(2);
    filterRow->AddGrowableCol(1);
    m_FilterLabel = new wxStaticText(this, wxID_ANY, _("Filter:"));
    filterRow->Add(m_FilterLabel,
                   wxSizerFlags().CentreVertical().Border(wxTOP | wxBOTTOM | wxLEFT, 20));
    m_FilterText = new wxTextCtrl(this, ID_SAT_FILTER, wxEmptyString, wxDefaultPosition,
                                  wxDefaultSize, 0, wxTextValidator(wxFILTER_NONE, &m_Filter));
    filterRow->Add(m_FilterText, wxSizerFlags().Expand().Border(wxTOP | wxBOTTOM | wxRIGHT, 20));
    column->Add(filterRow, wxSizerFlags().Expand());

    m_Buttons = new wxStdDialogButtonSizer();
    m_OKButton = new wxButton(this, wxID_OK);
    m_OKButton->SetDefault();
    m_CancelButton = new wxButton(this, wxID_CANCEL);
    m_Buttons->AddButton(m_OKButton);
    m_Buttons->AddButton(m_CancelButton);
    m_Buttons->Realize();
    column->Add(m_Buttons, wxSizerFlags().Expand().Border(wxALL, 10));

    SetSizerAndFit(column);
    Centre();
    SetIcon(Platform::LoadIconByName("programicon"));
}

void SatSelectDlg::OnInitDialog(wxInitDialogEvent& event)
{
    if (m_SingleSelection)
        m_List->SetSingleStyle(wxLC_SINGLE_SEL, true);
    m_List->InsertColumn(0, _("Satellite Name"), wxLIST_FORMAT_LEFT);
    m_List->InsertColumn(1, _("Designation"), wxLIST_FORMAT_LEFT);
    FillList();
    for (int col = 0; col < 2; ++col)
    {
        m_List->SetColumnWidth(col, wxLIST_AUTOSIZE);
        const int contents = m_List->GetColumnWidth(col);
        m_List->SetColumnWidth(col, wxLIST_AUTOSIZE_USEHEADER);
        const int header = m_List->GetColumnWidth(col);
        m_List->SetColumnWidth(col, std::max(contents, header));
    }
    wxDialog::OnInitDialog(event);
}

void SatSelectDlg::FillList()
{
    m_Records.clear();
    if (!m_Source || m_Source->empty())
        return;
    m_Records.reserve(m_Source->size());
    m_List->Freeze();
    long index = 0;
    for (const TLEData& record : *m_Source)
    {
        m_Records.push_back(&record);
        if (NameMatches(record.name, m_Filter))
        {
            const long row = m_List->InsertItem(m_List->GetItemCount(), record.name);
            m_List->SetItem(row, 1, TLEList::GetDesignation(record));
            m_List->SetItemData(row, index);
        }
        ++index;
    }
    m_List->Thaw();
}

void SatSelectDlg::OnFilterText(wxCommandEvent& WXUNUSED(event))
{
    m_Filter = m_FilterText->GetValue();
    m_List->DeleteAllItems();
    if (m_Source)
        FillList();
}

void SatSelectDlg::OnColClick(wxListEvent& event)
{
    wxBusyCursor busy(&Platform::BusyCursor());
    if (!m_Source)
        return;
    const wxIntPtr records = reinterpret_cast<wxIntPtr>(&m_Records);
    if (event.GetColumn() == 0)
        m_List->SortItems(CompareByName, records);
    else if (event.GetColumn() == 1)
        m_List->SortItems(CompareByDesignation, records);
}

void SatSelectDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    event.Enable(m_List->GetSelectedItemCount() > 0);
}

void SatSelectDlg::OnItemActivated(wxListEvent& event)
{
    event.Skip();
    GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, wxID_OK));
}

void SatSelectDlg::OnOK(wxCommandEvent& WXUNUSED(event))
{
    if (m_List->GetSelectedItemCount() > 0)
    {
        long row = -1;
        while ((row = m_List->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
        {
            const size_t index = static_cast<size_t>(m_List->GetItemData(row));
            if (index < m_Records.size())
            {
                m_Selected.Add(*m_Records[index]);
                m_Selected.fileName = m_Source->fileName;
            }
            if (m_SingleSelection)
                break;
        }
    }
    AcceptAndClose();
}

void SatSelectDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == 'A' && event.ControlDown())
    {
        if (FindFocus() == m_FilterText)
        {
            m_FilterText->SelectAll();
            return;
        }
        if (m_SingleSelection)
        {
            event.Skip();
            return;
        }
        const long extraStyle = m_List->GetExtraStyle();
        m_List->SetExtraStyle(extraStyle | wxWS_EX_BLOCK_EVENTS);
        for (long row = 0; row < m_List->GetItemCount(); ++row)
            m_List->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_List->SetExtraStyle(extraStyle);
        return;
    }
    // F1 goes to the parent as the help command; every other key on.
    DialogHelp::OnCharHook(this, event);
}

bool SatSelectDlg::NameMatches(const wxString& name, const wxString& filter)
{
    return filter.empty() || name.Contains(filter.Upper());
}

wxString SatSelectDlg::NameKey(const TLEData& record)
{
    return record.name.Lower();
}

wxString SatSelectDlg::DesignationKey(const TLEData& record)
{
    return TLEList::GetDesignation(record);
}

int SatSelectDlg::CompareKeys(const wxString& a, const wxString& b)
{
    // std::string compares as unsigned bytes, the shorter prefix first.
    const int order = NarrowKey(a).compare(NarrowKey(b));
    return (order > 0) - (order < 0);
}

int wxCALLBACK SatSelectDlg::CompareByName(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData)
{
    return CompareRecords(item1, item2, sortData, NameKey);
}

int wxCALLBACK SatSelectDlg::CompareByDesignation(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData)
{
    return CompareRecords(item1, item2, sortData, DesignationKey);
}
