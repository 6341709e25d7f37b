// The five pages of the display options dialog, each built once by the
// constructor: controls, validators bound to the option record, layout.
// What the controls do is in OptionsDlg.cpp.
#include "Pelorin/OptionsDlg.h"

#include "Common/BoldBox.h"
#include "Common/NumberEntryValidator.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valnum.h>
#include <wx/valtext.h>

#include <algorithm>

namespace
{

// Makes the bare panel each builder starts from, as a child of the given parent. wxTAB_TRAVERSAL
// lets the Tab key move between the controls on it. The panel has no sizer yet; FinishPage gives
// it one at the end.
wxPanel* NewPage(wxWindow* parent)
{
    return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
}

// Makes a titled frame as a child of the page and a sizer that lays out its contents. The builders
// fetch the frame again with GetStaticBox and use it, not the page, as the parent of the controls
// inside the group.
wxStaticBoxSizer* NewGroup(wxWindow* page, const wxString& title, int orientation)
{
    wxStaticBox* box =
        new wxStaticBox(page, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    return new wxStaticBoxSizer(box, orientation);
}

// The width of the text in the dialog's font, at least `floor` pixels.
int MeasuredWidth(const wxWindow* dialog, const wxString& text, int floor)
{
    // The callers pass the longest caption with an X or two at both ends, so the result includes
    // some margin. With a floor of 75, a text measuring 110 pixels gives 110 and one measuring 60
    // gives 75.
    return std::max(dialog->GetTextExtent(text).GetWidth(), floor);
}

// A label in bold. Its minimum size was taken from the normal font at
// creation, and GTK wraps a label given less than its width.
void MakeBold(wxStaticText* label)
{
    // The bold font has to be set before the text is measured, as GetTextExtent uses the label's
    // current font. A caption 90 pixels wide in bold then gets a minimum width of 92.
    wxFont bold = label->GetFont();
    bold.MakeBold();
    label->SetFont(bold);
    const wxSize text = label->GetTextExtent(label->GetLabel());
    label->SetMinSize(wxSize(text.GetWidth() + 2, text.GetHeight()));
}

// Last step of each builder, once the controls are in the sizer and the bold fonts are set,
// because Fit sizes the page from the minimum sizes it finds at that moment. SetSizer hands the
// sizer over to the page, which deletes it with itself.
wxPanel* FinishPage(wxPanel* page, wxBoxSizer* sizer)
{
    page->SetSizer(sizer);
    page->Layout();
    sizer->Fit(page);
    return page;
}

// A number field after its label, in the label's group; named by the label
// in the dialog's note.
wxTextCtrl* NumberField(OptionsDlg* dialog, const wxStaticText* label, int id, double* value,
                        unsigned decimals, double lowest, double highest, int minWidth)
{
    // The name for the note is the label without its colon: "Az Left Limit:" gives "Az Left
    // Limit". EndsWith leaves the string as it was when there is no colon, so a translated label
    // lacking one is used whole.
    wxString name = label->GetLabel();
    name.EndsWith(":", &name);
    // The control keeps its own clone of this local validator, so the local may go when the
    // function returns. The clone still holds the value pointer and the dialog pointer in the two
    // callbacks; both must outlive the field. That holds here because the values are members of
    // the same dialog whose pages contain the fields.
    const NumberEntryValidator validator(decimals, value, lowest, highest, name,
                                         {[dialog](const wxString& takes)
                                          { dialog->ShowNote(takes); },
                                          [dialog] { dialog->ClearNote(); }});
    // The field takes its parent from the label, so the label must be created first and in the
    // right group. The text starts empty; the number comes from the record when the validators
    // transfer data to the window.
    wxTextCtrl* field = new wxTextCtrl(label->GetParent(), id, wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, 0, validator, "text");
    field->SetMinSize(wxSize(minWidth, -1));
    return field;
}

// Sets a minimum width so that labels given the same width line up their fields in a column. The
// -1 leaves the height to the control's own best size.
wxStaticText* Label(wxWindow* parent, int id, const wxString& text, int minWidth)
{
    wxStaticText* label =
        new wxStaticText(parent, id, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    label->SetMinSize(wxSize(minWidth, -1));
    return label;
}

// As with Label, the minimum width makes the buttons of a column equally wide, while a longer
// caption can still ask for more through the caller's measured width.
wxButton* Button(wxWindow* parent, int id, const wxString& text, int minWidth)
{
    wxButton* button = new wxButton(parent, id, text, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "button");
    button->SetMinSize(wxSize(minWidth, -1));
    return button;
}

// Serves for file paths, font samples and colour swatches. wxTE_READONLY stops typing but not
// changes made by the program, so a validator or SetValue can still fill the box. Without a
// validator argument nothing is transferred between the box and the record.
wxTextCtrl* ReadOnlyBox(wxWindow* parent, int id, const wxString& text = wxEmptyString,
                        const wxValidator& validator = wxDefaultValidator)
{
    return new wxTextCtrl(parent, id, text, wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                          validator, "text");
}

// wxRB_GROUP on the first button opens a group, and the radio buttons created after it join until
// another one carries that style. Creation order therefore decides which buttons exclude one
// another. No validator is attached, so the choice has to be moved to and from the record by the
// dialog's own code.
wxRadioButton* Radio(wxWindow* parent, int id, const wxString& text, bool first)
{
    return new wxRadioButton(parent, id, text, wxDefaultPosition, wxDefaultSize,
                             first ? wxRB_GROUP : 0, wxDefaultValidator, "radioButton");
}

// The generic validator ties the box to a bool of the record: it sets the tick when data goes to
// the window and writes it back when data is taken from the window. The pointer must stay valid as
// long as the box exists.
wxCheckBox* Check(wxWindow* parent, int id, const wxString& text, bool* value)
{
    return new wxCheckBox(parent, id, text, wxDefaultPosition, wxDefaultSize, 0,
                          wxGenericValidator(value), "checkBox");
}

// The largest finite double. Negated, it is also the lowest finite one, so the pair -Unlimited and
// Unlimited passes a range that no ordinary angle falls outside.
constexpr double Unlimited = std::numeric_limits<double>::max();

} // namespace

// Builds the title box above two groups of number fields. The title and the four axis values
// travel through validators, so this page needs no transfer code of its own for them.
wxPanel* OptionsDlg::CreateTitleScalePage(wxWindow* parent)
{
    wxPanel* page = NewPage(parent);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // Both axis groups use the same two widths, which keeps the elevation fields under the azimuth
    // fields.
    const int labelWidth = MeasuredWidth(this, "XEl Upper Limit:X", 75);
    const int fieldWidth = MeasuredWidth(this, "X-888.8X", 35);

    m_TitleLabel = new wxStaticText(page, wxID_ANY, _("Title for Display:"), wxDefaultPosition,
                                    wxDefaultSize, 0, "staticText");
    sizer->Add(m_TitleLabel, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 20));
    // wxFILTER_NONE accepts any characters, and the multiline style is what allows the line breaks
    // a title may hold.
    m_TitleText = new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE, wxTextValidator(wxFILTER_NONE, &m_Title), "text");
    m_TitleText->SetMinSize(wxSize(270, 45));
    sizer->Add(m_TitleText, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 20));

    // The label has no right border and the field no left one, so the two sit together as a pair,
    // while neighbouring pairs are 20 pixels apart: 10 after one field and 10 before the next
    // label.
    const wxSizerFlags label =
        wxSizerFlags().CentreVertical().Border(wxLEFT | wxTOP | wxBOTTOM, 10);
    const wxSizerFlags field =
        wxSizerFlags().CentreVertical().Border(wxRIGHT | wxTOP | wxBOTTOM, 10);
    wxStaticBoxSizer* xAxis = NewGroup(page, _("X Axis Scale:"), wxHORIZONTAL);
    wxStaticBox* xBox = xAxis->GetStaticBox();
    m_AzLeftLabel = Label(xBox, wxID_ANY, _("Az Left Limit:"), labelWidth);
    xAxis->Add(m_AzLeftLabel, label);
    // The azimuths are given no bounds, since the scale may run through negative values, as the
    // default -100 to 100 does. They take three decimals.
    m_AzLeftText =
        NumberField(this, m_AzLeftLabel, wxID_ANY, &m_AzLeft, 3, -Unlimited, Unlimited, fieldWidth);
    xAxis->Add(m_AzLeftText, field);
    m_AzRightLabel = Label(xBox, wxID_ANY, _("Az Right Limit:"), labelWidth);
    xAxis->Add(m_AzRightLabel, label);
    m_AzRightText = NumberField(this, m_AzRightLabel, wxID_ANY, &m_AzRight, 3, -Unlimited,
                                Unlimited, fieldWidth);
    xAxis->Add(m_AzRightText, field);
    sizer->Add(xAxis, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 20));

    wxStaticBoxSizer* yAxis = NewGroup(page, _("Y Axis Scale:"), wxHORIZONTAL);
    wxStaticBox* yBox = yAxis->GetStaticBox();
    m_ElLowerLabel = Label(yBox, wxID_ANY, _("El Lower Limit:"), labelWidth);
    yAxis->Add(m_ElLowerLabel, label);
    // Unlike the azimuths, the elevations are given the range 0 to 90. The defaults of the record,
    // 0 and 90, are its two ends.
    m_ElLowerText = NumberField(this, m_ElLowerLabel, wxID_ANY, &m_ElLower, 3, 0, 90, fieldWidth);
    yAxis->Add(m_ElLowerText, field);
    m_ElUpperLabel = Label(yBox, wxID_ANY, _("El Upper Limit:"), labelWidth);
    yAxis->Add(m_ElUpperLabel, label);
    m_ElUpperText = NumberField(this, m_ElUpperLabel, wxID_ANY, &m_ElUpper, 3, 0, 90, fieldWidth);
    yAxis->Add(m_ElUpperText, field);
    sizer->Add(yAxis, wxSizerFlags().Expand().Border(wxALL, 20));

    // Bolding comes before FinishPage: MakeBold raises the label's minimum size, and Fit would
    // miss that if it ran first.
    BoldTitles({xAxis, yAxis});
    MakeBold(m_TitleLabel);
    return FinishPage(page, sizer);
}

// Builds the choice of background and of the area it covers. Of these controls only the file path
// has a validator. The radio buttons and the two gradient swatches must be brought in line with
// m_BackgroundType, m_BackgroundLocation and the colour members by the dialog's code.
wxPanel* OptionsDlg::CreateBackgroundPage(wxWindow* parent)
{
    wxPanel* page = NewPage(parent);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    const int browseWidth = MeasuredWidth(this, "XBrowse...X", 60);
    const int gradientWidth = MeasuredWidth(this, "XBottom ColourX", 90);
    const wxSizerFlags radio = wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 10);

    wxStaticBoxSizer* type = NewGroup(page, _("Background Type:"), wxVERTICAL);
    wxStaticBox* typeBox = type->GetStaticBox();
    // Opens the group of four background types. The buttons follow the order of the
    // m_BackgroundType values, 0 for none to 3 for gradient.
    m_NoBackgroundRadio = Radio(typeBox, ID_OPT_NO_BACKGROUND, _("No Background"), true);
    type->Add(m_NoBackgroundRadio, radio);
    m_DefaultSkyRadio = Radio(typeBox, ID_OPT_DEFAULT_SKY, _("Default Sky Background"), false);
    type->Add(m_DefaultSkyRadio, radio);
    m_ImageFileRadio = Radio(typeBox, ID_OPT_IMAGE_FILE, _("Load Background Image File"), false);
    type->Add(m_ImageFileRadio, radio);

    wxBoxSizer* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_BackFileText = ReadOnlyBox(typeBox, ID_OPT_BACK_FILE, wxEmptyString,
                                 wxTextValidator(wxFILTER_NONE, &m_BackFilename));
    // Proportion 1 gives the path box the spare width of the row, while the Browse button keeps
    // its own.
    fileRow->Add(m_BackFileText, wxSizerFlags(1).CentreVertical().Border(wxLEFT, 20));
    m_BackBrowseButton = Button(typeBox, ID_OPT_BACK_BROWSE, _("Browse..."), browseWidth);
    fileRow->Add(m_BackBrowseButton, wxSizerFlags().CentreVertical().Border(wxLEFT, 5));
    type->Add(fileRow, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 10));

    // Created after the path box and Browse button, yet still in the group begun by "No
    // Background", since those two are not radio buttons and no new group was opened in between.
    m_GradientRadio = Radio(typeBox, ID_OPT_GRADIENT, _("Colour Gradient"), false);
    type->Add(m_GradientRadio, radio);
    wxFlexGridSizer* gradient = new wxFlexGridSizer(2, 0, 0);
    const wxSizerFlags button = wxSizerFlags().Right().Border(wxALL, 5);
    const wxSizerFlags sample = wxSizerFlags().CentreVertical().Border(wxALL, 5);
    m_TopColourButton = Button(typeBox, ID_OPT_TOP_COLOUR, _("Top Colour"), gradientWidth);
    gradient->Add(m_TopColourButton, button);
    m_TopColourSample = ReadOnlyBox(typeBox, ID_OPT_TOP_SAMPLE);
    m_TopColourSample->SetMinSize(wxSize(60, -1));
    gradient->Add(m_TopColourSample, sample);
    m_BottomColourButton = Button(typeBox, ID_OPT_BOTTOM_COLOUR, _("Bottom Colour"), gradientWidth);
    gradient->Add(m_BottomColourButton, button);
    m_BottomColourSample = ReadOnlyBox(typeBox, ID_OPT_BOTTOM_SAMPLE);
    m_BottomColourSample->SetMinSize(wxSize(60, -1));
    gradient->Add(m_BottomColourSample, sample);
    // The grid has no growable column, so expanding it does not pull the buttons and swatches
    // apart: the columns keep their natural widths at the left.
    type->Add(gradient, wxSizerFlags().Expand().Border(wxBOTTOM, 5));
    sizer->Add(type, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 20));

    wxStaticBoxSizer* location = NewGroup(page, _("Background Location:"), wxVERTICAL);
    wxStaticBox* locationBox = location->GetStaticBox();
    // Passing true opens a second group, so picking a location leaves the background type as it
    // is.
    m_FullBackgroundRadio = Radio(locationBox, ID_OPT_FULL_BACKGROUND, _("Full Background"), true);
    location->Add(m_FullBackgroundRadio, radio);
    m_ChartOnlyRadio = Radio(locationBox, ID_OPT_CHART_ONLY, _("Chart Only"), false);
    // The shared radio flags have no bottom border, so the last button uses a border on all sides
    // to keep 10 pixels from the frame.
    location->Add(m_ChartOnlyRadio, wxSizerFlags().Border(wxALL, 10));
    sizer->Add(location, wxSizerFlags().Expand().Border(wxALL, 20));

    BoldTitles({type, location});
    return FinishPage(page, sizer);
}

// Builds six rows of a chooser button and a sample box. The samples get their texts here and their
// fonts from UpdateFontSamples.
wxPanel* OptionsDlg::CreateFontsPage(wxWindow* parent)
{
    wxPanel* page = NewPage(parent);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    const int buttonWidth = MeasuredWidth(this, "XXHorizon LabelsXX", 90);

    wxStaticBoxSizer* group = NewGroup(page, _("Font Selection:"), wxVERTICAL);
    wxStaticBox* box = group->GetStaticBox();
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 0, 0);
    // Adds exactly two cells per call to a two-column grid; a different number would shift every
    // later row. Button and sample are references to the member pointers, so the call also sets
    // those members. The id must be one that FontOf knows, because an unknown one changes the
    // "Horizon Labels" font.
    auto row =
        [&](int id, const wxString& label, const char* text, wxButton*& button, wxTextCtrl*& sample)
    {
        button = Button(box, id, label, buttonWidth);
        grid->Add(button, wxSizerFlags().Right().Border(wxALL, 5));
        // The sample texts are not translated: they stand for chart texts.
        sample = ReadOnlyBox(box, wxID_ANY, text);
        sample->SetMinSize(wxSize(100, 40));
        grid->Add(sample, wxSizerFlags().CentreVertical().Border(wxALL, 5));
    };
    row(ID_OPT_TITLE_FONT, _("Main Title"), "Title", m_TitleFontButton, m_TitleFontSample);
    row(ID_OPT_INFO_FONT, _("Location Text"), "Location", m_InfoFontButton, m_InfoFontSample);
    row(ID_OPT_LABELS_FONT, _("Axes Text"), "Axis", m_LabelsFontButton, m_LabelsFontSample);
    row(ID_OPT_AXES_FONT, _("Axes Numbers"), "180", m_AxesFontButton, m_AxesFontSample);
    row(ID_OPT_SATS_FONT, _("Time Labels"), "Labels", m_SatsFontButton, m_SatsFontSample);
    row(ID_OPT_HOR_FONT, _("Horizon Labels"), "Labels", m_HorFontButton, m_HorFontSample);
    group->Add(grid, wxSizerFlags().Expand());
    // Proportion 1 lets the group fill the height of the page, which may be taller than its rows
    // when another page sets the notebook's size.
    sizer->Add(group, wxSizerFlags(1).Expand().Border(wxALL, 20));

    BoldTitles({group});
    return FinishPage(page, sizer);
}

// Builds the horizon file group and the antenna limits group. The check boxes, the path and the
// eight limits are all tied to the record by validators.
wxPanel* OptionsDlg::CreateObstructionsPage(wxWindow* parent)
{
    wxPanel* page = NewPage(parent);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    const int browseWidth = MeasuredWidth(this, "XBrowse...X", 60);
    const int labelWidth = MeasuredWidth(this, "XEl Upper Limit:X", 75);
    const int fieldWidth = MeasuredWidth(this, "X-888.8X", 35);
    const wxSizerFlags checkFlags = wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 10);

    wxStaticBoxSizer* horizon = NewGroup(page, _("Horizon Plot:"), wxVERTICAL);
    wxStaticBox* horizonBox = horizon->GetStaticBox();
    m_UseHorizonCheck =
        Check(horizonBox, ID_OPT_USE_HORIZON, _("Add Horizon Plot from File"), &m_UseHorizonFile);
    horizon->Add(m_UseHorizonCheck, checkFlags);
    wxBoxSizer* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_HorizonFileText = ReadOnlyBox(horizonBox, ID_OPT_HORIZON_FILE, wxEmptyString,
                                    wxTextValidator(wxFILTER_NONE, &m_HorizonFile));
    fileRow->Add(m_HorizonFileText, wxSizerFlags(1).CentreVertical());
    m_HorizonBrowseButton = Button(horizonBox, ID_OPT_HORIZON_BROWSE, _("Browse..."), browseWidth);
    fileRow->Add(m_HorizonBrowseButton, wxSizerFlags().CentreVertical().Border(wxLEFT, 5));
    horizon->Add(fileRow, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 10));
    m_ShowHorizonLabelsCheck = Check(horizonBox, ID_OPT_SHOW_HORIZON_LABELS,
                                     _("Show Horizon Labels"), &m_ShowHorizonLabels);
    horizon->Add(m_ShowHorizonLabelsCheck, wxSizerFlags().Border(wxALL, 10));
    sizer->Add(horizon, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 20));

    wxStaticBoxSizer* limits = NewGroup(page, _("Antenna Movement Limits:"), wxVERTICAL);
    wxStaticBox* limitsBox = limits->GetStaticBox();
    const wxSizerFlags label = wxSizerFlags().CentreVertical().Border(wxLEFT | wxTOP | wxBOTTOM, 5);
    const wxSizerFlags field =
        wxSizerFlags().CentreVertical().Border(wxRIGHT | wxTOP | wxBOTTOM, 5);
    // A label and its field into a cell pair of a limits grid.
    auto pair = [&](wxGridBagSizer* grid, int row, int column, int labelId, const wxString& text,
                    int fieldId, double* value, wxStaticText*& labelOut, wxTextCtrl*& fieldOut)
    {
        // The label is stored first because NumberField reads its caption and parent.
        labelOut = Label(limitsBox, labelId, text, labelWidth);
        // This form of Add takes plain flags and a border in pixels, so they are read out of the
        // wxSizerFlags.
        grid->Add(labelOut, wxGBPosition(row, column), wxGBSpan(), label.GetFlags(),
                  label.GetBorderInPixels());
        // These limits take two decimals and no bounds, elevations included, unlike the axis scale
        // with its three decimals and 0 to 90 for elevation.
        fieldOut =
            NumberField(this, labelOut, fieldId, value, 2, -Unlimited, Unlimited, fieldWidth);
        // The field goes one column right of its label: column 0 puts it in 1, column 2 in 3. Each
        // pair needs cells of its own, as wxGridBagSizer rejects an item placed on an occupied
        // cell.
        grid->Add(fieldOut, wxGBPosition(row, column + 1), wxGBSpan(), field.GetFlags(),
                  field.GetBorderInPixels());
    };
    auto growFields = [](wxGridBagSizer* grid)
    {
        // Columns 1 and 3 hold the fields. They share the spare width, but the fields are not
        // expanded, so the space falls to the right of each field and spreads the two pairs over
        // the group.
        grid->AddGrowableCol(1);
        grid->AddGrowableCol(3);
    };

    m_ShowAzElLimitsCheck = Check(limitsBox, ID_OPT_SHOW_AZEL_LIMITS,
                                  _("Show Az-El Movement Limits"), &m_ShowAzElLimits);
    limits->Add(m_ShowAzElLimitsCheck, checkFlags);
    // Created in the order of the members; placed left azimuth and right
    // azimuth above lower and upper elevation.
    wxGridBagSizer* azEl = new wxGridBagSizer(0, 0);
    // Tab follows creation order, so it goes from left azimuth to upper elevation, right azimuth
    // and lower elevation, not row by row. Reordering these calls changes that path but not the
    // layout, which comes from the row and column arguments.
    pair(azEl, 0, 0, ID_OPT_LIM_AZ_LEFT_LABEL, _("Az Left Limit:"), ID_OPT_LIM_AZ_LEFT,
         &m_LimAzLeft, m_LimAzLeftLabel, m_LimAzLeftText);
    pair(azEl, 1, 2, ID_OPT_LIM_EL_UPPER_LABEL, _("El Upper Limit:"), ID_OPT_LIM_EL_UPPER,
         &m_LimElUpper, m_LimElUpperLabel, m_LimElUpperText);
    pair(azEl, 0, 2, ID_OPT_LIM_AZ_RIGHT_LABEL, _("Az Right Limit:"), ID_OPT_LIM_AZ_RIGHT,
         &m_LimAzRight, m_LimAzRightLabel, m_LimAzRightText);
    pair(azEl, 1, 0, ID_OPT_LIM_EL_LOWER_LABEL, _("El Lower Limit:"), ID_OPT_LIM_EL_LOWER,
         &m_LimElLower, m_LimElLowerLabel, m_LimElLowerText);
    growFields(azEl);
    limits->Add(azEl, wxSizerFlags().Expand().Border(wxALL, 10));

    m_LimitsLine = new wxStaticLine(limitsBox, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxLI_HORIZONTAL, "staticLine");
    limits->Add(m_LimitsLine, wxSizerFlags().Expand().Border(wxALL, 5));

    m_ShowXYLimitsCheck =
        Check(limitsBox, ID_OPT_SHOW_XY_LIMITS, _("Show X-Y Movement Limits"), &m_ShowXYLimits);
    limits->Add(m_ShowXYLimitsCheck, checkFlags);
    wxGridBagSizer* xy = new wxGridBagSizer(0, 0);
    // Here creation order and position agree: X lower and upper in the first row, Y lower and
    // upper in the second.
    pair(xy, 0, 0, ID_OPT_LIM_X_LOWER_LABEL, _("X Lower Limit:"), ID_OPT_LIM_X_LOWER, &m_LimXLower,
         m_LimXLowerLabel, m_LimXLowerText);
    pair(xy, 0, 2, ID_OPT_LIM_X_UPPER_LABEL, _("X Upper Limit:"), ID_OPT_LIM_X_UPPER, &m_LimXUpper,
         m_LimXUpperLabel, m_LimXUpperText);
    pair(xy, 1, 0, ID_OPT_LIM_Y_LOWER_LABEL, _("Y Lower Limit:"), ID_OPT_LIM_Y_LOWER, &m_LimYLower,
         m_LimYLowerLabel, m_LimYLowerText);
    pair(xy, 1, 2, ID_OPT_LIM_Y_UPPER_LABEL, _("Y Upper Limit:"), ID_OPT_LIM_Y_UPPER, &m_LimYUpper,
         m_LimYUpperLabel, m_LimYUpperText);
    growFields(xy);
    limits->Add(xy, wxSizerFlags().Expand().Border(wxALL, 10));
    sizer->Add(limits, wxSizerFlags().Expand().Border(wxALL, 20));

    BoldTitles({horizon, limits});
    return FinishPage(page, sizer);
}

// Builds six rows of a colour button and a swatch, in the same form as the fonts page. The
// swatches have neither text nor validator; UpdateColourSamples gives them their colours.
wxPanel* OptionsDlg::CreateColoursPage(wxWindow* parent)
{
    wxPanel* page = NewPage(parent);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    const int buttonWidth = MeasuredWidth(this, "XXHorizon LabelsXX", 90);

    wxStaticBoxSizer* group = NewGroup(page, _("Colour Selection:"), wxVERTICAL);
    wxStaticBox* box = group->GetStaticBox();
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 0, 0);
    // As on the fonts page, two cells per call keep the grid in step, and the references set the
    // member pointers. A new row also needs its id in ColourOf, which otherwise treats it as
    // "Bottom Colour" and would change the gradient.
    auto row = [&](int id, const wxString& label, wxButton*& button, wxTextCtrl*& swatch)
    {
        button = Button(box, id, label, buttonWidth);
        grid->Add(button, wxSizerFlags().Right().Border(wxALL, 5));
        swatch = ReadOnlyBox(box, wxID_ANY);
        swatch->SetMinSize(wxSize(60, -1));
        grid->Add(swatch, wxSizerFlags().CentreVertical().Border(wxALL, 5));
    };
    row(ID_OPT_BACK_COLOUR, _("Background"), m_BackColourButton, m_BackColourSample);
    row(ID_OPT_FORE_COLOUR, _("Foreground"), m_ForeColourButton, m_ForeColourSample);
    row(ID_OPT_HOR_COLOUR, _("Horizon"), m_HorColourButton, m_HorColourSample);
    row(ID_OPT_TRACK_COLOUR, _("Orbit Tracks"), m_TrackColourButton, m_TrackColourSample);
    row(ID_OPT_SAT_COLOUR, _("Time Labels"), m_SatColourButton, m_SatColourSample);
    row(ID_OPT_HORLAB_COLOUR, _("Horizon Labels"), m_HorLabColourButton, m_HorLabColourSample);
    group->Add(grid, wxSizerFlags().Expand());
    sizer->Add(group, wxSizerFlags(1).Expand().Border(wxALL, 20));

    BoldTitles({group});
    return FinishPage(page, sizer);
}
