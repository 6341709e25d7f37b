/*
 * Shows the program's texts over a background picture, either as a box closed by its button or as
 * a splash closed by a timer. The constructor builds the controls and an idle timer; the caller
 * may then set splash, which OnInitDialog reads when the dialog is shown. In that case it hides
 * the button and starts the timer, and OnTimer ends the modal loop. The timer is shared between
 * OnTimer and the destructor, and whichever comes first frees it.
 */
#include "Common/AboutDialog.h"

#include "Common/ImagePanel.h"
#include "Common/Platform.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace
{

// Defined ahead of the event table, which reads it: statics in one source file are initialised in
// order.
const int ID_ABOUT_TIMER = wxNewId();

// What this program was built for, in place of a fixed platform name.
wxString BuildLine()
{
#if defined(_WIN32)
    const char* platform = "Windows";
#elif defined(__APPLE__)
    const char* platform = "macOS";
#elif defined(__linux__)
    const char* platform = "Linux";
#else
    const char* platform = "Unix";
#endif
#if defined(__x86_64__) || defined(_M_X64)
    const char* architecture = "-x64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    const char* architecture = "-arm64";
#elif defined(__i386__) || defined(_M_IX86)
    const char* architecture = "-x86";
#else
    // An architecture not listed adds nothing, so the line ends at "-unicode".
    const char* architecture = "";
#endif
    // Starting from a wxString makes each + a concatenation, as two plain literals can't be added.
    // On 64-bit x86 Linux this gives "  Build: Linux-unicode-x64".
    return wxString("  Build: ") + platform + "-unicode" + architecture;
}

// Makes a label with a transparent background, so the picture behind it stays visible round the
// letters.
TransparentStaticText* Label(wxWindow* parent, const wxString& text, const wxColour& colour,
                             int points, wxFontWeight weight)
{
    auto* label = new TransparentStaticText(parent, wxID_ANY, text, wxDefaultPosition,
                                            wxDefaultSize, wxTRANSPARENT_WINDOW, "staticText");
    label->SetForegroundColour(colour);
    label->SetFont(wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false,
                          "MS Sans Serif"));
    return label;
}

} // namespace

wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
    EVT_INIT_DIALOG(AboutDialog::OnInitDialog)
    EVT_TIMER(ID_ABOUT_TIMER, AboutDialog::OnTimer)
wxEND_EVENT_TABLE()

AboutDialog::AboutDialog(wxWindow* parent, const wxString& programName_,
                         const wxString& versionText_, const wxString& noticeText_)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      programName(programName_), versionText(versionText_), noticeText(noticeText_),
      buildText(BuildLine())
{
    // The labels take their text from the members set in the initialiser list, so those must be
    // filled before this call.
    CreateControls();
    SetIcon(Platform::LoadIconByName("programicon"));
    SetTitle("About " + programName + "...");
    // Created but not started; an ordinary About box never starts it.
    timer = new wxTimer(this, ID_ABOUT_TIMER);
}

AboutDialog::~AboutDialog()
{
    // Null here if the splash timer has fired, and deleting null does nothing.
    delete timer;
}

void AboutDialog::CreateControls()
{
    // The labels, bitmaps and button below are children of this panel, not of the dialog, so that
    // they lie over its picture.
    imagePanel = new wxImagePanel(this, wxID_ANY);
    auto* dialogSizer = new wxBoxSizer(wxHORIZONTAL);
    dialogSizer->Add(imagePanel, 1, wxEXPAND | wxALL, 0);

    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    // Two columns filled row by row: icon and version texts first, then logo and notice.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    panelSizer->Add(grid, 0, wxALIGN_CENTRE | wxTOP | wxRIGHT, 10);

    auto* icon = new wxStaticBitmap(imagePanel, wxID_ANY,
                                    Platform::LoadBitmapByName("programiconbmp"),
                                    wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    icon->SetMinSize(wxSize(32, 32));
    grid->Add(icon, 0, wxALIGN_CENTRE | wxALL, 15);

    auto* versionColumn = new wxBoxSizer(wxVERTICAL);
    versionLabel = Label(imagePanel, versionText, wxColour(255, 255, 0), 10, wxFONTWEIGHT_BOLD);
    versionColumn->Add(versionLabel, 0, wxTOP, 5);
    buildLabel = Label(imagePanel, buildText, wxColour(200, 200, 0), 6, wxFONTWEIGHT_NORMAL);
    versionColumn->Add(buildLabel, 0, wxTOP, 4);
    grid->Add(versionColumn, 0, wxALL, 10);

    auto* logo = new wxStaticBitmap(imagePanel, wxID_ANY, Platform::LoadBitmapByName("skerrow"),
                                    wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    logo->SetMinSize(wxSize(60, 62));
    grid->Add(logo, 0, wxALIGN_CENTRE_HORIZONTAL | wxLEFT | wxRIGHT, 20);

    auto* noticeColumn = new wxBoxSizer(wxVERTICAL);
    noticeLabel = Label(imagePanel, noticeText, wxColour(0, 128, 255), 8, wxFONTWEIGHT_NORMAL);
    noticeColumn->Add(noticeLabel, 0, wxBOTTOM, 0);
    grid->Add(noticeColumn, 1, wxALIGN_CENTRE_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 15);

    auto* buttons = new wxStdDialogButtonSizer();
    okButton = new wxButton(imagePanel, wxID_OK, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            0, wxDefaultValidator, "button");
    buttons->AddButton(okButton);
    buttons->Realize();
    panelSizer->Add(buttons, 1, wxALIGN_CENTRE | wxALL, 10);

    imagePanel->bitmap = Platform::LoadBitmapByName("aboutback");
    imagePanel->scaleToFit = true;
    // The panel is both the source of the paint event and the object whose OnPaint handles it.
    imagePanel->Bind(wxEVT_PAINT, &wxImagePanel::OnPaint, imagePanel);
    imagePanel->SetSizer(panelSizer);
    // Sizes are settled from the inside out: the panel fits its contents before the dialog fits
    // the panel.
    panelSizer->Fit(imagePanel);

    SetSizer(dialogSizer);
    dialogSizer->Fit(this);
    dialogSizer->SetSizeHints(this);
    Layout();
}

void AboutDialog::OnInitDialog(wxInitDialogEvent& event)
{
    if (splash)
    {
        okButton->Hide();
        CentreOnScreen();
        // One shot of 1000 milliseconds, so OnTimer runs once.
        timer->StartOnce(1000);
    }
    // Lets wxDialog's own initialisation run as well.
    event.Skip();
}

void AboutDialog::OnTimer(wxTimerEvent& /*event*/)
{
    if (timer)
    {
        timer->Stop();
        delete timer;
        // Cleared so that the destructor doesn't delete the timer a second time.
        timer = nullptr;
    }
    // Valid only for a dialog shown with ShowModal, which returns this code.
    EndModal(wxID_OK);
}
