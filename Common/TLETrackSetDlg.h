// The track-settings dialog: shows the selected element set and lets the
// user set the start (UTC) and length of the track, the step of its time
// labels and its line width and colour.
//
// The caller writes the public members, calls ShowModal and reads them back
// only after wxID_OK. The element set is decoded with a scratch NoradSat of
// the dialog's own; the caller's satellite is never touched.
#pragma once

#include "Common/TLEData.h"

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include <cstdint>

class wxButton;
class wxComboCtrl;
class wxDatePickerCtrl;
class wxSpinCtrl;
class wxStaticBox;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;
class wxTimePickerCtrl;

class TLETrackSetDlg : public wxDialog
{
public:
    TLETrackSetDlg(wxWindow* parent, wxWindowID id, const wxString& title);

    TLEData m_TLE;                   // the element set shown
    wxString m_FileName;             // its file's name and extension, no folder
    wxDateTime m_Start;              // track start; holds the UTC instant
    std::int32_t m_LabelStepMinutes; // time-label step, minutes
    std::int32_t m_TrackHours;       // track length, hours (at most 24 on OK)
    std::int32_t m_LabelStepSeconds; // time-label step, seconds
    std::int32_t m_TrackMinutes;     // track length, minutes (below 60 on OK)
    wxColour m_Colour;               // track colour
    float m_LineWidth;               // track width, pixels (whole 1..10 on OK)
    wxColour m_DefaultColour;        // restored by "Reset Defaults"
    float m_DefaultLineWidth;
    std::int32_t m_DefaultLabelStepMinutes;
    std::int32_t m_DefaultTrackHours;
    std::int32_t m_DefaultLabelStepSeconds;
    std::int32_t m_DefaultTrackMinutes;

    wxStaticBox* m_SelectionBox;
    wxStaticText* m_FileNameLabel;
    wxTextCtrl* m_FileNameField;
    wxStaticText* m_SatNameLabel;
    wxTextCtrl* m_SatNameField;
    wxStaticText* m_SatNumberLabel;
    wxTextCtrl* m_SatNumberField;
    wxStaticText* m_DesignationLabel;
    wxTextCtrl* m_DesignationField;
    wxStaticText* m_EphemerisLabel;
    wxTextCtrl* m_EphemerisField;
    wxStaticText* m_ClassificationLabel;
    wxTextCtrl* m_ClassificationField;
    wxStaticText* m_EpochLabel;
    wxTextCtrl* m_EpochField;
    wxStaticBox* m_TimeBox;
    wxStaticText* m_StartLabel;
    wxDatePickerCtrl* m_StartDatePicker;
    wxButton* m_NowButton;
    wxStaticText* m_TrackHoursLabel;
    wxTextCtrl* m_TrackHoursField;
    wxStaticText* m_TrackMinutesLabel;
    wxTextCtrl* m_TrackMinutesField;
    wxStaticText* m_LabelMinutesLabel;
    wxTextCtrl* m_LabelMinutesField;
    wxStaticText* m_LabelSecondsLabel;
    wxTextCtrl* m_LabelSecondsField;
    wxStaticBox* m_DisplayBox;
    wxStaticText* m_LineWidthLabel;
    wxSpinCtrl* m_LineWidthSpin;
    wxButton* m_ColourButton;
    wxTextCtrl* m_ColourSwatch;
    wxStdDialogButtonSizer* m_Buttons;
    wxButton* m_OKButton;
    wxButton* m_ResetButton;
    wxButton* m_CancelButton;
    wxTimePickerCtrl* m_StartTimePicker;

    // Filled from m_TLE when the dialog opens.
    wxString m_SatName;
    wxString m_SatNumber;
    wxString m_Designation;
    wxString m_EpochText;
    wxString m_Ephemeris;
    wxString m_Classification;

    void OnCharHook(wxKeyEvent& event);
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnResetDefaults(wxCommandEvent& event);
    void OnColour(wxCommandEvent& event);
    void OnNow(wxCommandEvent& event);

    // Whole hours are carried out of the minutes, then the hours are capped
    // at 24 (a track of at most 24 h 59 min). True when the cap applied.
    static bool LimitTrackLength(std::int32_t& hours, std::int32_t& minutes);

    // The integer line width of a width handed back by the dialog, rounded
    // half up (2.5 gives 3, 2.49 gives 2) and kept within 1..10; a NaN gives 2.
    static int RoundLineWidth(float width);

    // The pickers show local fields. The date picker gets the UTC date of
    // the instant at local noon, the time picker its UTC time of day on
    // 2000-01-01 local (a day without a daylight-saving change); both are
    // read back as local fields and joined as UTC fields.
    static wxDateTime PickerDate(const wxDateTime& utc);
    static wxDateTime PickerTime(const wxDateTime& utc);
    static wxDateTime FromPickers(const wxDateTime& date, const wxDateTime& time);

private:
    // The drop-down of the date picker (the toolkit's generic picker is a
    // combo whose pop-up is the calendar), else null.
    wxComboCtrl* DateCombo() const;
    // Notes the field's date as the calendar drops down.
    void OnCalendarOpen(wxCommandEvent& event);
    // While the date's calendar is dropped down, the keys are its own:
    // arrows and pages move its day, Return, Enter or Space picks it and
    // Escape closes it, putting back the date the field held when it
    // opened. True when the key was one of these.
    bool CalendarKey(const wxKeyEvent& event);
    // Escape in the calendar: closes it with the field's date as it was
    // when the calendar opened.
    void CancelCalendar(wxComboCtrl& combo);
    // Both pickers to m_Start.
    void SetPickers();
    // The spin control and the swatch to m_LineWidth and m_Colour.
    void ShowLineStyle();

    wxDateTime m_CalendarOpenedOn; // the field's date when the calendar last dropped down

    wxDECLARE_EVENT_TABLE();
};
