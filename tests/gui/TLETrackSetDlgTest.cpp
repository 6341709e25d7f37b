// The track-settings dialog driven through its own event loop with the
// values the main window writes: what it shows, what OK hands back or
// refuses, the UTC start through the pickers, Reset Defaults, Now, Colour
// and the keys.
#include "Common/DateTimeUtils.h"
#include "Common/TLEList.h"
#include "Common/TLETrackSetDlg.h"
#include "tests/gui/DialogDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"
#include "tests/support/UtcTime.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include <cstdlib>
#include <ctime>

using namespace DialogDriver;
using namespace TestSupport;

namespace
{

// ISS (ZARYA), epoch 2008-09-20 12:25:40.104 UTC (day 264.51782528).
const TLEData kIss{"ISS (ZARYA)",
                   "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                   "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"};

// What the main window writes before showing the dialog.
void WriteAsMainWindow(TLETrackSetDlg& dialog)
{
    // Call this before ShowWith, since the dialog fills its controls from these members when it is
    // shown. The tests then overwrite single members for their own case.
    dialog.m_TLE = kIss;
    dialog.m_FileName = "several.tle";
    // The epoch of kIss less its fraction of a second: 12:25:40 for 12:25:40.104.
    dialog.m_Start = UtcDateTime(2008, 9, 20, 12, 25, 40);
    dialog.m_TrackHours = 24;
    dialog.m_TrackMinutes = 0;
    dialog.m_LabelStepMinutes = 1;
    dialog.m_LabelStepSeconds = 0;
    dialog.m_Colour = wxColour(0, 0, 255);
    dialog.m_LineWidth = 2.0f;
    // Red against the blue in use, so that a reset can be told from a colour left alone.
    dialog.m_DefaultColour = wxColour(255, 0, 0);
    dialog.m_DefaultLabelStepMinutes = 1;
}

// The start shown by the two pickers, as UTC fields.
std::string PickedStart(const TLETrackSetDlg& dialog)
{
    // The day comes from the one picker and the time of day from the other; FromPickers joins them
    // and reads the result as UTC.
    return UtcFields(TLETrackSetDlg::FromPickers(dialog.m_StartDatePicker->GetValue(),
                                                 dialog.m_StartTimePicker->GetValue()));
}

// Answers the colour dialog after checking how it was opened. wxGTK reads
// the chosen colour back from its native chooser on OK, so a colour set here
// only survives a Cancel.
class ChooseColour : public wxExpectModalBase<wxColourDialog, ChooseColour>
{
public:
    ChooseColour(const wxColour& preselected, int button)
        : m_preselected(preselected), m_button(button)
    {
    }

protected:
    int OnInvoked(wxColourDialog* dialog) const override
    {
        EXPECT_TRUE(dialog->GetColourData().GetChooseFull());
        EXPECT_EQ(dialog->GetColourData().GetColour(), m_preselected);
        // A colour that no test expects: if the main dialog took it over after a Cancel, the
        // checks of its colour would fail.
        dialog->GetColourData().SetColour(wxColour(1, 2, 3));
        // Becomes the result of the dialog's ShowModal, so the same class plays both OK and
        // Cancel.
        return m_button;
    }

private:
    // The colour the dialog must open with, checked in OnInvoked.
    wxColour m_preselected;
    int m_button;
};

} // namespace

TEST(TLETrackSetDlg, ShowsTheElementSetAndRaisesAnEarlyStartToTheEpoch)
{
    TLETrackSetDlg dialog(nullptr, -1, "TLE Orbit Track Settings");
    WriteAsMainWindow(dialog);
    // More than seven years before the epoch, so the pickers must show the epoch instead.
    dialog.m_Start = UtcDateTime(2001, 1, 1, 0, 0, 0);
    dialog.m_LineWidth = 7.0f;
    // The checks run inside the dialog's modal loop, when its controls have been filled; the
    // result is the code the dialog was closed with.
    const int result = ShowWith(
        dialog,
        [&]
        {
            EXPECT_EQ(dialog.m_FileNameField->GetValue(), "several.tle");
            EXPECT_EQ(dialog.m_SatNameField->GetValue(), "ISS (ZARYA)");
            EXPECT_EQ(dialog.m_SatNumberField->GetValue(), "25544");
            EXPECT_EQ(dialog.m_DesignationField->GetValue().Strip(wxString::trailing), "1998-067A");
            EXPECT_EQ(dialog.m_EphemerisField->GetValue(), "SGP4");
            EXPECT_EQ(dialog.m_ClassificationField->GetValue(), "U");
            EXPECT_EQ(dialog.m_EpochField->GetValue(), "2008-09-20 12:25:40.104");
            EXPECT_EQ(dialog.m_LineWidthSpin->GetValue(), 7);
            EXPECT_EQ(dialog.m_ColourSwatch->GetBackgroundColour(), wxColour(0, 0, 255));
            // The raised start is shown in whole seconds: the .104 of the epoch is dropped.
            EXPECT_EQ(PickedStart(dialog), "2008-09-20 12:25:40");
            wxDateTime lowest, highest;
            // The epoch's day is the earliest that can be picked; an invalid upper date means that
            // there is no latest one.
            dialog.m_StartDatePicker->GetRange(&lowest, &highest);
            EXPECT_EQ(lowest.Format("%Y-%m-%d").ToStdString(), "2008-09-20");
            EXPECT_FALSE(highest.IsValid());
            // The time picker takes any time of day, so the epoch's own date
            // can still be handed back with an earlier time.
            dialog.m_StartTimePicker->SetValue(wxDateTime(1, wxDateTime::Jan, 2000, 6, 0, 0));
            Click(dialog.m_OKButton);
        });
    ASSERT_EQ(result, wxID_OK);
    // OK does not raise the start again: 06:00 lies before the epoch's 12:25:40 and still comes
    // back. The date given to the time picker, 1 January 2000, has no effect, as the day is the
    // date picker's.
    EXPECT_EQ(UtcFields(dialog.m_Start), "2008-09-20 06:00:00");
    EXPECT_EQ(dialog.m_Start.GetMillisecond(wxDateTime::UTC), 0);
    EXPECT_EQ(dialog.m_LineWidth, 7.0f);
    // The width is kept as a float, while the spin control and this helper work in whole numbers.
    EXPECT_EQ(TLETrackSetDlg::RoundLineWidth(dialog.m_LineWidth), 7);
    EXPECT_EQ(dialog.m_Colour, wxColour(0, 0, 255));
}

TEST(TLETrackSetDlg, ModelAndCenturyAreThoseTheSatelliteWillUse)
{
    using TleTest::WithColumns;
    struct Case
    {
        std::string line1, line2;
        const char* model;
    };
    const std::string near1 = TleTest::kLine1_88888, near2 = TleTest::kLine2_88888;
    const std::string deep1 = TleTest::kLine1_11801, deep2 = TleTest::kLine2_11801;
    const Case cases[] = {
        {near1, near2, "SGP4"},
        {deep1, deep2, "SDP4"},
        {WithColumns(near1, 63, "1"), near2, "SGP "},
        {WithColumns(near1, 63, "4"), near2, "SGP8"},
        {WithColumns(deep1, 63, "5"), deep2, "SDP8"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line1);
        TLETrackSetDlg dialog(nullptr, -1, "TLE Orbit Track Settings");
        WriteAsMainWindow(dialog);
        dialog.m_TLE = TLEData{"TEST", c.line1, c.line2};
        ShowWith(dialog,
                 [&]
                 {
                     // Compared whole, so the blank that ends "SGP " counts.
                     EXPECT_EQ(dialog.m_Ephemeris, c.model);
                     dialog.EndModal(wxID_CANCEL);
                 });
    }

    // The satellite takes the century 20 below 57, the element list's
    // designation only up to 50: each keeps its own.
    const std::string line1 = WithColumns(kIss.line1.ToStdString(), 10, "56");
    TLETrackSetDlg dialog(nullptr, -1, "TLE Orbit Track Settings");
    WriteAsMainWindow(dialog);
    dialog.m_TLE = TLEData{"ISS (ZARYA)", line1, kIss.line2};
    ShowWith(dialog,
             [&]
             {
                 EXPECT_EQ(dialog.m_Designation.Strip(wxString::trailing), "2056-067A");
                 dialog.EndModal(wxID_CANCEL);
             });
    // The same line read by the element list: 56 is above 50, so the year becomes 1956.
    EXPECT_EQ(TLEList::GetDesignation(dialog.m_TLE), "1956-067A");
}

TEST(TLETrackSetDlg, OkCarriesCapsOrRefusesTheLengthAndLabelStep)
{
    struct Case
    {
        // Kept as text, since some cases type what is no number or is left empty.
        const char* hours;
        const char* minutes;
        const char* labelMinutes;
        const char* labelSeconds;
        bool closes;
        int wantHours, wantMinutes; // when it closes
        const char* message;        // when it stays open ("" for none)
    };
    // Minutes from 60 on are carried into the hours, and the hours are then capped at 24 while the
    // minutes stay: 24 h 75 min is 25 h 15 min and gives 24 h 15 min. The largest int, 2147483647
    // minutes, is 35791394 hours and 7 minutes, so 24 h 7 min is left. With both the length and
    // the step at zero, the length is the one reported. An empty field, a letter or 2147483648,
    // one more than an int holds, keeps the dialog open with no error logged.
    const Case cases[] = {
        {"30", "15", "1", "0", true, 24, 15, ""},
        {"0", "90", "1", "0", true, 1, 30, ""},
        {"24", "75", "1", "0", true, 24, 15, ""},
        {"0", "30", "1", "0", true, 0, 30, ""},
        {"2", "2147483647", "1", "0", true, 24, 7, ""},
        {"1", "0", "0", "30", true, 1, 0, ""},
        {"1", "0", "0", "90", true, 1, 0, ""},
        {"1", "0", "75", "0", true, 1, 0, ""},
        {"0", "0", "1", "0", false, 0, 0, "Invalid track length settings."},
        {"1", "0", "0", "0", false, 0, 0, "Invalid label step settings."},
        {"0", "0", "0", "0", false, 0, 0, "Invalid track length settings."},
        {"", "15", "1", "0", false, 0, 0, ""},
        {"2147483648", "0", "1", "0", false, 0, 0, ""},
        {"1", "x", "1", "0", false, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.hours) + " h " + c.minutes + " min, step " + c.labelMinutes +
                     " min " + c.labelSeconds + " s");
        // A new capture for each case, so that the counts below start from zero.
        LogCapture log;
        TLETrackSetDlg dialog(nullptr, -1, "TLE Orbit Track Settings");
        WriteAsMainWindow(dialog);
        bool stayedOpen = false;
        const int result = ShowWith(dialog,
                                    [&]
                                    {
                                        // ChangeValue sends no text event, so the fields take any
                                        // text as it is, and OK is the first to judge it.
                                        dialog.m_TrackHoursField->ChangeValue(c.hours);
                                        dialog.m_TrackMinutesField->ChangeValue(c.minutes);
                                        dialog.m_LabelMinutesField->ChangeValue(c.labelMinutes);
                                        dialog.m_LabelSecondsField->ChangeValue(c.labelSeconds);
                                        Click(dialog.m_OKButton);
                                        // Read straight after the click: a dialog that OK has
                                        // closed is no longer modal.
                                        stayedOpen = dialog.IsModal();
                                        // A refused OK leaves the modal loop running; without this
                                        // the test would not get out of ShowWith.
                                        if (stayedOpen)
                                            dialog.EndModal(wxID_CANCEL);
                                    });
        EXPECT_EQ(stayedOpen, !c.closes);
        if (c.closes)
        {
            EXPECT_EQ(result, wxID_OK);
            EXPECT_EQ(dialog.m_TrackHours, c.wantHours);
            EXPECT_EQ(dialog.m_TrackMinutes, c.wantMinutes);
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
            continue;
        }
        // Cases with no message: the dialog stayed open, and nothing may have been logged.
        if (*c.message == '\0')
        {
            EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
            continue;
        }
        // Must hold before front() is called, which needs an entry.
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        const LogEntry& entry = log.Entries().front();
        EXPECT_EQ(entry.text, c.message);
        // The record also carries where it was logged, so moving or renaming the handler changes
        // what is expected here.
        EXPECT_EQ(entry.file, "Common/TLETrackSetDlg");
        EXPECT_EQ(entry.function, "TLETrackSetDlg::OnOK");
    }
}

// Before, the start passed through local time: 02:30 UTC on 2024-03-10 is
// in New York's spring gap when taken as local fields and came back 03:30.
TEST(TLETrackSetDlg, UtcStartPassesThroughThePickersInEveryTimeZone)
{
    for (const char* tz : {"America/New_York", "Europe/London"})
    {
        SCOPED_TRACE(tz);
        // Set before the dialog is made, so that its pickers work in this zone, and put back at
        // the end of each round.
        ScopedTimeZone zone(tz);
        TLETrackSetDlg dialog(nullptr, -1, "TLE Orbit Track Settings");
        WriteAsMainWindow(dialog);
        dialog.m_Start = UtcDateTime(2024, 3, 10, 2, 30, 0);
        const int result = ShowWith(
            dialog,
            [&]
            {
                // Each picker is asked for its own part. Taken together, 02:30 on 2024-03-10 is no
                // local time in New York, where the clocks go from 02:00 to 03:00 that night.
                EXPECT_EQ(dialog.m_StartTimePicker->GetValue().Format("%H:%M:%S").ToStdString(),
                          "02:30:00");
                EXPECT_EQ(dialog.m_StartDatePicker->GetValue().Format("%Y-%m-%d").ToStdString(),
                          "2024-03-10");
                Click(dialog.m_OKButton);
            });
        ASSERT_EQ(result, wxID_OK);
        EXPECT_EQ(UtcFields(dialog.m_Start), "2024-03-10 02:30:00");

        // " Now " shows the current UTC time to the second.
        TLETrackSetDlg now(nullptr, -1, "TLE Orbit Track Settings");
        WriteAsMainWindow(now);
        // Declared outside the lambda because the start handed back is compared with them after
        // the dialog has closed.
        wxDateTime before, after;
        const int nowResult =
            ShowWith(now,
                     [&]
                     {
                         // Typed before the click: Now may change the start but must leave this
                         // alone, and OK must then hand it back.
                         now.m_TrackHoursField->ChangeValue("5");
                         // Whole seconds, like the pickers' values. The second may turn between
                         // the two readings, so the start is checked against a range and not
                         // against one value.
                         before = wxDateTime(static_cast<time_t>(std::time(nullptr)));
                         Click(now.m_NowButton);
                         after = wxDateTime(static_cast<time_t>(std::time(nullptr)));
                         EXPECT_TRUE(now.IsModal());
                         EXPECT_EQ(now.m_TrackHoursField->GetValue(), "5")
                             << "typed values survive";
                         const wxDateTime shown = TLETrackSetDlg::FromPickers(
                             now.m_StartDatePicker->GetValue(), now.m_StartTimePicker->GetValue());
                         EXPECT_TRUE(shown >= before && shown <= after)
                             << UtcFields(shown) << " not within " << UtcFields(before) << " .. "
                             << UtcFields(after);
                         // Now writes the member at once and does not wait for OK.
                         EXPECT_EQ(UtcFields(now.m_Start), UtcFields(shown));
                         Click(now.m_OKButton);
                     });
        ASSERT_EQ(nowResult, wxID_OK);
        EXPECT_TRUE(now.m_Start >= before && now.m_Start <= after);
        EXPECT_EQ(now.m_TrackHours, 5);
    }
}

TEST(TLETrackSetDlg, ResetDefaultsWithTheMainWindowsValues)
{
    TLETrackSetDlg dialog(nullptr, -1, "TLE Orbit Track Settings");
    WriteAsMainWindow(dialog);
    // The start, the times and the width all differ from what Reset must give, so a value that it
    // missed would show.
    dialog.m_Start = UtcDateTime(2024, 1, 1, 0, 0, 0);
    dialog.m_TrackHours = 5;
    dialog.m_TrackMinutes = 10;
    dialog.m_LabelStepMinutes = 3;
    dialog.m_LabelStepSeconds = 20;
    dialog.m_LineWidth = 7.0f;
    const int result =
        ShowWith(dialog,
                 [&]
                 {
                     // The colour and the label step come from the defaults that WriteAsMainWindow
                     // set, the start from the element set's epoch.
                     Click(dialog.m_ResetButton);
                     EXPECT_TRUE(dialog.IsModal());
                     EXPECT_EQ(dialog.m_TrackHoursField->GetValue(), "24");
                     EXPECT_EQ(dialog.m_TrackMinutesField->GetValue(), "0");
                     EXPECT_EQ(dialog.m_LabelMinutesField->GetValue(), "1");
                     EXPECT_EQ(dialog.m_LabelSecondsField->GetValue(), "0");
                     EXPECT_EQ(dialog.m_LineWidthSpin->GetValue(), 2);
                     EXPECT_EQ(dialog.m_ColourSwatch->GetBackgroundColour(), wxColour(255, 0, 0));
                     EXPECT_EQ(PickedStart(dialog), "2008-09-20 12:25:40");
                     // OK after the reset: the members checked below must follow the controls, not
                     // the values written before the dialog was shown.
                     Click(dialog.m_OKButton);
                 });
    ASSERT_EQ(result, wxID_OK);
    EXPECT_EQ(UtcFields(dialog.m_Start), "2008-09-20 12:25:40");
    EXPECT_EQ(dialog.m_TrackHours, 24);
    EXPECT_EQ(dialog.m_TrackMinutes, 0);
    EXPECT_EQ(dialog.m_LabelStepMinutes, 1);
    EXPECT_EQ(dialog.m_LabelStepSeconds, 0);
    EXPECT_EQ(TLETrackSetDlg::RoundLineWidth(dialog.m_LineWidth), 2);
    EXPECT_EQ(dialog.m_Colour, wxColour(255, 0, 0));
}

TEST(TLETrackSetDlg, ElementSetThatDoesNotDecodeLeavesTheFieldsEmpty)
{
    LogCapture log;
    TLETrackSetDlg dialog(nullptr, -1, "TLE Orbit Track Settings");
    WriteAsMainWindow(dialog);
    dialog.m_TLE = TLEData{"BROKEN", "1 garbage", "2 garbage"};
    // Taken before the dialog is shown, in whole seconds, so a start raised to the current time
    // cannot lie before it.
    const wxDateTime before = wxDateTime(static_cast<time_t>(std::time(nullptr)));
    ShowWith(dialog,
             [&]
             {
                 // The name is left out as well, although BROKEN is readable: the set is shown
                 // whole or not at all.
                 EXPECT_TRUE(dialog.m_SatNameField->GetValue().empty());
                 EXPECT_TRUE(dialog.m_EpochField->GetValue().empty());
                 // Reset keeps the start and the times when there is no epoch.
                 dialog.m_TrackHoursField->ChangeValue("3");
                 Click(dialog.m_ResetButton);
                 EXPECT_EQ(dialog.m_TrackHoursField->GetValue(), "3");
                 // The colour needs no epoch, so Reset gives the default even here.
                 EXPECT_EQ(dialog.m_ColourSwatch->GetBackgroundColour(), wxColour(255, 0, 0));
                 // Closed by Cancel, so the later start found below was set while the dialog was
                 // open and not by OK.
                 dialog.EndModal(wxID_CANCEL);
             });
    EXPECT_TRUE(dialog.m_Start >= before) << "a start before now is raised to now";
    // The message names the satellite by the name line of the set.
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Error parsing TLE elements, Sat: BROKEN"));
}

TEST(TLETrackSetDlg, ColourDialogAndKeys)
{
    // On the heap and ended by Destroy, as wxWidgets wants for a frame. It is not shown; it is
    // there to receive the help command.
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "main");
    int helpCommands = 0;
    parent->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++helpCommands; }, wxID_HELP_CONTEXT);
    {
        // In a block of its own, so that the dialog is gone before its parent is destroyed.
        TLETrackSetDlg dialog(parent, -1, "TLE Orbit Track Settings");
        WriteAsMainWindow(dialog);
        const int result = ShowWith(
            dialog,
            [&]
            {
                // The member is now green while the swatch still shows blue, so the check in
                // ChooseColour tells which of the two the colour dialog is opened with.
                dialog.m_Colour = wxColour(0, 128, 0); // as a typed value, not yet shown
                wxTEST_DIALOG(Click(dialog.m_ColourButton),
                              ChooseColour(wxColour(0, 128, 0), wxID_CANCEL));
                EXPECT_EQ(dialog.m_Colour, wxColour(0, 128, 0));
                // After a Cancel the swatch is not even redrawn from the member: it stays blue.
                EXPECT_EQ(dialog.m_ColourSwatch->GetBackgroundColour(), wxColour(0, 0, 255));
                // On OK the native chooser still holds the green it was opened with, so green
                // comes back and now reaches the swatch as well.
                wxTEST_DIALOG(Click(dialog.m_ColourButton),
                              ChooseColour(wxColour(0, 128, 0), wxID_OK));
                EXPECT_EQ(dialog.m_Colour, wxColour(0, 128, 0));
                EXPECT_EQ(dialog.m_ColourSwatch->GetBackgroundColour(), wxColour(0, 128, 0));
                // F1 asks the parent for help and must leave the dialog open.
                EXPECT_FALSE(PressKey(dialog, WXK_F1));
                EXPECT_TRUE(dialog.IsModal());
                // Escape alone ends the dialog here, with the result of a Cancel.
                PressKey(dialog, WXK_ESCAPE);
            });
        EXPECT_EQ(result, wxID_CANCEL);
    }
    // Lets the queued events run first, so that a help command still on its way to the parent is
    // counted.
    Waits::Queued();
    EXPECT_EQ(helpCommands, 1);
    parent->Destroy();
    Waits::Gone(parent);
}
