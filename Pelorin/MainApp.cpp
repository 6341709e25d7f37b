#include "Pelorin/MainApp.h"

#include "Common/AboutDialog.h"
#include "Common/Platform.h"
#include "Common/PromptButtons.h"
#include "Pelorin/HelpController.h"
#include "Pelorin/MainFrame.h"
#include "Pelorin/MyLogGui.h"

#include <wx/convauto.h>
#include <wx/fs_arc.h>
#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/log.h>

const char* const MainApp::DefaultVersionText = AppDefaults::VersionText;
const char* const MainApp::DefaultVersion = AppDefaults::Version;
const char* const MainApp::DefaultProductPage = AppDefaults::ProductPage;

wxString MainApp::DefaultNoticeText()
{
    return AppDefaults::NoticeText();
}

MainApp::MainApp()
    : m_Frame(nullptr),
      m_AppName(AppDefaults::Name),
      m_VendorName("Tellwater Software"),
      m_VersionText(DefaultVersionText),
      m_Version(DefaultVersion),
      m_ProductPage(DefaultProductPage),
      m_NoticeText(DefaultNoticeText()),
      m_Help(nullptr)
{
}

MainApp::~MainApp()
{
    Platform::SetBusyCursor(nullptr);
    delete m_Help;
}

AppIdentityTexts MainApp::Identity() const
{
    return {m_AppName, m_VendorName, m_VersionText, m_Version, m_ProductPage, m_NoticeText};
}

MainApp* MainApp::Get()
{
    return dynamic_cast<MainApp*>(wxApp::GetInstance());
}

wxAppTraits* MainApp::CreateTraits()
{
    return new MyAppTraits;
}

wxLog* MyAppTraits::CreateLogTarget()
{
    return new MyLogGui;
}

// The toolkit's base start-up is not called: the program reads no
// command-line arguments.
bool MainApp::OnInit()
{
    // Text without a byte-order mark that is not UTF-8 is Windows-1252.
    wxConvAuto::SetFallbackEncoding(wxFONTENCODING_CP1252);
    wxInitAllImageHandlers();
    // Enter in a dialog's field answers the dialog at once.
    PromptButtons::Install();

    SetVendorName(m_VendorName);
    SetVendorDisplayName(m_VendorName);
    SetAppName(m_AppName);
    SetAppDisplayName(m_AppName);

    m_ProgramFolder = Platform::ProgramFolder();
    wxFileSystem::AddHandler(new wxArchiveFSHandler);

    m_Help = new HelpController;
    m_Help->Initialize(m_ProgramFolder + "/" + m_AppName);

    m_Frame = new MainFrame();
    if (!m_Frame->GetHandle())
    {
        // The frame window could not be made: nothing to show.
        delete m_Frame;
        m_Frame = nullptr;
        return false;
    }
    SetTopWindow(m_Frame);

    // No animated cursor file exists here: the stock wait cursor stands in.
    m_BusyCursor = wxCursor(wxCURSOR_WAIT);
    Platform::SetBusyCursor(&m_BusyCursor);

    // What the window's construction logged is shown before the splash.
    wxLog::FlushActive();

    {
        // The About box as splash: no OK button, it closes itself after 1000 ms.
        AboutDialog splash(m_Frame, m_AppName, m_VersionText, m_NoticeText);
        splash.splash = true;
        splash.ShowModal();
    }

    m_Frame->Show();
    return true;
}

int MainApp::OnExit()
{
    if (m_Help)
    {
        m_Help->Quit();
        delete m_Help;
        m_Help = nullptr;
    }
    Platform::SetBusyCursor(nullptr);
    return wxApp::OnExit();
}
