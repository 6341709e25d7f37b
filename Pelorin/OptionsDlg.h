// The display options dialog: a notebook of five pages (title and axis
// scale, background, chart fonts, obstructions - the horizon profile file
// and the antenna movement limits - and chart colours) over OK, Cancel and
// Help. Angles in degrees.
//
// The caller writes the option record, selects the page to open on through
// m_Notebook, calls ShowModal and reads the record, m_AxisChanged,
// m_FontsChanged and the current page back only after wxID_OK. The dialog
// never touches the caller's state; F1 and Help send the help-context
// command to the parent with the page index (0..4) as its extra long value.
#pragma once

#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/string.h>

#include <cstdint>

class wxBookCtrlEvent;
class wxButton;
class wxCheckBox;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxStaticLine;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;
class wxUpdateUIEvent;

// Control ids of the dialog, drawn once at program start in this order so
// that they are consecutive: the event table binds runs of them.
extern const int ID_OPT_BACK_COLOUR;
extern const int ID_OPT_FORE_COLOUR;
extern const int ID_OPT_HORLAB_COLOUR;
extern const int ID_OPT_SAT_COLOUR;
extern const int ID_OPT_HOR_COLOUR;
extern const int ID_OPT_TRACK_COLOUR;
extern const int ID_OPT_TOP_COLOUR;
extern const int ID_OPT_BOTTOM_COLOUR;
extern const int ID_OPT_TOP_SAMPLE;
extern const int ID_OPT_BOTTOM_SAMPLE;
extern const int ID_OPT_BACK_FILE;
extern const int ID_OPT_BACK_BROWSE;
extern const int ID_OPT_NO_BACKGROUND;
extern const int ID_OPT_DEFAULT_SKY;
extern const int ID_OPT_IMAGE_FILE;
extern const int ID_OPT_GRADIENT;
extern const int ID_OPT_FULL_BACKGROUND;
extern const int ID_OPT_CHART_ONLY;
extern const int ID_OPT_HORIZON_FILE;
extern const int ID_OPT_HORIZON_BROWSE;
extern const int ID_OPT_LIM_AZ_RIGHT;
extern const int ID_OPT_LIM_AZ_LEFT;
extern const int ID_OPT_LIM_EL_UPPER;
extern const int ID_OPT_LIM_EL_LOWER;
extern const int ID_OPT_LIM_X_LOWER;
extern const int ID_OPT_LIM_X_UPPER;
extern const int ID_OPT_LIM_Y_LOWER;
extern const int ID_OPT_LIM_Y_UPPER;
extern const int ID_OPT_LIM_X_LOWER_LABEL;
extern const int ID_OPT_LIM_X_UPPER_LABEL;
extern const int ID_OPT_LIM_Y_LOWER_LABEL;
extern const int ID_OPT_LIM_Y_UPPER_LABEL;
extern const int ID_OPT_LIM_AZ_LEFT_LABEL;
extern const int ID_OPT_LIM_EL_UPPER_LABEL;
extern const int ID_OPT_LIM_AZ_RIGHT_LABEL;
extern const int ID_OPT_LIM_EL_LOWER_LABEL;
extern const int ID_OPT_USE_HORIZON;
extern const int ID_OPT_SHOW_AZEL_LIMITS;
extern const int ID_OPT_SHOW_HORIZON_LABELS;
extern const int ID_OPT_SHOW_XY_LIMITS;
extern const int ID_OPT_TITLE_FONT;
extern const int ID_OPT_INFO_FONT;
extern const int ID_OPT_LABELS_FONT;
extern const int ID_OPT_AXES_FONT;
extern const int ID_OPT_SATS_FONT;
extern const int ID_OPT_HOR_FONT;
extern const int ID_OPT_NOTEBOOK;

class OptionsDlg : public wxDialog
{
public:
    // The id argument is not used: the dialog has the any-id.
    OptionsDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~OptionsDlg() override;

    // Handlers reached through the event table.
    virtual void OnOK(wxCommandEvent& event);
    virtual void OnInitDialog(wxInitDialogEvent& event);

    // Notebook page indexes.
    enum Page
    {
        PageTitleScale = 0,
        PageBackground = 1,
        PageFonts = 2,
        PageObstructions = 3,
        PageColours = 4
    };

    // ---- The option record
    wxString m_LastPath;                     // start folder of both Browse buttons; in and out
    wxString m_Title;                        // chart title, may hold line breaks
    double m_AzLeft = -100.0;                // horizon chart: azimuth at the left end
    double m_AzRight = 100.0;                // azimuth at the right end
    double m_ElLower = 0.0;                  // elevation at the bottom
    double m_ElUpper = 90.0;                 // elevation at the top
    bool m_AxisChanged = false;              // out: an axis value differs from the one shown first
    std::int32_t m_BackgroundLocation = 1;   // 0 "Full Background", 1 "Chart Only"
    std::int32_t m_BackgroundType = 1;       // 0 none, 1 sky, 2 image file, 3 gradient
    wxString m_BackFilename;                 // background image, full path
    wxColour m_BackTopColour{255, 255, 255}; // gradient, top
    wxColour m_BackBottomColour{255, 255, 255}; // gradient, bottom
    wxFont m_TitleFont;                         // main title
    wxFont m_InfoFont;                          // the site header
    wxFont m_LabelsFont;                        // axis titles
    wxFont m_AxesFont;                          // axis numbers
    wxFont m_SatsFont;                          // time labels
    wxFont m_HorFont;                           // horizon labels
    bool m_FontsChanged = false;                // out: a font chooser was confirmed
    wxString m_HorizonFile;                     // horizon profile, full path
    bool m_UseHorizonFile = false;              // "Add Horizon Plot from File"
    bool m_ShowHorizonLabels = false;           // "Show Horizon Labels"
    bool m_ShowAzElLimits = false;              // "Show Az-El Movement Limits"
    double m_LimElLower = 0.0;                  // Az-El limits
    double m_LimElUpper = 90.0;
    double m_LimAzRight = 0.0;
    double m_LimAzLeft = 0.0;
    bool m_ShowXYLimits = false; // "Show X-Y Movement Limits"
    double m_LimXLower = -90.0;  // X-Y limits
    double m_LimXUpper = 90.0;
    double m_LimYLower = -90.0;
    double m_LimYUpper = 90.0;
    wxColour m_BackColour{255, 255, 255}; // background of the chart shown
    wxColour m_ForeColour{0, 0, 0};       // texts and axes
    wxColour m_SatColour{0, 0, 0};        // time labels
    wxColour m_HorLabColour{0, 0, 0};     // horizon labels
    wxColour m_HorColour{95, 67, 46};     // the horizon
    wxColour m_TrackColour{255, 0, 0};    // orbit track

    // ---- Windows, owned by the window tree
    wxNotebook* m_Notebook = nullptr;

    wxPanel* m_TitleScalePage = nullptr;
    wxStaticText* m_TitleLabel = nullptr;
    wxTextCtrl* m_TitleText = nullptr;
    wxStaticText* m_AzLeftLabel = nullptr;
    wxTextCtrl* m_AzLeftText = nullptr;
    wxStaticText* m_AzRightLabel = nullptr;
    wxTextCtrl* m_AzRightText = nullptr;
    wxStaticText* m_ElLowerLabel = nullptr;
    wxTextCtrl* m_ElLowerText = nullptr;
    wxStaticText* m_ElUpperLabel = nullptr;
    wxTextCtrl* m_ElUpperText = nullptr;

    wxPanel* m_BackgroundPage = nullptr;
    wxRadioButton* m_NoBackgroundRadio = nullptr;
    wxRadioButton* m_DefaultSkyRadio = nullptr;
    wxRadioButton* m_ImageFileRadio = nullptr;
    wxTextCtrl* m_BackFileText = nullptr;
    wxButton* m_BackBrowseButton = nullptr;
    wxRadioButton* m_GradientRadio = nullptr;
    wxButton* m_TopColourButton = nullptr;
    wxTextCtrl* m_TopColourSample = nullptr;
    wxButton* m_BottomColourButton = nullptr;
    wxTextCtrl* m_BottomColourSample = nullptr;
    wxRadioButton* m_FullBackgroundRadio = nullptr;
    wxRadioButton* m_ChartOnlyRadio = nullptr;

    wxPanel* m_FontsPage = nullptr;
    wxButton* m_TitleFontButton = nullptr;
    wxTextCtrl* m_TitleFontSample = nullptr;
    wxButton* m_InfoFontButton = nullptr;
    wxTextCtrl* m_InfoFontSample = nullptr;
    wxButton* m_LabelsFontButton = nullptr;
    wxTextCtrl* m_LabelsFontSample = nullptr;
    wxButton* m_AxesFontButton = nullptr;
    wxTextCtrl* m_AxesFontSample = nullptr;
    wxButton* m_SatsFontButton = nullptr;
    wxTextCtrl* m_SatsFontSample = nullptr;
    wxButton* m_HorFontButton = nullptr;
    wxTextCtrl* m_HorFontSample = nullptr;

    wxPanel* m_ObstructionsPage = nullptr;
    wxCheckBox* m_UseHorizonCheck = nullptr;
    wxTextCtrl* m_HorizonFileText = nullptr;
    wxButton* m_HorizonBrowseButton = nullptr;
    wxCheckBox* m_ShowHorizonLabelsCheck = nullptr;
    wxCheckBox* m_ShowAzElLimitsCheck = nullptr;
    wxStaticText* m_LimAzLeftLabel = nullptr;
    wxTextCtrl* m_LimAzLeftText = nullptr;
    wxStaticText* m_LimElUpperLabel = nullptr;
    wxTextCtrl* m_LimElUpperText = nullptr;
    wxStaticText* m_LimAzRightLabel = nullptr;
    wxTextCtrl* m_LimAzRightText = nullptr;
    wxStaticText* m_LimElLowerLabel = nullptr;
    wxTextCtrl* m_LimElLowerText = nullptr;
    wxStaticLine* m_LimitsLine = nullptr;
    wxCheckBox* m_ShowXYLimitsCheck = nullptr;
    wxStaticText* m_LimXLowerLabel = nullptr;
    wxTextCtrl* m_LimXLowerText = nullptr;
    wxStaticText* m_LimXUpperLabel = nullptr;
    wxTextCtrl* m_LimXUpperText = nullptr;
    wxStaticText* m_LimYLowerLabel = nullptr;
    wxTextCtrl* m_LimYLowerText = nullptr;
    wxStaticText* m_LimYUpperLabel = nullptr;
    wxTextCtrl* m_LimYUpperText = nullptr;

    wxPanel* m_ColoursPage = nullptr;
    wxButton* m_BackColourButton = nullptr;
    wxTextCtrl* m_BackColourSample = nullptr;
    wxButton* m_ForeColourButton = nullptr;
    wxTextCtrl* m_ForeColourSample = nullptr;
    wxButton* m_HorColourButton = nullptr;
    wxTextCtrl* m_HorColourSample = nullptr;
    wxButton* m_TrackColourButton = nullptr;
    wxTextCtrl* m_TrackColourSample = nullptr;
    wxButton* m_SatColourButton = nullptr;
    wxTextCtrl* m_SatColourSample = nullptr;
    wxButton* m_HorLabColourButton = nullptr;
    wxTextCtrl* m_HorLabColourSample = nullptr;

    wxStdDialogButtonSizer* m_ButtonSizer = nullptr;
    wxButton* m_OKButton = nullptr;
    wxButton* m_CancelButton = nullptr;
    wxButton* m_HelpButton = nullptr;
    // Between Help and Cancel: what a number field refused, until the next
    // key that changes a field's text.
    wxStaticText* m_NoteText = nullptr;

    // ---- Working state, left alone by callers
    bool m_Initialised = false; // set when the dialog opened; page changes transfer only then
    double m_InitAzLeft = 0.0;  // the axis values as the dialog opened
    double m_InitAzRight = 0.0;
    double m_InitElUpper = 0.0;
    double m_InitElLower = 0.0;

    // ---- Page builders (OptionsDlgPages.cpp), each run once by the constructor
    wxPanel* CreateTitleScalePage(wxWindow* parent);
    wxPanel* CreateBackgroundPage(wxWindow* parent);
    wxPanel* CreateFontsPage(wxWindow* parent);
    wxPanel* CreateObstructionsPage(wxWindow* parent);
    wxPanel* CreateColoursPage(wxWindow* parent);

    // ---- Handlers
    void OnCharHook(wxKeyEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnColourButton(wxCommandEvent& event);
    void OnFontButton(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnBackgroundRadio(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnBrowseBackground(wxCommandEvent& event);
    void OnBrowseHorizon(wxCommandEvent& event);
    void OnLimitsCheck(wxCommandEvent& event);

    // The note line: a key a number field refused, or the field that stops
    // OK, named with what it takes; cleared by the next edit of a field.
    void ShowNote(const wxString& text);
    void ClearNote();

    // Each swatch to its colour, each font sample to its font.
    void UpdateColourSamples();
    void UpdateFontSamples();

    // The colour member and swatch of a colour button id (an unknown id is
    // "Bottom Colour"); the font member and sample of a font button id (an
    // unknown id is "Horizon Labels").
    wxColour& ColourOf(int id, wxTextCtrl** swatch = nullptr);
    wxFont& FontOf(int id, wxTextCtrl** sample = nullptr);

private:
    // The help-context command with the current page index, to the parent.
    void QueueHelp();
    // Grows the dialog to what its pages need now, within the display.
    void FitToPages();
    // The first number field, in page order, whose text cannot be taken.
    wxTextCtrl* FieldWithoutValue() const;

    wxDECLARE_EVENT_TABLE();
};
