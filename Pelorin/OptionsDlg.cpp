// The display options dialog: ids, event table, construction, the keys,
// Help and OK, and the handlers of its controls. The pages are built in
// OptionsDlgPages.cpp.
#include "Pelorin/OptionsDlg.h"

#include "Common/Colours.h"
#include "Common/HorizonList.h"
#include "Common/NumberEntryValidator.h"
#include "Common/Platform.h"
#include "Common/PlotPanel.h"
#include "Common/zwxFileCommon.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/fontdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

// Consecutive: defined in one run, in this order, before the event table
// below reads them.
const int ID_OPT_BACK_COLOUR = wxNewId();
// The event table treats everything from ID_OPT_BACK_COLOUR to ID_OPT_BOTTOM_COLOUR as a colour
// button. An id added inside this run would reach OnColourButton too, and unless ColourOf lists
// it, it would change the gradient's bottom colour.
const int ID_OPT_FORE_COLOUR = wxNewId();
const int ID_OPT_HORLAB_COLOUR = wxNewId();
const int ID_OPT_SAT_COLOUR = wxNewId();
const int ID_OPT_HOR_COLOUR = wxNewId();
const int ID_OPT_TRACK_COLOUR = wxNewId();
const int ID_OPT_TOP_COLOUR = wxNewId();
const int ID_OPT_BOTTOM_COLOUR = wxNewId();
const int ID_OPT_TOP_SAMPLE = wxNewId();
const int ID_OPT_BOTTOM_SAMPLE = wxNewId();
const int ID_OPT_BACK_FILE = wxNewId();
const int ID_OPT_BACK_BROWSE = wxNewId();
// Six radio buttons in two groups share one handler range: the first four choose the kind of
// background, the last two where it is drawn. OnBackgroundRadio tells them apart by id, so both
// ends of the run must stay at the ends.
const int ID_OPT_NO_BACKGROUND = wxNewId();
const int ID_OPT_DEFAULT_SKY = wxNewId();
const int ID_OPT_IMAGE_FILE = wxNewId();
const int ID_OPT_GRADIENT = wxNewId();
const int ID_OPT_FULL_BACKGROUND = wxNewId();
const int ID_OPT_CHART_ONLY = wxNewId();
const int ID_OPT_HORIZON_FILE = wxNewId();
const int ID_OPT_HORIZON_BROWSE = wxNewId();
const int ID_OPT_LIM_AZ_RIGHT = wxNewId();
const int ID_OPT_LIM_AZ_LEFT = wxNewId();
const int ID_OPT_LIM_EL_UPPER = wxNewId();
const int ID_OPT_LIM_EL_LOWER = wxNewId();
const int ID_OPT_LIM_X_LOWER = wxNewId();
const int ID_OPT_LIM_X_UPPER = wxNewId();
const int ID_OPT_LIM_Y_LOWER = wxNewId();
const int ID_OPT_LIM_Y_UPPER = wxNewId();
// The labels have ids of their own so that OnUpdateUI can grey them together with the fields they
// belong to.
const int ID_OPT_LIM_X_LOWER_LABEL = wxNewId();
const int ID_OPT_LIM_X_UPPER_LABEL = wxNewId();
const int ID_OPT_LIM_Y_LOWER_LABEL = wxNewId();
const int ID_OPT_LIM_Y_UPPER_LABEL = wxNewId();
const int ID_OPT_LIM_AZ_LEFT_LABEL = wxNewId();
const int ID_OPT_LIM_EL_UPPER_LABEL = wxNewId();
const int ID_OPT_LIM_AZ_RIGHT_LABEL = wxNewId();
const int ID_OPT_LIM_EL_LOWER_LABEL = wxNewId();
const int ID_OPT_USE_HORIZON = wxNewId();
const int ID_OPT_SHOW_AZEL_LIMITS = wxNewId();
const int ID_OPT_SHOW_HORIZON_LABELS = wxNewId();
const int ID_OPT_SHOW_XY_LIMITS = wxNewId();
// The six font buttons form the last handler range, and ID_OPT_HOR_FONT also closes the range of
// OnUpdateUI. A control that is to be enabled or greyed there needs an id before that end.
const int ID_OPT_TITLE_FONT = wxNewId();
const int ID_OPT_INFO_FONT = wxNewId();
const int ID_OPT_LABELS_FONT = wxNewId();
const int ID_OPT_AXES_FONT = wxNewId();
const int ID_OPT_SATS_FONT = wxNewId();
const int ID_OPT_HOR_FONT = wxNewId();
const int ID_OPT_NOTEBOOK = wxNewId();

namespace
{
// Room round a tab's label: the theme's padding and the tab's border, px.
constexpr int TabPadding = 40;

// The number fields below `window`, depth first in the order of creation,
// which is the order the transfers walk.
void CollectNumberFields(const wxWindow* window, std::vector<wxTextCtrl*>& fields)
{
    // A child is tested before its own children are walked, which gives the depth-first order. The
    // walk has to recurse because the fields sit inside pages and group boxes, not directly under
    // the notebook.
    for (wxWindow* child : window->GetChildren())
    {
        if (NumberEntryValidator::Of(child))
            if (wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(child))
                fields.push_back(field);
        CollectNumberFields(child, fields);
    }
}

std::vector<wxTextCtrl*> NumberFields(const wxWindow* window)
{
    std::vector<wxTextCtrl*> fields;
    CollectNumberFields(window, fields);
    return fields;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OptionsDlg, wxDialog)
    EVT_BUTTON(wxID_HELP, OptionsDlg::OnHelp)
    EVT_BUTTON(wxID_OK, OptionsDlg::OnOK)
    EVT_BUTTON(ID_OPT_BACK_BROWSE, OptionsDlg::OnBrowseBackground)
    EVT_BUTTON(ID_OPT_HORIZON_BROWSE, OptionsDlg::OnBrowseHorizon)
    EVT_COMMAND_RANGE(ID_OPT_NO_BACKGROUND, ID_OPT_CHART_ONLY, wxEVT_RADIOBUTTON, OptionsDlg::OnBackgroundRadio)
    EVT_COMMAND_RANGE(ID_OPT_BACK_COLOUR, ID_OPT_BOTTOM_COLOUR, wxEVT_BUTTON, OptionsDlg::OnColourButton)
    EVT_COMMAND_RANGE(ID_OPT_TITLE_FONT, ID_OPT_HOR_FONT, wxEVT_BUTTON, OptionsDlg::OnFontButton)
    EVT_COMMAND_RANGE(ID_OPT_USE_HORIZON, ID_OPT_SHOW_XY_LIMITS, wxEVT_CHECKBOX, OptionsDlg::OnLimitsCheck)
    EVT_NOTEBOOK_PAGE_CHANGED(ID_OPT_NOTEBOOK, OptionsDlg::OnPageChanged)
    EVT_UPDATE_UI_RANGE(ID_OPT_BACK_COLOUR, ID_OPT_HOR_FONT, OptionsDlg::OnUpdateUI)
    EVT_CHAR_HOOK(OptionsDlg::OnCharHook)
    EVT_INIT_DIALOG(OptionsDlg::OnInitDialog)
wxEND_EVENT_TABLE()
    // clang-format on

    OptionsDlg::OptionsDlg(wxWindow* parent, wxWindowID WXUNUSED(id), const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog")
{
    // The fields sit inside pages and group boxes.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    m_Notebook = new wxNotebook(this, ID_OPT_NOTEBOOK, wxDefaultPosition, wxDefaultSize,
                                wxNB_TOP | wxNB_MULTILINE, "notebook");

    // The order of the AddPage calls is the page index, and other code relies on it: OnPageChanged
    // compares it with PageFonts, and QueueHelp sends it to the parent. A page inserted in the
    // middle shifts the indexes after it.
    m_TitleScalePage = CreateTitleScalePage(m_Notebook);
    m_Notebook->AddPage(m_TitleScalePage, _("Title && Scale"), false);
    m_BackgroundPage = CreateBackgroundPage(m_Notebook);
    m_Notebook->AddPage(m_BackgroundPage, _("Background"), true);
    m_FontsPage = CreateFontsPage(m_Notebook);
    m_Notebook->AddPage(m_FontsPage, _("Fonts"), false);
    m_ObstructionsPage = CreateObstructionsPage(m_Notebook);
    m_Notebook->AddPage(m_ObstructionsPage, _("Obstructions"), false);
    m_ColoursPage = CreateColoursPage(m_Notebook);
    m_Notebook->AddPage(m_ColoursPage, _("Colours"), false);

    wxPanel* const pages[] = {m_TitleScalePage, m_BackgroundPage, m_FontsPage, m_ObstructionsPage,
                              m_ColoursPage};
    if (Platform::IsWindows8OrLater())
    {
        const wxColour light = m_TitleScalePage->GetBackgroundColour().ChangeLightness(140);
        for (wxPanel* page : pages)
            page->SetBackgroundColour(light);
        for (wxPanel* page : pages)
            page->SetWindowStyle(wxBORDER_RAISED);
    }

    wxFont tabs = m_Notebook->GetFont();
    tabs.MakeBold();
    m_Notebook->SetFont(tabs);
    // GTK hands the notebook's font on to the pages; only the tabs are bold.
    const wxFont normal = GetFont();
    for (wxPanel* page : pages)
        page->SetFont(normal);
    // GTK shows one row of tabs (scrolled when too narrow): wide enough for
    // all five, so every page can be seen and reached at once.
    int tabsWidth = 0;
    // Measured after the bold font is set, since bold labels are wider. The doubled ampersand is
    // an escape that shows as one character, so it is reduced before measuring. Five labels of 60
    // pixels each would give 5 * (60 + 40) = 500.
    for (size_t i = 0; i < m_Notebook->GetPageCount(); ++i)
    {
        wxString label = m_Notebook->GetPageText(i);
        label.Replace("&&", "&");
        tabsWidth += m_Notebook->GetTextExtent(label).GetWidth() + TabPadding;
    }
    m_Notebook->SetMinSize(wxSize(tabsWidth, -1));
    top->Add(m_Notebook, wxSizerFlags(1).Expand().Border(wxALL, 5));

    m_ButtonSizer = new wxStdDialogButtonSizer();
    m_OKButton = new wxButton(this, wxID_OK, wxEmptyString);
    m_OKButton->SetDefault();
    m_CancelButton = new wxButton(this, wxID_CANCEL, wxEmptyString);
    m_HelpButton = new wxButton(this, wxID_HELP, wxEmptyString);
    m_ButtonSizer->AddButton(m_OKButton);
    m_ButtonSizer->AddButton(m_CancelButton);
    m_ButtonSizer->AddButton(m_HelpButton);
    m_ButtonSizer->Realize();
    // The note takes the room the sizer leaves between Help and Cancel.
    m_NoteText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  0, "staticText");
    // Realize puts the buttons in the platform's own order, so Help has to be searched for and its
    // place cannot be assumed. With Help at 0 and a spacer at 1, the spacer is removed and the
    // note goes in at 1, where its proportion of 1 takes up the free width instead.
    size_t help = 0;
    while (help < m_ButtonSizer->GetItemCount() &&
           m_ButtonSizer->GetItem(help)->GetWindow() != m_HelpButton)
        ++help;
    if (help + 1 < m_ButtonSizer->GetItemCount() && m_ButtonSizer->GetItem(help + 1)->IsSpacer())
        m_ButtonSizer->Remove(int(help + 1));
    // As wide as the longest note, so a note never changes the layout.
    int noteWidth = 0;
    for (wxTextCtrl* field : NumberFields(m_Notebook))
        noteWidth = std::max(
            noteWidth,
            m_NoteText->GetTextExtent(NumberEntryValidator::Of(field)->WhatItTakes()).GetWidth());
    m_NoteText->SetMinSize(wxSize(noteWidth, -1));
    m_ButtonSizer->Insert(help + 1, m_NoteText,
                          wxSizerFlags(1).CentreVertical().Border(wxLEFT | wxRIGHT, 10));
    top->Add(m_ButtonSizer, wxSizerFlags().Expand().Border(wxALL, 5));

    SetSizer(top);
    Layout();
    Fit();
    CentreOnParent();
    SetIcon(Platform::LoadIconByName("programicon"));
}

OptionsDlg::~OptionsDlg() = default;

// GTK gives an entry its true height only once the entry has been shown:
// the entries measured at construction are shorter than the ones drawn, and
// a page fitted to them pushed its last rows (the Y limits) below the
// dialog. Once shown, and again with every page shown and every change of
// the limit boxes, the dialog grows (never shrinks) to what the pages need,
// and stays on its display.
void OptionsDlg::FitToPages()
{
    if (!GetSizer())
        return;
    // Best sizes are cached. Without this the pages would go on reporting the heights measured at
    // construction, and the dialog would not grow.
    for (size_t i = 0; i < m_Notebook->GetPageCount(); ++i)
        m_Notebook->GetPage(i)->InvalidateBestSize();
    const wxSize need = GetSizer()->ComputeFittingWindowSize(this);
    const wxSize now = GetSize();
    // Each direction is decided by itself: a dialog of 600 x 400 whose pages need 560 x 450
    // becomes 600 x 450.
    const wxSize size(std::max(now.GetWidth(), need.GetWidth()),
                      std::max(now.GetHeight(), need.GetHeight()));
    if (size != now)
    {
        SetSize(size);
        const wxRect area = Platform::WorkAreaOf(this);
        wxRect rect = GetRect();
        // The bottom of a wxRect is its last row, y + height - 1, which is why 1 is added back.
        // With the work area ending at 1039, a dialog 500 high at y 600 ends at 1099 and moves to
        // y = 1039 - 500 + 1 = 540. The max keeps the top edge in view when the dialog is taller
        // than the area; left and right work alike.
        if (rect.GetBottom() > area.GetBottom())
            rect.y = std::max(area.GetTop(), area.GetBottom() - rect.GetHeight() + 1);
        if (rect.GetRight() > area.GetRight())
            rect.x = std::max(area.GetLeft(), area.GetRight() - rect.GetWidth() + 1);
        if (rect.GetPosition() != GetPosition())
            Move(rect.GetPosition());
    }
    // Needed even when the size is unchanged, because the pages' own needs may have shifted since
    // the last layout.
    Layout();
}

void OptionsDlg::QueueHelp()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // Help is left to the parent, which gets a menu event carrying the index of the open page. It
    // is queued, so it is handled after the present handler has returned, and the queue takes
    // ownership of the event. Without a parent, nothing happens.
    auto* help = new wxCommandEvent(wxEVT_MENU, wxID_HELP_CONTEXT);
    help->SetExtraLong(m_Notebook->GetSelection());
    parent->GetEventHandler()->QueueEvent(help);
}

void OptionsDlg::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_ESCAPE:
        GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, wxID_CANCEL));
        break;
    case WXK_F1:
        QueueHelp();
        break;
    default:
        // The hook sees keys before the focused control does. Without Skip, typing in the fields
        // and moving with Tab would stop working.
        event.Skip();
        break;
    }
}

void OptionsDlg::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    TransferDataFromWindow();
    QueueHelp();
}

void OptionsDlg::OnOK(wxCommandEvent& event)
{
    // The members must hold what is on screen before they are compared with the copies
    // OnInitDialog took.
    TransferDataFromWindow();
    // Exact comparison: a value that is not a number counts as changed.
    if (!(m_AzLeft == m_InitAzLeft) || !(m_AzRight == m_InitAzRight) ||
        !(m_ElUpper == m_InitElUpper) || !(m_ElLower == m_InitElLower))
        m_AxisChanged = true;
    // departure: a field that cannot be taken is named in the note, on its
    // page, where OK did nothing visible.
    if (wxTextCtrl* field = FieldWithoutValue())
    {
        // The page is brought forward before the focus is set, since a control on a hidden page
        // cannot take it. SetSelection is called only for a page that is not open yet, which
        // avoids a needless page event. Returning without Skip keeps the dialog open.
        ShowNote(NumberEntryValidator::Of(field)->WhatItTakes());
        for (size_t i = 0; i < m_Notebook->GetPageCount(); ++i)
            if (m_Notebook->GetPage(i)->IsDescendant(field) && m_Notebook->GetSelection() != int(i))
                m_Notebook->SetSelection(i);
        field->SetFocus();
        return;
    }
    // The toolkit validates, transfers again and ends the dialog only when
    // every field could be transferred.
    event.Skip();
}

wxTextCtrl* OptionsDlg::FieldWithoutValue() const
{
    for (wxTextCtrl* field : NumberFields(m_Notebook))
        if (!NumberEntryValidator::Of(field)->HoldsValue())
            return field;
    return nullptr;
}

void OptionsDlg::ShowNote(const wxString& text)
{
    // An unchanged text returns early and saves a layout. SetLabelText and GetLabelText are used
    // as a pair: they escape and strip ampersands, so a text containing one still compares equal
    // to itself.
    if (!m_NoteText || m_NoteText->GetLabelText() == text)
        return;
    m_NoteText->SetLabelText(text);
    m_NoteText->SetToolTip(text);
    Layout();
}

void OptionsDlg::ClearNote()
{
    if (!m_NoteText || m_NoteText->GetLabelText().empty())
        return;
    m_NoteText->SetLabelText(wxEmptyString);
    m_NoteText->UnsetToolTip();
    Layout();
}

void OptionsDlg::OnInitDialog(wxInitDialogEvent& event)
{
    TransferDataToWindow();
    // Reference copies for OnOK, which sets m_AxisChanged when one of the four limits differs from
    // them. They are taken afresh at each showing.
    m_InitAzLeft = m_AzLeft;
    m_InitAzRight = m_AzRight;
    m_InitElUpper = m_ElUpper;
    m_InitElLower = m_ElLower;
    // Set after the controls have been filled. Until then OnPageChanged must not read them, or
    // their initial contents would replace the values handed in.
    m_Initialised = true;
    m_AxisChanged = false;

    // SetValue sends no event, so OnBackgroundRadio does not run and m_BackgroundType keeps its
    // value. A number outside 1 to 3 shows as no background.
    switch (m_BackgroundType)
    {
    case 1:
        m_DefaultSkyRadio->SetValue(true);
        break;
    case 2:
        m_ImageFileRadio->SetValue(true);
        break;
    case 3:
        m_GradientRadio->SetValue(true);
        break;
    default:
        m_NoBackgroundRadio->SetValue(true);
        break;
    }
    if (m_BackgroundLocation == 1)
        m_ChartOnlyRadio->SetValue(true);
    else
        m_FullBackgroundRadio->SetValue(true);

    m_FontsChanged = false;
    UpdateFontSamples();
    UpdateColourSamples();
    CallAfter(&OptionsDlg::FitToPages);
    event.Skip();
}

// Returns a reference to the member itself, so an assignment by the caller changes the dialog's
// colour directly. An id missing from the table falls through to the bottom colour:
// ID_OPT_BOTTOM_COLOUR matches none of the seven slots and gets m_BackBottomColour. A new colour
// therefore needs a slot here and an entry in UpdateColourSamples. swatch may be null when only
// the colour is wanted.
wxColour& OptionsDlg::ColourOf(int id, wxTextCtrl** swatch)
{
    struct Slot
    {
        int id;
        wxColour* colour;
        wxTextCtrl* swatch;
    };
    const Slot slots[] = {
        {ID_OPT_BACK_COLOUR, &m_BackColour, m_BackColourSample},
        {ID_OPT_FORE_COLOUR, &m_ForeColour, m_ForeColourSample},
        {ID_OPT_HORLAB_COLOUR, &m_HorLabColour, m_HorLabColourSample},
        {ID_OPT_SAT_COLOUR, &m_SatColour, m_SatColourSample},
        {ID_OPT_HOR_COLOUR, &m_HorColour, m_HorColourSample},
        {ID_OPT_TRACK_COLOUR, &m_TrackColour, m_TrackColourSample},
        {ID_OPT_TOP_COLOUR, &m_BackTopColour, m_TopColourSample},
    };
    for (const Slot& slot : slots)
        if (slot.id == id)
        {
            if (swatch)
                *swatch = slot.swatch;
            return *slot.colour;
        }
    if (swatch)
        *swatch = m_BottomColourSample;
    return m_BackBottomColour;
}

// Works like ColourOf: the reference is to the member, and an id without a slot, which includes
// ID_OPT_HOR_FONT, yields m_HorFont.
wxFont& OptionsDlg::FontOf(int id, wxTextCtrl** sample)
{
    struct Slot
    {
        int id;
        wxFont* font;
        wxTextCtrl* sample;
    };
    const Slot slots[] = {
        {ID_OPT_TITLE_FONT, &m_TitleFont, m_TitleFontSample},
        {ID_OPT_INFO_FONT, &m_InfoFont, m_InfoFontSample},
        {ID_OPT_LABELS_FONT, &m_LabelsFont, m_LabelsFontSample},
        {ID_OPT_AXES_FONT, &m_AxesFont, m_AxesFontSample},
        {ID_OPT_SATS_FONT, &m_SatsFont, m_SatsFontSample},
    };
    for (const Slot& slot : slots)
        if (slot.id == id)
        {
            if (sample)
                *sample = slot.sample;
            return *slot.font;
        }
    if (sample)
        *sample = m_HorFontSample;
    return m_HorFont;
}

void OptionsDlg::OnColourButton(wxCommandEvent& event)
{
    TransferDataFromWindow();
    // Must stay a reference. The assignment after the chooser writes through it into the member,
    // which UpdateColourSamples then reads; a copy would lose the choice.
    wxColour& colour = ColourOf(event.GetId());
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(colour);
    wxColourDialog chooser(this, &data);
    if (chooser.ShowModal() == wxID_OK)
    {
        colour = chooser.GetColourData().GetColour();
        UpdateColourSamples();
    }
    event.Skip();
}

void OptionsDlg::UpdateColourSamples()
{
    const int ids[] = {ID_OPT_BACK_COLOUR, ID_OPT_FORE_COLOUR,  ID_OPT_HORLAB_COLOUR,
                       ID_OPT_SAT_COLOUR,  ID_OPT_HOR_COLOUR,   ID_OPT_TRACK_COLOUR,
                       ID_OPT_TOP_COLOUR,  ID_OPT_BOTTOM_COLOUR};
    for (int id : ids)
    {
        wxTextCtrl* swatch = nullptr;
        const wxColour& colour = ColourOf(id, &swatch);
        swatch->SetBackgroundColour(colour);
    }
    Refresh(true);
}

void OptionsDlg::OnFontButton(wxCommandEvent& event)
{
    TransferDataFromWindow();
    wxFont& font = FontOf(event.GetId());
    wxFontData data;
    data.SetInitialFont(font);
    // Leaves out the chooser's effects such as colour, which would have no use here: the samples
    // take their text colours from the dialog's own colour members.
    data.EnableEffects(false);
    wxFontDialog chooser(this, data);
    if (chooser.ShowModal() == wxID_OK)
    {
        font = chooser.GetFontData().GetChosenFont();
        UpdateFontSamples();
        // Raised whenever the chooser is accepted, even if the same font was picked again;
        // cancelling leaves it as it was.
        m_FontsChanged = true;
    }
    event.Skip();
}

void OptionsDlg::UpdateFontSamples()
{
    const int ids[] = {ID_OPT_TITLE_FONT, ID_OPT_INFO_FONT, ID_OPT_LABELS_FONT,
                       ID_OPT_AXES_FONT,  ID_OPT_SATS_FONT, ID_OPT_HOR_FONT};
    for (int id : ids)
    {
        wxTextCtrl* sample = nullptr;
        const wxFont& font = FontOf(id, &sample);
        // A null font (none handed in) would assert; the sample keeps its own.
        if (font.IsOk())
            sample->SetFont(font);
    }
    Refresh(true);
}

void OptionsDlg::OnPageChanged(wxBookCtrlEvent& event)
{
    // A page event may arrive before OnInitDialog has filled the controls; it must not read them
    // yet.
    if (m_Initialised)
        TransferDataFromWindow();
    if (event.GetSelection() == PageFonts)
    {
        // The texts in their chart colours, on the chart's background (the
        // gradient's top for a gradient); the horizon labels' sample on white.
        const wxColour back = m_BackgroundType == 3 ? m_BackTopColour : m_BackColour;
        // Coloured each time the page is opened, so a colour or background changed on another page
        // shows in the samples.
        for (wxTextCtrl* sample : {m_TitleFontSample, m_InfoFontSample, m_LabelsFontSample,
                                   m_AxesFontSample, m_SatsFontSample})
            sample->SetBackgroundColour(back);
        m_HorFontSample->SetBackgroundColour(ColourWhite);
        for (wxTextCtrl* sample :
             {m_TitleFontSample, m_InfoFontSample, m_LabelsFontSample, m_AxesFontSample})
            sample->SetForegroundColour(m_ForeColour);
        m_SatsFontSample->SetForegroundColour(m_SatColour);
        m_HorFontSample->SetForegroundColour(m_HorLabColour);
        Refresh(true);
    }
    CallAfter(&OptionsDlg::FitToPages);
    event.Skip();
}

void OptionsDlg::OnBackgroundRadio(wxCommandEvent& event)
{
    TransferDataFromWindow();
    // One radio button changes one member: ID_OPT_CHART_ONLY sets the location to 1 and leaves the
    // background type alone. The numbers must match those OnInitDialog uses to select the buttons.
    const int id = event.GetId();
    if (id == ID_OPT_NO_BACKGROUND)
        m_BackgroundType = 0;
    else if (id == ID_OPT_DEFAULT_SKY)
        m_BackgroundType = 1;
    else if (id == ID_OPT_IMAGE_FILE)
        m_BackgroundType = 2;
    else if (id == ID_OPT_GRADIENT)
        m_BackgroundType = 3;
    else if (id == ID_OPT_FULL_BACKGROUND)
        m_BackgroundLocation = 0;
    else if (id == ID_OPT_CHART_ONLY)
        m_BackgroundLocation = 1;
    event.Skip();
}

void OptionsDlg::OnUpdateUI(wxUpdateUIEvent& event)
{
    // The toolkit asks this for each control in the range, again and again while idle. The answers
    // come from members and not from the controls, so a handler that changes a choice must bring
    // its member up to date. With m_BackgroundType at 2 the file field and its browse button are
    // enabled and the gradient controls greyed. An id in none of the lists keeps its state.
    const int id = event.GetId();
    auto among = [id](std::initializer_list<int> ids)
    { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    if (among({ID_OPT_TOP_COLOUR, ID_OPT_BOTTOM_COLOUR, ID_OPT_TOP_SAMPLE, ID_OPT_BOTTOM_SAMPLE}))
        event.Enable(m_BackgroundType == 3);
    else if (among({ID_OPT_BACK_FILE, ID_OPT_BACK_BROWSE}))
        event.Enable(m_BackgroundType == 2);
    else if (among({ID_OPT_HORIZON_FILE, ID_OPT_HORIZON_BROWSE, ID_OPT_SHOW_HORIZON_LABELS}))
        event.Enable(m_UseHorizonFile);
    else if (among({ID_OPT_LIM_AZ_LEFT, ID_OPT_LIM_AZ_RIGHT, ID_OPT_LIM_EL_LOWER,
                    ID_OPT_LIM_EL_UPPER, ID_OPT_LIM_AZ_LEFT_LABEL, ID_OPT_LIM_AZ_RIGHT_LABEL,
                    ID_OPT_LIM_EL_LOWER_LABEL, ID_OPT_LIM_EL_UPPER_LABEL}))
        event.Enable(m_ShowAzElLimits);
    else if (among({ID_OPT_LIM_X_LOWER, ID_OPT_LIM_X_UPPER, ID_OPT_LIM_Y_LOWER, ID_OPT_LIM_Y_UPPER,
                    ID_OPT_LIM_X_LOWER_LABEL, ID_OPT_LIM_X_UPPER_LABEL, ID_OPT_LIM_Y_LOWER_LABEL,
                    ID_OPT_LIM_Y_UPPER_LABEL}))
        event.Enable(m_ShowXYLimits);
}

void OptionsDlg::OnBrowseBackground(wxCommandEvent& WXUNUSED(event))
{
    // The transfer at the end rewrites the fields from the members. Without reading them first,
    // edits typed since the last transfer would be lost.
    TransferDataFromWindow();
    wxString path = m_BackFilename;
    wxString extension;
    if (qzFileCommon::ChooseInFile(this, PlotPanel::ImageLoadWildcard, m_LastPath, path, extension,
                                   _("Choose Background Image File")) == wxID_OK)
        m_BackFilename = path;
    TransferDataToWindow();
}

void OptionsDlg::OnBrowseHorizon(wxCommandEvent& WXUNUSED(event))
{
    TransferDataFromWindow();
    // The chooser works on a copy, so the stored name changes only when a file was accepted.
    // m_LastPath is shared with OnBrowseBackground.
    wxString path = m_HorizonFile;
    wxString extension;
    if (qzFileCommon::ChooseInFile(this, HorizonFileWildcard, m_LastPath, path, extension,
                                   _(HorizonFileDialogTitle)) == wxID_OK)
        m_HorizonFile = path;
    TransferDataToWindow();
}

void OptionsDlg::OnLimitsCheck(wxCommandEvent& event)
{
    event.Skip();
    // The two kinds of limits exclude each other, though both may be off. After the fresh tick is
    // read into the members, the other kind is cleared twice: in the member, because OnUpdateUI
    // reads it, and in the checkbox, because the next transfer would otherwise read the old tick
    // back. SetValue sends no event, so this handler is not entered again.
    TransferDataFromWindow();
    if (event.GetId() == ID_OPT_SHOW_AZEL_LIMITS && m_ShowAzElLimits)
    {
        m_ShowXYLimitsCheck->SetValue(false);
        m_ShowXYLimits = false;
    }
    else if (event.GetId() == ID_OPT_SHOW_XY_LIMITS && m_ShowXYLimits)
    {
        m_ShowAzElLimitsCheck->SetValue(false);
        m_ShowAzElLimits = false;
    }
    CallAfter(&OptionsDlg::FitToPages);
}
