/*
 * Reads a zone, easting and northing through validators bound to the dialog's own fields, plus a
 * datum chosen by radio button, and turns them into a latitude and longitude. OK runs
 * ConvertToLatLon first and then judges both the entries and the result. A rejected entry logs a
 * message and leaves the dialog open; an accepted one sets point and lets wxDialog close it. The
 * results stay in the public fields, which a rejected attempt overwrites too, so point tells
 * whether they count.
 */
#include "Common/AMGEntryDlg.h"

#include "Common/BoldBox.h"
#include "Common/DialogHelp.h"
#include "Common/Log.h"
#include "Common/Platform.h"
#include "Common/World.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

const char* const Source = "Common/AMGEntryDlg";

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(AMGEntryDlg, wxDialog)
    EVT_INIT_DIALOG(AMGEntryDlg::OnInitDialog)
    EVT_BUTTON(wxID_OK, AMGEntryDlg::OnOK)
    EVT_CHAR_HOOK(AMGEntryDlg::OnCharHook)
wxEND_EVENT_TABLE()
// clang-format on

AMGEntryDlg::AMGEntryDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    SetIcon(Platform::LoadIconByName("programicon"));
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* gridBox =
        new wxStaticBoxSizer(wxVERTICAL, this, _("Australian Map Grid Coordinates:"));
    wxWindow* gridParent = gridBox->GetStaticBox();
    wxFlexGridSizer* grid = new wxFlexGridSizer(3);

    wxIntegerValidator<int> zoneValidator(&zone);
    // The range is left as wide as int allows, so a zone such as 80 can be typed and is turned
    // down by OnOK instead.
    zoneValidator.SetRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_ZoneText = new wxTextCtrl(gridParent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, 0, zoneValidator);
    // The width is that of the text; GTK's entry adds its own frame to it.
    m_ZoneText->SetMinSize(
        m_ZoneText->GetSizeFromTextSize(std::max(30, m_ZoneText->GetTextExtent("888").x)));

    // Both metre entries take one decimal, and a whole number shows without ".0". The control
    // keeps its own clone of v, so the local may go out of scope; the double it points to must
    // outlive the control.
    auto metres = [&](double* value) {
        wxFloatingPointValidator<double> v(1, value, wxNUM_VAL_NO_TRAILING_ZEROES);
        v.SetRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
        wxTextCtrl* text = new wxTextCtrl(gridParent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                          wxDefaultSize, 0, v);
        text->SetMinSize(
            text->GetSizeFromTextSize(std::max(60, text->GetTextExtent("88888888").x)));
        return text;
    };
    m_EastingText = metres(&easting);
    m_NorthingText = metres(&northing);

    const wxSizerFlags label = wxSizerFlags().CentreVertical().Border(wxALL, 5);
    const wxSizerFlags entry = wxSizerFlags().Border(wxALL, 5);
    grid->Add(new wxStaticText(gridParent, wxID_ANY, _("Zone:")), label);
    grid->Add(m_ZoneText, entry);
    // Fills the unit column, as a zone has no unit; without it "Easting:" would move up into the
    // zone's row.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(gridParent, wxID_ANY, _("Easting:")), label);
    grid->Add(m_EastingText, entry);
    grid->Add(new wxStaticText(gridParent, wxID_ANY, _("m.")), label);
    grid->Add(new wxStaticText(gridParent, wxID_ANY, _("Northing:")), label);
    grid->Add(m_NorthingText, entry);
    grid->Add(new wxStaticText(gridParent, wxID_ANY, _("m.")), label);
    gridBox->Add(grid, wxSizerFlags().CentreHorizontal());
    column->Add(gridBox, wxSizerFlags(1).Expand().Border(wxALL, 10));

    wxStaticBoxSizer* datumBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Datum Standard:"));
    wxWindow* datumParent = datumBox->GetStaticBox();
    // wxRB_GROUP starts the group that the next two buttons join, so choosing one clears the
    // others.
    m_AGD66Radio = new wxRadioButton(datumParent, wxID_ANY, "AGD66", wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP);
    m_AGD84Radio = new wxRadioButton(datumParent, wxID_ANY, "AGD84");
    m_GDA94Radio = new wxRadioButton(datumParent, wxID_ANY, "GDA94");
    for (wxRadioButton* radio : {m_AGD66Radio, m_AGD84Radio, m_GDA94Radio})
        datumBox->Add(radio, wxSizerFlags().Border(wxALL, 5));
    column->Add(datumBox, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 10));
    // Called once the groups have their controls, because it gives the normal font back to the
    // children it finds there.
    BoldTitles({gridBox, datumBox});

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer();
    m_OKButton = new wxButton(this, wxID_OK);
    m_CancelButton = new wxButton(this, wxID_CANCEL);
    for (wxButton* button : {m_OKButton, m_CancelButton})
    {
        wxFont bold = button->GetFont();
        bold.MakeBold();
        button->SetFont(bold);
        buttons->AddButton(button);
    }
    buttons->Realize();
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL, 5));

    SetSizer(column);
    Layout();
    column->Fit(this);
    Centre();
}

// The datum field and its radio button are set together, so each showing starts on GDA94 whatever
// was chosen before.
void AMGEntryDlg::OnInitDialog(wxInitDialogEvent& event)
{
    m_OKButton->Show();
    m_OKButton->SetDefault();
    datum = 2;
    m_GDA94Radio->SetValue(true);
    Fit();
    // The base handler copies zone, easting and northing into the entries through their
    // validators, so values set before showing appear.
    wxDialog::OnInitDialog(event);
}

// Both ends of each range are accepted, so zone 60 passes and 61 fails. A NaN fails its
// comparisons and is rejected.
bool AMGEntryDlg::GridInRange(int zone, double easting, double northing)
{
    return zone >= 1 && zone <= 60 && easting >= 0 && easting <= 1000000 && northing >= 0 &&
           northing <= 10000000;
}

void AMGEntryDlg::ConvertToLatLon()
{
    // The validators are run here because wxDialog's own transfer comes after OnOK has skipped the
    // event, too late for the conversion.
    for (wxTextCtrl* text : {m_ZoneText, m_EastingText, m_NorthingText})
        if (text->GetValidator())
            text->GetValidator()->TransferFromWindow();
    if (m_AGD66Radio->GetValue())
        datum = 0;
    else if (m_AGD84Radio->GetValue())
        datum = 1;
    else
        datum = 2;
    CWorld::AMGToLatLon(zone, easting, northing, &latitude, &longitude, datum);
    // For the two older datums the first result is shifted in place; for datum 2 it is already
    // GDA94.
    if (datum != 2)
        CWorld::ShiftToGDA94(latitude, longitude, &latitude, &longitude, datum);
}

void AMGEntryDlg::OnOK(wxCommandEvent& event)
{
    ConvertToLatLon();
    // departure: the grid position is range-checked before the result is
    // taken (zone 80 gave a longitude of 297, zone 0 a meridian of -183), and
    // the longitude is brought into -180..180.
    const bool valid = GridInRange(zone, easting, northing) && std::isfinite(latitude) &&
                       std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
                       std::fabs(longitude) <= 360;
    if (!valid)
    {
        // Returning without Skip keeps the event from wxDialog, so the dialog stays open for
        // another try.
        PZ_LOG_MESSAGE(Source, "AMGEntryDlg::OnOK")(_("Invalid AMG Coordinates.\n"));
        return;
    }
    // One turn is enough, as the check above limits the longitude to 360 either way: 190 becomes
    // -170 and -200 becomes 160.
    if (longitude > 180)
        longitude -= 360;
    else if (longitude < -180)
        longitude += 360;
    point = 1;
    // Passes the click on to wxDialog, which closes the dialog with wxID_OK.
    event.Skip();
}

void AMGEntryDlg::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        // Queued, so Cancel is handled after this key event has finished; the queue takes
        // ownership of the new event.
        GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, wxID_CANCEL));
        return;
    }
    DialogHelp::OnCharHook(this, event);
}
