// The main window's client area: control panel, chart panel and status bar.
#include "Pelorin/MainFrame.h"
#include "Pelorin/StatusNoteBar.h"

#include "Common/BoldBox.h"
#include "Common/NumberEntryValidator.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/numformatter.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valnum.h>

#include <algorithm>
#include <limits>

namespace
{
// What a minus sign typed first into an entry stands for.
enum class LeadingMinus
{
    Sign,  // a negative number, where the range has them
    South, // the southern hemisphere: latitude degrees
    West,  // the western hemisphere: longitude degrees
};

// The validator of a site entry: a refused key and the next edit go to the
// status field, and a minus sign typed first into a degrees entry, which
// holds no sign, picks the hemisphere instead.
class SiteEntryValidator : public NumberEntryValidator
{
public:
    // The two lambdas capture the parameter, not m_frame, because the base is constructed before
    // this class's own members are set. They hand a refused key's text to SiteKeyRefused and the
    // next taken edit to SiteKeyTaken. The copies that Clone makes carry the same frame pointer.
    SiteEntryValidator(MainFrame* frame, double* target, double lowest, double highest,
                       const wxString& entryName, LeadingMinus minus)
        : NumberEntryValidator(Decimals, target, lowest, highest, entryName,
                               {[frame](const wxString& takes) { frame->SiteKeyRefused(takes); },
                                [frame] { frame->SiteKeyTaken(); }}),
          m_frame(frame), m_minus(minus)
    {
    }
    SiteEntryValidator(const SiteEntryValidator& other) = default;
    SiteEntryValidator& operator=(const SiteEntryValidator&) = delete;

    // A wxWidgets control keeps a clone of the validator it is given, and deletes that clone
    // itself. Without this override the control would not hold a SiteEntryValidator, and the
    // hemisphere handling below would be lost.
    wxObject* Clone() const override { return new SiteEntryValidator(*this); }

    // Adds the hemisphere hint to the base class's text. An entry built with Sign gets that text
    // unchanged, so the minutes, seconds and altitude entries promise no hemisphere key.
    wxString WhatItTakes() const override
    {
        wxString takes = NumberEntryValidator::WhatItTakes();
        if (m_minus == LeadingMinus::South)
            takes += _("; \"-\" first selects S");
        else if (m_minus == LeadingMinus::West)
            takes += _("; \"-\" first selects W");
        return takes;
    }

protected:
    // Returning false leaves the minus sign to the base class; returning true tells it that the
    // key has been dealt with here. Sign has to be sorted out first, since the call below knows
    // just two cases: true for South, and false, which then means West. A "-" typed first into the
    // latitude degrees thus ends in SiteMinusTyped(true), and into the longitude degrees in
    // SiteMinusTyped(false).
    bool TakeLeadingMinus() override
    {
        if (m_minus == LeadingMinus::Sign)
            return false;
        m_frame->SiteMinusTyped(m_minus == LeadingMinus::South);
        return true;
    }

private:
    // Static, so that it can be passed to the base constructor before any member of the object
    // exists.
    static constexpr unsigned Decimals = 6;

    // Not owned. The frame is an ancestor window of the entries that hold these validators.
    MainFrame* m_frame;
    LeadingMinus m_minus;
};

// An entry of the station group: a floating-point field of 6 decimals
// without trailing zeroes, at least as wide as the sample text.
wxTextCtrl* MakeEntry(MainFrame* frame, wxWindow* parent, double* target, double lowest,
                      double highest, const wxString& entryName, LeadingMinus minus,
                      const wxString& sample, int minWidth)
{
    // A local is enough, as the text control clones it. The target is kept as a pointer, however,
    // so it must outlive the control; the callers pass the frame's own members.
    const SiteEntryValidator validator(frame, target, lowest, highest, entryName, minus);
    wxTextCtrl* entry = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, 0, validator, "text");
    int width = 0;
    int height = 0;
    // Measured in the parent's font, so the entry widens with larger system fonts. With a minimum
    // of 45, a sample 60 pixels wide gives 60 and one 40 pixels wide gives 45. The -1 below leaves
    // the height to the control.
    parent->GetTextExtent(sample, &width, &height);
    entry->SetMinSize(wxSize(std::max(width, minWidth), -1));
    return entry;
}

wxStaticText* MakeLabel(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0,
                            "staticText");
}
} // namespace

// Builds the window from the outside in: menu and status bar, then the groups of the control
// panel, then the chart panel, and at last the frame's own size. Windows belong to their parents
// and sizers to the window or sizer they are put in, so nothing is deleted here. The entries start
// out empty: the values move between members and controls when data is transferred through the
// validators. The radio buttons have no validator, so their state has to be set and read
// separately.
void MainFrame::CreateControls()
{
    // Every control with a validator sits below a group box inside the
    // panel: transfers must walk the whole tree.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);

    SetMenuBar(CreateMenuBar());

    m_StatusBar = new StatusNoteBar(this, ID_STATUS_BAR, wxSTB_DEFAULT_STYLE, "statusBar");
    // The chart-size field is 80 pixels, or wider where the font needs it.
    // The size grip takes a square of the bar's height from the last field
    // while the window is not maximised: that room comes on top.
    const wxSize text = m_StatusBar->GetTextExtent("(8888,8888)");
    // The default style includes the size grip, so this is normally not zero. With a bar 24 pixels
    // high and text 16 high and 70 wide, the grip gets max(24, 32) = 32, and the field max(80, 86)
    // + 32 = 118.
    const int gripRoom = m_StatusBar->HasFlag(wxSTB_SIZEGRIP)
                             ? std::max(m_StatusBar->GetSize().GetHeight(), 2 * text.GetHeight())
                             : 0;
    const int sizeWidth = std::max(80, text.GetWidth() + 16) + gripRoom;
    // While a refused key's note stands it takes the satellite's, the
    // file's and the chart size's room (the bar writes no text over its size
    // grip): at 1024 pixels the message field alone would cut it.
    m_StatusBar->SetFieldWidths({-1, 150, 200, sizeWidth}, {-1, 0, 0, 0});
    // One style for each of the four fields set above; a change in the number of fields has to be
    // made in both places.
    const int styles[4] = {wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL};
    m_StatusBar->SetStatusStyles(4, styles);
    // Being a child of the frame is not enough: this call makes the frame place the bar along its
    // bottom edge and leave it out of the client area.
    SetStatusBar(m_StatusBar);

    SetSizeHints(wxSize(750, 550));

    wxBoxSizer* mainRow = new wxBoxSizer(wxHORIZONTAL);
    m_ControlPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL, "panel");
    // Where the toolkit goes down into children only on this flag, one window without it ends the
    // walk. The frame, this panel and the station and display boxes therefore all carry it; the
    // view box holds no validators and does without.
    m_ControlPanel->SetExtraStyle(m_ControlPanel->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    // View type.
    wxStaticBox* viewBox = new wxStaticBox(m_ControlPanel, wxID_ANY, _("View Type:"),
                                           wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    wxStaticBoxSizer* viewGroup = new wxStaticBoxSizer(viewBox, wxVERTICAL);
    wxGridSizer* viewGrid = new wxGridSizer(0, 2, 0, 0);
    // wxRB_GROUP starts a new set of exclusive buttons, and the three that follow without it join
    // this one. The N and E buttons further down start their own sets in the same way, so choosing
    // a hemisphere does not clear the other pair.
    m_HorizonPlotRadio = new wxRadioButton(viewBox, ID_HORIZON_PLOT, _("Horizon Plot"),
                                           wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                                           wxDefaultValidator, "radioButton");
    m_ZenithXOverYRadio = new wxRadioButton(viewBox, ID_ZENITH_XOVERY,
                                            _("Zenith Plot (X-Y, X over Y)"), wxDefaultPosition,
                                            wxDefaultSize, 0, wxDefaultValidator, "radioButton");
    m_ZenithAzElRadio = new wxRadioButton(viewBox, ID_ZENITH_AZEL, _("Zenith Plot (Az-El)"),
                                          wxDefaultPosition, wxDefaultSize, 0,
                                          wxDefaultValidator, "radioButton");
    m_ZenithYOverXRadio = new wxRadioButton(viewBox, ID_ZENITH_YOVERX,
                                            _("Zenith Plot (X-Y, Y over X)"), wxDefaultPosition,
                                            wxDefaultSize, 0, wxDefaultValidator, "radioButton");
    // The grid has two columns and fills row by row: Horizon and X over Y come first, Az-El and Y
    // over X below them.
    viewGrid->Add(m_HorizonPlotRadio, 0, wxALL, 5);
    viewGrid->Add(m_ZenithXOverYRadio, 0, wxALL, 5);
    viewGrid->Add(m_ZenithAzElRadio, 0, wxALL, 5);
    viewGrid->Add(m_ZenithYOverXRadio, 0, wxALL, 5);
    viewGroup->Add(viewGrid, 1, wxEXPAND | wxALL, 5);
    column->Add(viewGroup, 0, wxEXPAND | wxALL, 10);

    // Earth station coordinates.
    wxStaticBox* stationBox = new wxStaticBox(m_ControlPanel, wxID_ANY,
                                              _("Earth Station Coordinates:"), wxDefaultPosition,
                                              wxDefaultSize, 0, "groupBox");
    stationBox->SetExtraStyle(stationBox->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    m_StationBox = new wxStaticBoxSizer(stationBox, wxVERTICAL);
    wxBoxSizer* stationColumn = new wxBoxSizer(wxVERTICAL);
    // Nine columns, one for each cell of a coordinate row in the table below.
    wxFlexGridSizer* coords = new wxFlexGridSizer(0, 9, 0, 0);
    coords->SetFlexibleDirection(wxBOTH);
    coords->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    const wxString degSample = "x888.888.x";
    const wxString minSample = "x88.888x";
    // The Tab key follows the order of creation, not the place in the sizer, so the controls are
    // made in reading order: the latitude row up to N and S, then the longitude row.
    m_LatitudeLabel = MakeLabel(stationBox, _("Latitude:"));
    // The degrees run from 0 up, and the hemisphere is held by the N and S buttons. That leaves
    // the minus sign free to select S.
    m_LatDegText = MakeEntry(this, stationBox, &m_LatDeg, 0, 90, _("Latitude degrees"),
                             LeadingMinus::South, degSample, 45);
    m_LatDegUnit = MakeLabel(stationBox, _("deg."));
    m_LatMinText = MakeEntry(this, stationBox, &m_LatMin, 0, 60, _("Latitude minutes"),
                             LeadingMinus::Sign, minSample, 35);
    m_LatMinUnit = MakeLabel(stationBox, _("min."));
    m_LatSecText = MakeEntry(this, stationBox, &m_LatSec, 0, 60, _("Latitude seconds"),
                             LeadingMinus::Sign, minSample, 35);
    m_LatSecUnit = MakeLabel(stationBox, _("sec."));
    m_NorthRadio = new wxRadioButton(stationBox, ID_NORTH, _("N"), wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP, wxDefaultValidator, "radioButton");
    m_SouthRadio = new wxRadioButton(stationBox, ID_SOUTH, _("S"), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, "radioButton");
    m_LongitudeLabel = MakeLabel(stationBox, _("Longitude:"));
    m_LonDegText = MakeEntry(this, stationBox, &m_LonDeg, 0, 360, _("Longitude degrees"),
                             LeadingMinus::West, degSample, 45);
    m_LonDegUnit = MakeLabel(stationBox, _("deg."));
    m_LonMinText = MakeEntry(this, stationBox, &m_LonMin, 0, 60, _("Longitude minutes"),
                             LeadingMinus::Sign, minSample, 35);
    m_LonMinUnit = MakeLabel(stationBox, _("min."));
    m_LonSecText = MakeEntry(this, stationBox, &m_LonSec, 0, 60, _("Longitude seconds"),
                             LeadingMinus::Sign, minSample, 35);
    m_LonSecUnit = MakeLabel(stationBox, _("sec."));
    m_EastRadio = new wxRadioButton(stationBox, ID_EAST, _("E"), wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP, wxDefaultValidator, "radioButton");
    m_WestRadio = new wxRadioButton(stationBox, ID_WEST, _("W"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, "radioButton");

    struct RowCells
    {
        // As many cells as the sizer has columns. The flag and border tables below are indexed by
        // the same position, so a cell added or moved here must be changed in all of them.
        wxWindow* cells[9];
    };
    const RowCells rows[2] = {
        {{m_LatitudeLabel, m_LatDegText, m_LatDegUnit, m_LatMinText, m_LatMinUnit, m_LatSecText,
          m_LatSecUnit, m_NorthRadio, m_SouthRadio}},
        {{m_LongitudeLabel, m_LonDegText, m_LonDegUnit, m_LonMinText, m_LonMinUnit, m_LonSecText,
          m_LonSecUnit, m_EastRadio, m_WestRadio}},
    };
    // Both rows share these by position. Index 2, the degree unit, has a 2 pixel border on its
    // left only and so sits close to its entry, while index 3, the minutes entry, stands 5 pixels
    // clear of that unit.
    const int cellFlags[9] = {
        wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM,
        wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM,
        wxALIGN_CENTER_VERTICAL | wxLEFT,
        wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM,
        wxALIGN_CENTER_VERTICAL | wxLEFT,
        wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM,
        wxALIGN_CENTER_VERTICAL | wxLEFT,
        wxALIGN_CENTER_VERTICAL | wxALL,
        wxALIGN_CENTER_VERTICAL | wxALL,
    };
    const int cellBorders[9] = {5, 5, 2, 5, 2, 5, 2, 5, 5};
    for (const RowCells& row : rows)
        for (int i = 0; i < 9; ++i)
            coords->Add(row.cells[i], 0, cellFlags[i], cellBorders[i]);
    stationColumn->Add(coords, 0, 0, 0);

    wxBoxSizer* altitudeRow = new wxBoxSizer(wxHORIZONTAL);
    m_AltitudeLabel = MakeLabel(stationBox, _("Altitude (m):"));
    // The lowest value is the negated maximum, because numeric_limits<double>::min() is the
    // smallest positive normal number. The range includes negative heights, so Sign leaves a
    // leading minus to the base class as part of the number.
    m_AltitudeText = MakeEntry(this, stationBox, &m_AltitudeM, -std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::max(), _("Altitude (m)"),
                               LeadingMinus::Sign, "x88,888.8.x", 55);
    m_AltitudeUnit = MakeLabel(stationBox, _("AMSL"));
    m_MapButton = new wxButton(stationBox, ID_MAP_BUTTON, _("Map..."), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, "button");
    altitudeRow->Add(m_AltitudeLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    altitudeRow->Add(m_AltitudeText, 0, wxTOP | wxBOTTOM, 5);
    // The proportion of 1 gives this label the spare width of the row, which pushes the map button
    // to the right edge.
    altitudeRow->Add(m_AltitudeUnit, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    altitudeRow->Add(m_MapButton, 0, wxALL, 5);
    stationColumn->Add(altitudeRow, 0, wxEXPAND | wxTOP, 5);
    m_StationBox->Add(stationColumn, 1, wxEXPAND | wxALL, 5);
    column->Add(m_StationBox, 0, wxEXPAND | wxALL, 10);

    // Display options.
    wxStaticBox* displayBox = new wxStaticBox(m_ControlPanel, wxID_ANY, _("Display Options:"),
                                              wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    displayBox->SetExtraStyle(displayBox->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    wxStaticBoxSizer* displayGroup = new wxStaticBoxSizer(displayBox, wxVERTICAL);
    wxGridSizer* displayGrid = new wxGridSizer(0, 2, 0, 0);
    // wxGenericValidator copies the flag to the check box and back during transfers. It keeps the
    // pointer, so the value must live as long as the box; the four passed here are members of the
    // frame.
    auto makeCheck = [displayBox](int id, const wxString& label, bool* value) {
        return new wxCheckBox(displayBox, id, label, wxDefaultPosition, wxDefaultSize, 0,
                              wxGenericValidator(value), "check");
    };
    m_ShowHorizonCheck = makeCheck(ID_SHOW_HORIZON, _("Show Horizon"), &m_ShowHorizon);
    m_ShowHorizonLabelsCheck =
        makeCheck(ID_SHOW_HORIZON_LABELS, _("Show Horizon Labels"), &m_ShowHorizonLabels);
    m_ShowAntennaLimitsCheck =
        makeCheck(ID_SHOW_ANTENNA_LIMITS, _("Show Antenna Limits"), &m_ShowAntennaLimits);
    m_ShowTimeLabelsCheck =
        makeCheck(ID_SHOW_TIME_LABELS, _("Show Time Labels"), &m_ShowTimeLabels);
    for (wxCheckBox* check : {m_ShowHorizonCheck, m_ShowHorizonLabelsCheck,
                              m_ShowAntennaLimitsCheck, m_ShowTimeLabelsCheck})
        displayGrid->Add(check, 0, wxALL, 5);
    displayGroup->Add(displayGrid, 1, wxEXPAND | wxALL, 5);
    column->Add(displayGroup, 0, wxEXPAND | wxALL, 10);

    // Done before the layout measures the controls.
    BoldTitles({viewGroup, m_StationBox, displayGroup});

    // The panel is fitted to its contents before it joins the main row. There its proportion of 0
    // keeps that width, and the chart panel, added with 1, takes up the width gained when the
    // window grows.
    m_ControlPanel->SetSizer(column);
    m_ControlPanel->Layout();
    column->Fit(m_ControlPanel);
    mainRow->Add(m_ControlPanel, 0, wxEXPAND | wxALL, 0);

    // Until this line runs there is no chart to draw on, which is why RedrawPlot, OnRefresh and
    // InvalidateChartCache test the pointer first.
    m_PlotPanel = new PlotPanel(this);
    // This replaces the whole style and does not add to it, so window style flags set by the
    // panel's constructor do not remain unless named here.
    m_PlotPanel->SetWindowStyle(wxBORDER_SUNKEN);
    // Small enough for the window to fit a 1024 x 768 screen beside the
    // control panel.
    m_PlotPanel->SetMinSize(wxSize(ChartPanelMinWidth, 324));
    mainRow->Add(m_PlotPanel, 1, wxEXPAND, 0);

    SetSizer(mainRow);
    Layout();
    // Comes after both panels have their minimum sizes, since the frame's size is worked out from
    // them. Centring follows because it needs the final size.
    mainRow->Fit(this);
    Centre(wxBOTH);
}
