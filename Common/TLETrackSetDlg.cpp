/*
 * Shows an element set and lets the user choose the start, length, label step, colour and line
 * width of its track. The text and number fields are tied to members by validators; the two start
 * pickers, the width spinner and the colour swatch are not, and are set and read by hand. On
 * opening, the members are filled from m_TLE before the base class copies them into the fields,
 * and OnOK carries them back, checks them and closes. The start is kept as an instant, while the
 * pickers show its UTC fields as though they were local time, so each passage between the two goes
 * through PickerDate, PickerTime and FromPickers.
 */
#include "Common/TLETrackSetDlg.h"

#include "Common/BoldBox.h"
#include "Common/DateTimeUtils.h"
#include "Common/DialogHelp.h"
#include "Common/Log.h"
#include "Common/NoradSat.h"
#include "Common/Platform.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/colordlg.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/utils.h>
#include <wx/valnum.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cmath>

namespace
{

// Shared by the buttons made in the constructor and the event table, and defined above that table
// because its entries use them.
const int ID_TRACK_COLOUR = wxNewId();
const int ID_TRACK_NOW = wxNewId();

const wxColour DefaultGreen(0, 255, 0);

// Days from 1970-01-01 to the proleptic Gregorian date (H. Hinnant's
// days_from_civil), so that UTC fields never pass through local time.
long long DaysFromCivil(long long year, unsigned month, unsigned day)
{
    // The year is taken to begin in March, so January and February belong to the year before and a
    // leap day comes last. For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 gives 0.
    year -= month <= 2;
    // Division truncates towards zero, so negative years are shifted to round down: year -1 gives
    // era -1 and yoe 399, which keeps yoe within 0 to 399.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    // The -3 is converted to unsigned and wraps, but the sum comes out right: March gives 0,
    // February 11.
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The start of the UTC date of the instant, as a local date for the date
// picker's range.
wxDateTime PickerDayStart(const wxDateTime& utc)
{
    // PickerDate gives noon; the range has to begin at midnight so that the whole first day can be
    // chosen. An invalid date is passed on as it is.
    wxDateTime day = TLETrackSetDlg::PickerDate(utc);
    return day.IsValid() ? day.ResetTime() : day;
}

// The validator keeps the pointer and copies the text into the field at each transfer, so value
// must outlive the field; the callers pass members of the dialog.
wxTextCtrl* ReadOnlyField(wxWindow* parent, wxString* value)
{
    return new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_READONLY, wxTextValidator(wxFILTER_NONE, value));
}

wxTextCtrl* IntegerField(wxWindow* parent, std::int32_t* value, int minWidth)
{
    // The control takes a copy of the validator, so a local one will do, but the value it points
    // at must outlive the field. Negative numbers fail the range, and zero passes: OnOK decides
    // where zero makes sense.
    wxIntegerValidator<std::int32_t> validator(value);
    validator.SetRange(0, 2147483647);
    wxTextCtrl* field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, 0, validator);
    field->SetMinSize(wxSize(minWidth, -1));
    return field;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TLETrackSetDlg, wxDialog)
    EVT_CHAR_HOOK(TLETrackSetDlg::OnCharHook)
    EVT_INIT_DIALOG(TLETrackSetDlg::OnInitDialog)
    EVT_BUTTON(wxID_OK, TLETrackSetDlg::OnOK)
    EVT_BUTTON(wxID_APPLY, TLETrackSetDlg::OnResetDefaults)
    EVT_BUTTON(ID_TRACK_COLOUR, TLETrackSetDlg::OnColour)
    EVT_BUTTON(ID_TRACK_NOW, TLETrackSetDlg::OnNow)
wxEND_EVENT_TABLE()
// clang-format on

TLETrackSetDlg::TLETrackSetDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_Start(wxDateTime::Now()), m_LabelStepMinutes(10), m_TrackHours(24), m_LabelStepSeconds(0),
      m_TrackMinutes(0), m_Colour(DefaultGreen), m_LineWidth(2.0f), m_DefaultColour(DefaultGreen),
      m_DefaultLineWidth(2.0f), m_DefaultLabelStepMinutes(10), m_DefaultTrackHours(24),
      m_DefaultLabelStepSeconds(0), m_DefaultTrackMinutes(0)
{
    // The fields are children of the group boxes.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    const wxSizerFlags label = wxSizerFlags().CentreVertical().Border(wxALL, 5);

    // The element set.
    wxStaticBoxSizer* selection =
        new wxStaticBoxSizer(wxVERTICAL, this, _("Current TLE Selection:"));
    // The box is the parent of the controls in it, so it has to be known before addLabel and
    // addField are called.
    m_SelectionBox = selection->GetStaticBox();
    wxGridBagSizer* grid = new wxGridBagSizer();
    auto addLabel = [&](const wxString& text, int row, int col)
    {
        wxStaticText* control = new wxStaticText(m_SelectionBox, wxID_ANY, text);
        grid->Add(control, wxGBPosition(row, col), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxALL,
                  5);
        return control;
    };
    auto addField = [&](wxString* value, int row, int col, int span)
    {
        wxTextCtrl* control = ReadOnlyField(m_SelectionBox, value);
        // A field of one column gets a least width; a wider one takes its width from the columns
        // it spans.
        if (span == 1)
            control->SetMinSize(wxSize(80, -1));
        grid->Add(control, wxGBPosition(row, col), wxGBSpan(1, span), wxEXPAND | wxALL, 5);
        return control;
    };
    // Each pair is a label and its field, in columns 0 and 1 or 2 and 3. Long values span columns
    // 1 to 3. The fields stay empty until OnInitDialog transfers the members.
    m_FileNameLabel = addLabel(_("Filename:"), 0, 0);
    m_FileNameField = addField(&m_FileName, 0, 1, 3);
    m_SatNameLabel = addLabel(_("Satellite:"), 1, 0);
    m_SatNameField = addField(&m_SatName, 1, 1, 3);
    m_SatNumberLabel = addLabel(_("Number:"), 2, 0);
    m_SatNumberField = addField(&m_SatNumber, 2, 1, 1);
    m_DesignationLabel = addLabel(_("Designation:"), 2, 2);
    m_DesignationField = addField(&m_Designation, 2, 3, 1);
    m_EphemerisLabel = addLabel(_("Ephemeris:"), 3, 0);
    m_EphemerisField = addField(&m_Ephemeris, 3, 1, 1);
    m_ClassificationLabel = addLabel(_("Classification:"), 3, 2);
    m_ClassificationField = addField(&m_Classification, 3, 3, 1);
    m_EpochLabel = addLabel(_("Epoch (UTC):"), 4, 0);
    m_EpochField = addField(&m_EpochText, 4, 1, 3);
    // The field columns take up the spare width, the label columns none.
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(3);
    selection->Add(grid, wxSizerFlags().Expand());

    // The track's time.
    wxStaticBoxSizer* times =
        new wxStaticBoxSizer(wxVERTICAL, this, _("Track Time Settings (UTC):"));
    m_TimeBox = times->GetStaticBox();
    wxBoxSizer* startRow = new wxBoxSizer(wxHORIZONTAL);
    m_StartLabel = new wxStaticText(m_TimeBox, wxID_ANY, _("Start Date/Time:"));
    startRow->Add(m_StartLabel, label);
    m_StartDatePicker = new wxDatePickerCtrl(m_TimeBox, wxID_ANY);
    // DateCombo searches the children of m_StartDatePicker, so the picker must exist first. Where
    // the picker has no combo control there is nothing to bind, and CalendarKey then leaves all
    // keys alone.
    if (wxComboCtrl* const combo = DateCombo())
        combo->Bind(wxEVT_COMBOBOX_DROPDOWN, &TLETrackSetDlg::OnCalendarOpen, this);
    startRow->Add(m_StartDatePicker, label);
    m_StartTimePicker = new wxTimePickerCtrl(m_TimeBox, wxID_ANY);
    startRow->Add(m_StartTimePicker, label);
    m_NowButton = new wxButton(m_TimeBox, ID_TRACK_NOW, _(" Now "), wxDefaultPosition,
                               wxDefaultSize, wxBU_EXACTFIT);
    startRow->Add(m_NowButton, label);
    times->Add(startRow);

    const int numberWidth = std::max(GetTextExtent("888..").GetWidth(), 50);
    // Four columns filled from left to right, so the order of the Add calls makes the rows: hours
    // and minutes of the length, then minutes and seconds of the label step.
    wxFlexGridSizer* lengths = new wxFlexGridSizer(4);
    lengths->AddGrowableCol(3);
    m_TrackHoursLabel = new wxStaticText(m_TimeBox, wxID_ANY, _("Track Length (hours):"));
    lengths->Add(m_TrackHoursLabel, label);
    m_TrackHoursField = IntegerField(m_TimeBox, &m_TrackHours, numberWidth);
    lengths->Add(m_TrackHoursField, label);
    m_TrackMinutesLabel = new wxStaticText(m_TimeBox, wxID_ANY, _("(minutes):"));
    lengths->Add(m_TrackMinutesLabel, label);
    m_TrackMinutesField = IntegerField(m_TimeBox, &m_TrackMinutes, numberWidth);
    lengths->Add(m_TrackMinutesField, label);
    m_LabelMinutesLabel = new wxStaticText(m_TimeBox, wxID_ANY, _("Label Step (minutes):"));
    lengths->Add(m_LabelMinutesLabel, label);
    m_LabelMinutesField = IntegerField(m_TimeBox, &m_LabelStepMinutes, numberWidth);
    lengths->Add(m_LabelMinutesField, label);
    m_LabelSecondsLabel = new wxStaticText(m_TimeBox, wxID_ANY, _("(seconds):"));
    lengths->Add(m_LabelSecondsLabel, label);
    m_LabelSecondsField = IntegerField(m_TimeBox, &m_LabelStepSeconds, numberWidth);
    lengths->Add(m_LabelSecondsField, label);
    times->Add(lengths, wxSizerFlags().Expand());

    // How the track is drawn.
    wxStaticBoxSizer* display = new wxStaticBoxSizer(wxVERTICAL, this, _("Display Options:"));
    m_DisplayBox = display->GetStaticBox();
    wxBoxSizer* displayRow = new wxBoxSizer(wxHORIZONTAL);
    m_LineWidthLabel = new wxStaticText(m_DisplayBox, wxID_ANY, _("Line Width:"));
    const int labelWidth =
        std::max(m_LineWidthLabel->GetTextExtent(_("Line Width:")).GetWidth(), 60);
    m_LineWidthLabel->SetMinSize(wxSize(labelWidth, -1));
    displayRow->Add(m_LineWidthLabel, label);
    // Whole widths from 1 to 10, the limits ShowLineStyle clamps to. There is no validator on it,
    // so OnOK reads it itself.
    m_LineWidthSpin = new wxSpinCtrl(m_DisplayBox, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, wxSP_ARROW_KEYS, 1, 10, 2);
    m_LineWidthSpin->SetMinSize(
        wxSize(std::max(m_LineWidthSpin->GetBestSize().GetWidth(), 50), -1));
    displayRow->Add(m_LineWidthSpin, label);
    displayRow->Add(0, 0, wxSizerFlags().Border(wxLEFT | wxRIGHT, 10));
    m_ColourButton = new wxButton(m_DisplayBox, ID_TRACK_COLOUR, _("Colour"));
    m_ColourButton->SetMinSize(wxSize(labelWidth, -1));
    displayRow->Add(m_ColourButton, label);
    // Holds no text: its background shows the track's colour.
    m_ColourSwatch = new wxTextCtrl(m_DisplayBox, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, wxTE_READONLY);
    m_ColourSwatch->SetMinSize(wxSize(50, -1));
    displayRow->Add(m_ColourSwatch, label);
    display->Add(displayRow, wxSizerFlags().Centre());

    m_Buttons = new wxStdDialogButtonSizer();
    m_OKButton = new wxButton(this, wxID_OK);
    m_OKButton->SetDefault();
    // The button sizer places buttons by their standard ids, which is why this one carries
    // wxID_APPLY. The event table sends that id to OnResetDefaults, ahead of the dialog's own
    // handling of Apply.
    m_ResetButton = new wxButton(this, wxID_APPLY, _("Reset Defaults"));
    m_CancelButton = new wxButton(this, wxID_CANCEL);
    m_Buttons->AddButton(m_OKButton);
    m_Buttons->AddButton(m_ResetButton);
    m_Buttons->AddButton(m_CancelButton);
    m_Buttons->Realize();

    BoldTitles({selection, times, display});

    wxBoxSizer* groups = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags group = wxSizerFlags().Expand().Border(wxTOP | wxBOTTOM, 5);
    groups->Add(selection, group);
    groups->Add(times, group);
    groups->Add(display, group);
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(groups, wxSizerFlags(1).Expand().Border(wxALL, 10));
    top->Add(m_Buttons, wxSizerFlags().Expand().Border(wxALL, 5));

    // The fit settles the dialog's size, which Centre then needs.
    SetSizerAndFit(top);
    Centre();
    SetIcon(Platform::LoadIconByName("programicon"));
}

// The open calendar has first call on a key. One it used goes no further, or Escape would close
// the dialog along with the calendar.
void TLETrackSetDlg::OnCharHook(wxKeyEvent& event)
{
    if (CalendarKey(event))
        return;
    DialogHelp::OnCharHook(this, event);
}

// Finds the combo control inside the date picker. The result is null where the picker is built
// without one, so callers must test it; the control belongs to the picker.
wxComboCtrl* TLETrackSetDlg::DateCombo() const
{
    for (wxWindow* child : m_StartDatePicker->GetChildren())
        if (auto* const combo = wxDynamicCast(child, wxComboCtrl))
            return combo;
    return nullptr;
}

void TLETrackSetDlg::OnCalendarOpen(wxCommandEvent& event)
{
    // Taken as it drops down, for a click on its arrow and for Alt+Down
    // alike: a calendar browsed by mouse alone sees no key before Escape.
    m_CalendarOpenedOn = m_StartDatePicker->GetValue();
    // Passed on, so that other handlers of the drop-down still run.
    event.Skip();
}

bool TLETrackSetDlg::CalendarKey(const wxKeyEvent& event)
{
    // The toolkit's drop-down leaves the keyboard in the date field, where
    // its calendar never sees a key and Escape would cancel the dialog.
    wxComboCtrl* const combo = DateCombo();
    // A key with a modifier is left alone even while the calendar is open, so Alt+Down keeps its
    // usual meaning.
    if (!combo || !combo->IsPopupShown() || event.GetModifiers() != wxMOD_NONE)
        return false;
    wxCalendarCtrl* const calendar = m_StartDatePicker->GetCalendar();
    wxDateTime day = calendar->GetDate();
    switch (event.GetKeyCode())
    {
    case WXK_ESCAPE:
        CancelCalendar(*combo);
        return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_SPACE:
        // Closing hands the calendar's day to the field, so these keys accept the day reached.
        combo->HidePopup(true);
        return true;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        day -= wxDateSpan::Day();
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        day += wxDateSpan::Day();
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        day -= wxDateSpan::Week();
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        day += wxDateSpan::Week();
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        // A month's step stays within the target month: from 31 March back is the last day of
        // February.
        day -= wxDateSpan::Month();
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        day += wxDateSpan::Month();
        break;
    default:
        // Any other key goes on to the dialog's usual handling, with the calendar left open.
        return false;
    }
    // A move past the first day offered stops at it, as no click can go
    // beyond it either.
    wxDateTime lowest;
    // With 10 May as the first day offered, Up from 12 May would give 5 May and lands on 10 May.
    // The limit is invalid when the range has no lower end, and the move is then free.
    m_StartDatePicker->GetRange(&lowest, nullptr);
    if (day.IsValid() && lowest.IsValid() && day < lowest)
        day = lowest;
    if (day.IsValid())
        calendar->SetDate(day);
    // The key counts as used even when the day could not move, so that it does not reach the date
    // field as well.
    return true;
}

void TLETrackSetDlg::CancelCalendar(wxComboCtrl& combo)
{
    // The toolkit's picker hands every change of the calendar (a month's or
    // a year's arrow, a click on a day) to the field at once, and closing
    // hands it the calendar's day: both go back to the opening's date first.
    const wxString shown = combo.GetValue();
    // Without a recorded opening date, the text found in the field is all there is to go back to.
    if (m_CalendarOpenedOn.IsValid())
        m_StartDatePicker->SetValue(m_CalendarOpenedOn);
    else
        combo.GetPopupControl()->SetStringValue(shown);
    combo.HidePopup(true);
    // Whatever follows the date's changes heard of the browsed days, so it
    // hears of the return too.
    if (combo.GetValue() != shown)
    {
        // SetValue sends no event of its own, so one is made here with the restored date. Opened
        // on 3 May and browsed to 10 May, the field's text differs after the return and the event
        // goes out; with nothing browsed the text is the same and none is sent.
        wxDateEvent back(m_StartDatePicker, m_StartDatePicker->GetValue(), wxEVT_DATE_CHANGED);
        m_StartDatePicker->GetEventHandler()->ProcessEvent(back);
    }
}

// Needs m_TLE to be set before the dialog is shown. The order counts: the members are filled
// first, then the range, the start and the pickers, and the base class copies the members into the
// fields last.
void TLETrackSetDlg::OnInitDialog(wxInitDialogEvent& event)
{
    ShowLineStyle();
    // Stands in for the epoch as the earliest start when the set cannot be read; the descriptive
    // fields then keep whatever their members held.
    wxDateTime lowest = wxDateTime::Now();
    NoradSat sat;
    if (sat.SetTLE(m_TLE))
    {
        m_SatName = ShownName(sat.name);
        m_SatNumber = sat.catalogText;
        m_Designation = sat.designation;
        m_Ephemeris = NoradSat::ModelNames[sat.ChooseModel()];
        // A single character without a closing zero, hence the explicit length of 1.
        const char classification = sat.elements.classification;
        m_Classification = Platform::DecodeWindows1252(&classification, 1);
        m_EpochText = PtimeToString(sat.GetEpoch(false), true);
        lowest = PtimeToWxDateTime(sat.GetEpoch(false));
    }
    // The range works by whole days and has no upper end.
    m_StartDatePicker->SetRange(PickerDayStart(lowest), wxInvalidDateTime);
    // Finer than the picker's range: with an epoch of 10 May 18:30, a start of 10 May 06:00 lies
    // on an allowed day but is still moved to 18:30.
    if (!m_Start.IsValid() || m_Start < lowest)
        m_Start = lowest;
    SetPickers();
    wxDialog::OnInitDialog(event); // transfers the members into the fields
}

void TLETrackSetDlg::OnOK(wxCommandEvent& WXUNUSED(event))
{
    // A field without a valid number stops the transfer there; the checks
    // below still run, and the acceptance at the end keeps the dialog open.
    const bool transferred = TransferDataFromWindow();
    // The spinner and the pickers are outside the validators' transfer, so they are read here.
    m_LineWidth = static_cast<float>(m_LineWidthSpin->GetValue());
    const wxDateTime start =
        FromPickers(m_StartDatePicker->GetValue(), m_StartTimePicker->GetValue());
    // An invalid date or time leaves the earlier start in place.
    if (start.IsValid())
        m_Start = start;

    // Minutes are carried into hours first, so that a huge minute count
    // cannot slip past the cap and ask for billions of orbit samples.
    const bool capped = LimitTrackLength(m_TrackHours, m_TrackMinutes);
    // Tested after the carry: 0 hours 90 minutes has become 1 hour 30 and passes, 0 and 0 is
    // refused. A capped length is 24 hours and needs no test.
    if (!capped && m_TrackHours < 1 && m_TrackMinutes < 1)
    {
        PZ_LOG_ERROR("Common/TLETrackSetDlg", "TLETrackSetDlg::OnOK")
        (_("Invalid track length settings."));
        return;
    }
    // Either part is enough: 0 minutes 30 seconds is a valid step. Returning without closing
    // leaves the dialog open for a correction.
    if (m_LabelStepMinutes < 1 && m_LabelStepSeconds < 1)
    {
        PZ_LOG_ERROR("Common/TLETrackSetDlg", "TLETrackSetDlg::OnOK")
        (_("Invalid label step settings."));
        return;
    }
    // After a failed transfer the fields are left as typed, so that the bad text stays there to be
    // corrected and is not overwritten by an old value.
    if (transferred)
    {
        // The fields show the length handed back, so the acceptance's own
        // transfer reads it unchanged.
        m_TrackHoursField->GetValidator()->TransferToWindow();
        m_TrackMinutesField->GetValidator()->TransferToWindow();
    }
    // Validates and transfers the fields once more, and closes the dialog if both succeed.
    AcceptAndClose();
}

void TLETrackSetDlg::OnResetDefaults(wxCommandEvent& WXUNUSED(event))
{
    // Takes in what was typed first, since the transfer at the end rewrites every field and would
    // lose what is not reset.
    TransferDataFromWindow();
    m_LineWidth = m_DefaultLineWidth;
    m_Colour = m_DefaultColour;
    ShowLineStyle();
    NoradSat sat;
    // The start and the lengths go back when the set can be read, the start to its epoch.
    // Otherwise just the line width and colour are reset.
    if (sat.SetTLE(m_TLE))
    {
        m_Start = PtimeToWxDateTime(sat.GetEpoch(false));
        m_TrackHours = m_DefaultTrackHours;
        m_TrackMinutes = m_DefaultTrackMinutes;
        m_LabelStepMinutes = m_DefaultLabelStepMinutes;
        m_LabelStepSeconds = m_DefaultLabelStepSeconds;
    }
    SetPickers();
    TransferDataToWindow();
    Refresh();
}

void TLETrackSetDlg::OnColour(wxCommandEvent& WXUNUSED(event))
{
    TransferDataFromWindow();
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(m_Colour);
    wxColourDialog dialog(this, &data);
    // Cancelling the colour dialog leaves m_Colour and the swatch as they were.
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_Colour = dialog.GetColourData().GetColour();
    ShowLineStyle();
    Refresh();
}

void TLETrackSetDlg::OnNow(wxCommandEvent& WXUNUSED(event))
{
    TransferDataFromWindow();
    // The current UTC time in whole seconds, as fine as the time picker shows.
    m_Start = PtimeToWxDateTime(boost::posix_time::second_clock::universal_time());
    SetPickers();
    TransferDataToWindow();
    Refresh();
}

void TLETrackSetDlg::SetPickers()
{
    // With no valid start the pickers keep what they show.
    if (!m_Start.IsValid())
        return;
    m_StartDatePicker->SetValue(PickerDate(m_Start));
    m_StartTimePicker->SetValue(PickerTime(m_Start));
}

void TLETrackSetDlg::ShowLineStyle()
{
    float width = m_LineWidth;
    // Written as a negation so that NaN, which fails every comparison, gets in here too and
    // becomes 2. The clamp must come before the cast, since converting NaN or a value too large
    // for int is undefined. m_LineWidth itself is not changed.
    if (!(width >= 1.0f && width <= 10.0f))
        width = std::isnan(width) ? 2.0f : std::min(std::max(width, 1.0f), 10.0f);
    m_LineWidthSpin->SetValue(static_cast<int>(width));
    m_ColourSwatch->SetBackgroundColour(m_Colour);
    // A new background colour need not show until the control is repainted.
    m_ColourSwatch->Refresh();
}

// Carries whole hours out of the minutes and holds the hours to 24; true means they were cut. 0 h
// 90 min becomes 1 h 30 min, and 20 h 300 min makes 25 hours and is cut to 24.
bool TLETrackSetDlg::LimitTrackLength(std::int32_t& hours, std::int32_t& minutes)
{
    // Wider than the fields, because both may hold 2147483647 and the carry would overflow 32
    // bits.
    long long total = hours;
    if (minutes >= 60)
    {
        total += minutes / 60;
        minutes %= 60;
    }
    if (total > 24)
    {
        // The minutes left over from the carry stay: 30 h 45 min becomes 24 h 45 min.
        hours = 24;
        return true;
    }
    hours = static_cast<std::int32_t>(total);
    return false;
}

// Clamps to 1 to 10 and rounds halves up: 2.4 gives 2, 2.5 gives 3, 0.3 gives 1, infinity gives
// 10. NaN is taken out first, as a clamp would not reliably catch it.
int TLETrackSetDlg::RoundLineWidth(float width)
{
    if (std::isnan(width))
        return 2;
    const double w = std::min(std::max(static_cast<double>(width), 1.0), 10.0);
    const double whole = std::floor(w);
    return static_cast<int>(whole) + (w - whole >= 0.5 ? 1 : 0);
}

// Builds a local date from the UTC day: 10 May 23:30 UTC gives 10 May in every time zone. Noon
// keeps clear of clock changes around midnight, which could push the date to a neighbouring day.
wxDateTime TLETrackSetDlg::PickerDate(const wxDateTime& utc)
{
    if (!utc.IsValid())
        return wxInvalidDateTime;
    const wxDateTime::Tm tm = utc.GetTm(wxDateTime::UTC);
    return wxDateTime(tm.mday, tm.mon, tm.year, 12, 0, 0);
}

wxDateTime TLETrackSetDlg::PickerTime(const wxDateTime& utc)
{
    if (!utc.IsValid())
        return wxInvalidDateTime;
    const wxDateTime::Tm tm = utc.GetTm(wxDateTime::UTC);
    // The day is a mere carrier, as FromPickers reads just the clock fields. A fixed one keeps the
    // result apart from any clock change on the track's own date.
    return wxDateTime(1, wxDateTime::Jan, 2000, tm.hour, tm.min, tm.sec);
}

// The reverse of PickerDate and PickerTime: takes the fields the pickers show and reads them as
// UTC. Change one of the three and the others must follow, or the start shifts by the local
// offset.
wxDateTime TLETrackSetDlg::FromPickers(const wxDateTime& date, const wxDateTime& time)
{
    if (!date.IsValid() || !time.IsValid())
        return wxInvalidDateTime;
    const wxDateTime::Tm day = date.GetTm();   // local fields, as the picker shows them
    const wxDateTime::Tm clock = time.GetTm(); // likewise
    // The toolkit counts months from 0, DaysFromCivil from 1. 2 January 1970 at 00:01:05 gives 1 *
    // 86400 + 65 = 86465 seconds. The sum is made in 64 bits, as seconds beyond 2038 do not fit
    // 32.
    const long long seconds =
        DaysFromCivil(day.year, static_cast<unsigned>(day.mon) + 1, day.mday) * 86400LL +
        clock.hour * 3600LL + clock.min * 60LL + clock.sec;
    // This constructor takes milliseconds since 1970 in UTC, so no time zone enters.
    return wxDateTime(wxLongLong(seconds * 1000));
}
