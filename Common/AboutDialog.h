// The program's About box, which is also its start-up splash: a picture with
// the program icon, the logo, the version, a build line and the legal notice
// drawn over it. As a splash it has no OK button and closes itself after one
// second with wxID_OK.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/timer.h>

class wxImagePanel;
class TransparentStaticText;

class AboutDialog : public wxDialog
{
public:
    AboutDialog(wxWindow* parent, const wxString& programName, const wxString& versionText,
                const wxString& noticeText);
    ~AboutDialog() override;
    AboutDialog(const AboutDialog&) = delete;
    AboutDialog& operator=(const AboutDialog&) = delete;

    void CreateControls();
    void OnInitDialog(wxInitDialogEvent& event);
    void OnTimer(wxTimerEvent& event);

    bool splash = false;     // set before ShowModal for the start-up splash
    wxTimer* timer = nullptr; // owned; the splash timer, null once it has fired

    wxString programName;
    wxString versionText;
    wxString noticeText;
    wxString buildText; // "  Build: " + platform + "-unicode" + architecture

    wxImagePanel* imagePanel = nullptr;
    TransparentStaticText* versionLabel = nullptr;
    TransparentStaticText* buildLabel = nullptr;
    TransparentStaticText* noticeLabel = nullptr;
    wxButton* okButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
