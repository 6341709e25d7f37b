// The application object: the program's identity texts, program folder,
// busy cursor and help controller, read by the rest of the program through
// MainApp::Get(). Start-up builds the main window, shows the splash and then
// the window; exit closes the help viewer.
#pragma once

#include "Common/AppIdentity.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/cursor.h>
#include <wx/string.h>

class MainFrame;
class HelpController;

class MainApp : public wxApp, public AppIdentitySource
{
public:
    MainApp();
    ~MainApp() override;

    bool OnInit() override;
    int OnExit() override;
    wxAppTraits* CreateTraits() override;

    // The running application object, or null when the running one is not
    // ours (tests run the windows under their own).
    static MainApp* Get();

    // The program's own identity texts, which tests' windows fall back on.
    static const char* const DefaultVersionText;
    static const char* const DefaultVersion;
    static const char* const DefaultProductPage;
    static wxString DefaultNoticeText();
    // The texts below, as the program's identity (AppName() and the others).
    AppIdentityTexts Identity() const override;

    MainFrame* m_Frame;        // owned by the window tree
    wxString m_AppName;        // application and display name, titles, file names
    wxString m_VendorName;     // vendor name for every preferences object
    wxString m_VersionText;    // About box and pointing-list version line
    wxString m_Version;        // compared by the update check
    wxString m_ProductPage;    // opened when a newer version is accepted
    wxString m_NoticeText;     // rights notice of the About box and splash
    wxString m_ProgramFolder;  // data files and the help book lie there
    wxCursor m_BusyCursor;     // shown by long operations
    HelpController* m_Help;    // created by OnInit, deleted by OnExit
};

// Installs the program's log target.
class MyAppTraits : public wxGUIAppTraits
{
public:
    wxLog* CreateLogTarget() override;
};
