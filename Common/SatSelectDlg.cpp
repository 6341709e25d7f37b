#include "Common/SatSelectDlg.h"

#include "Common/DialogHelp.h"
#include "Common/NameOrder.h"
#include "Common/Platform.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace
{

const int ID_SAT_LIST = wxNewId();
const int ID_SAT_FILTER = wxNewId();

// The narrow form the designation keys are compared in; empty when a
// character has no byte in the code page.
std::string NarrowKey(const wxString& key)
{
    const wxScopedCharBuffer bytes = key.mb_str(Platform::Windows1252Conv());
    return std::string(bytes.data() ? bytes.data() : "", bytes.length());
}

// Keys made once per record; rows of equal keys keep the order they had
// (departure: the toolkit's sort left them in an order of its own).
template <class Key, class MakeKey>
void SortByKeys(std::vector<long>& rows, std::vector<Key>& keys,
                const std::vector<const TLEData*>& records, MakeKey makeKey)
{
    if (keys.size() != records.size())
    {
        keys.clear();
        keys.reserve(records.size());
        for (const TLEData* record : records)
            keys.push_back(makeKey(*record));
    }
    std::stable_sort(rows.begin(), rows.end(), [&keys](long a, long b) {
        return keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]) < 0;
    });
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

// The picker's list holds no rows of its own: it asks the dialog for the
// texts of the rows it draws, so a whole constellation is shown at once and a
// filter keystroke only recounts the rows.
class SatListCtrl : public wxListCtrl
{
public:
    SatListCtrl(SatSelectDlg* owner, wxWindowID id)
        : wxListCtrl(owner, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL),
          m_Owner(owner)
    {
    }

protected:
    wxString OnGetItemText(long item, long column) const override
    {
        return m_Owner->RowText(item, column);
    }

private:
    SatSelectDlg* m_Owner;
};

// How many of the rows that are widest by their characters' widths are
// measured as whole texts (kerning makes the sum differ by a pixel or two).
constexpr size_t kMeasuredCandidates = 32;

// The position in `texts` of the widest text in `window`'s font: every text
// estimated from its characters' widths, the widest estimates measured.
size_t WidestText(const wxWindow& window, const std::vector<wxString>& texts)
{
    std::unordered_map<wxUniChar::value_type, int> charWidths;
    std::vector<std::pair<int, size_t>> estimates;
    estimates.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        int width = 0;
        for (const wxUniChar c : texts[i])
        {
            auto found = charWidths.find(c.GetValue());
            if (found == charWidths.end())
                found = charWidths.emplace(c.GetValue(), window.GetTextExtent(wxString(c)).x).first;
            width += found->second;
        }
        estimates.emplace_back(-width, i);
    }
    const size_t candidates = std::min(kMeasuredCandidates, estimates.size());
    std::partial_sort(estimates.begin(), estimates.begin() + candidates, estimates.end());
    size_t widest = 0;
    int widestWidth = -1;
    for (size_t k = 0; k < candidates; ++k)
    {
        const size_t i = estimates[k].second;
        const int width = window.GetTextExtent(texts[i]).x;
        if (width > widestWidth || (width == widestWidth && i < widest))
        {
            widest = i;
            widestWidth = width;
        }
    }
    return widest;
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

    m_List = new SatListCtrl(this, ID_SAT_LIST);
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
    FitColumns();
    wxDialog::OnInitDialog(event);
    // Typing filters: in the list, the toolkit's type-ahead would jump to a
    // row and a space would choose it.
    m_FilterText->SetFocus();
}

void SatSelectDlg::FitColumns()
{
    // The list measures only the rows it is shown: for the fit it is shown
    // one row holding the widest text of each column.
    const size_t rows = m_Rows.size();
    if (rows > 0)
    {
        for (int col = 0; col < 2; ++col)
        {
            std::vector<wxString> texts;
            texts.reserve(rows);
            for (size_t row = 0; row < rows; ++row)
                texts.push_back(RowText(static_cast<long>(row), col));
            m_WidestRecord[col] = m_Rows[WidestText(*m_List, texts)];
        }
        m_Measuring = true;
        m_List->SetItemCount(1);
    }
    for (int col = 0; col < 2; ++col)
    {
        m_List->SetColumnWidth(col, wxLIST_AUTOSIZE);
        const int contents = m_List->GetColumnWidth(col);
        m_List->SetColumnWidth(col, wxLIST_AUTOSIZE_USEHEADER);
        const int header = m_List->GetColumnWidth(col);
        m_List->SetColumnWidth(col, std::max(contents, header));
    }
    if (rows > 0)
    {
        m_Measuring = false;
        m_List->SetItemCount(static_cast<long>(rows));
        m_List->Refresh();
    }
}

void SatSelectDlg::FillList()
{
    m_Records.clear();
    m_Rows.clear();
    if (m_Source && !m_Source->empty())
    {
        m_Records.reserve(m_Source->size());
        const wxString upper = NameOrder::Uppered(m_Filter);
        long index = 0;
        for (const TLEData& record : *m_Source)
        {
            m_Records.push_back(&record);
            if (upper.empty() || record.name.Contains(upper))
                m_Rows.push_back(index);
            ++index;
        }
    }
    if (m_NameKeys.size() != m_Records.size())
        m_NameKeys.clear();
    if (m_DesignationKeys.size() != m_Records.size())
        m_DesignationKeys.clear();
    m_List->SetItemCount(static_cast<long>(m_Rows.size()));
    m_List->Refresh();
}

long SatSelectDlg::RecordIndex(long row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_Rows.size())
        return -1;
    return m_Rows[static_cast<size_t>(row)];
}

wxString SatSelectDlg::RowText(long row, long column) const
{
    long index = RecordIndex(row);
    if (m_Measuring && row == 0 && (column == 0 || column == 1))
        index = m_WidestRecord[column];
    if (index < 0 || static_cast<size_t>(index) >= m_Records.size())
        return wxString();
    const TLEData& record = *m_Records[static_cast<size_t>(index)];
    if (column == 0)
        return ShownName(record.name);
    if (column == 1)
        return TLEList::GetDesignation(record);
    return wxString();
}

void SatSelectDlg::OnFilterText(wxCommandEvent& WXUNUSED(event))
{
    m_Filter = m_FilterText->GetValue();
    // Also ends the selection and the current row, as a rebuilt list has none.
    m_List->DeleteAllItems();
    if (m_Source)
        FillList();
}

void SatSelectDlg::OnColClick(wxListEvent& event)
{
    wxBusyCursor busy(&Platform::BusyCursor());
    if (!m_Source)
        return;
    if (event.GetColumn() == 0 || event.GetColumn() == 1)
        SortRows(event.GetColumn());
}

void SatSelectDlg::SortRows(int column)
{
    // A wide string compares its characters as the code points they are.
    if (column == 0)
        SortByKeys(m_Rows, m_NameKeys, m_Records,
                   [](const TLEData& record) { return NameKey(record).ToStdWstring(); });
    else
        SortByKeys(m_Rows, m_DesignationKeys, m_Records,
                   [](const TLEData& record) { return NarrowKey(DesignationKey(record)); });
    // Sorted rows show other records: like the toolkit's sort, no row stays
    // selected or current.
    if (m_List->GetItemCount() > 0)
    {
        m_List->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        const long current = m_List->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (current != -1)
            m_List->SetItemState(current, 0, wxLIST_STATE_FOCUSED);
    }
    m_List->Refresh();
}

void SatSelectDlg::SelectOnly(long row)
{
    if (m_List->GetSelectedItemCount() > 0)
        m_List->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    m_List->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_List->EnsureVisible(row);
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
            const long index = RecordIndex(row);
            if (index >= 0 && static_cast<size_t>(index) < m_Records.size())
            {
                m_Selected.Add(*m_Records[static_cast<size_t>(index)]);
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
    // From the filter the arrows lead into the list, at its first row, and
    // Enter chooses the one row listed; the toolkit's arrows would move on
    // to the buttons and Enter would press OK for a row chosen before.
    if (FindFocus() == m_FilterText && !event.HasAnyModifiers())
    {
        if (key == WXK_DOWN || key == WXK_UP || key == WXK_NUMPAD_DOWN || key == WXK_NUMPAD_UP)
        {
            if (m_List->GetItemCount() > 0)
            {
                SelectOnly(0);
                m_List->SetFocus();
            }
            return;
        }
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        {
            if (m_List->GetItemCount() == 1)
            {
                SelectOnly(0);
                GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, wxID_OK));
            }
            return;
        }
    }
    // The list reached with Tab holds its first row as current but none
    // selected, so a single row could never be chosen by the arrows: the
    // first arrow key selects the current row.
    if ((key == WXK_DOWN || key == WXK_UP) && !event.HasAnyModifiers() && FindFocus() == m_List &&
        m_List->GetItemCount() > 0 && m_List->GetSelectedItemCount() == 0)
    {
        const long row = m_List->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        SelectOnly(row < 0 ? 0 : row);
        return;
    }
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
        if (m_List->GetItemCount() > 0)
            m_List->SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_List->SetExtraStyle(extraStyle);
        return;
    }
    // F1 goes to the parent as the help command; every other key on.
    DialogHelp::OnCharHook(this, event);
}

bool SatSelectDlg::NameMatches(const wxString& name, const wxString& filter)
{
    return filter.empty() || name.Contains(NameOrder::Uppered(filter));
}

wxString SatSelectDlg::NameKey(const TLEData& record)
{
    return NameOrder::Lowered(record.name);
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
    const TLEData* a = RecordAt(item1, sortData);
    const TLEData* b = RecordAt(item2, sortData);
    return NameOrder::Compare(a ? a->name : wxString(), b ? b->name : wxString());
}

int wxCALLBACK SatSelectDlg::CompareByDesignation(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData)
{
    return CompareRecords(item1, item2, sortData, DesignationKey);
}
