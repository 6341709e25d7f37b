// The Help menu and the help-context command: the help book at its sections
// or at the topic of the open dialog, the About box, and the check for a
// newer version with the offer to open the product page.
#include "Pelorin/MainFrame.h"

#include "Common/AppIdentity.h"
#include "Common/AboutDialog.h"
#include "Common/CheckUpdatesCurl.h"
#include "Common/Log.h"
#include "Common/MessageText.h"
#include "Common/Platform.h"
#include "Pelorin/HelpController.h"
#include "Pelorin/MainApp.h"

#include <wx/msgdlg.h>

namespace
{
const char* const Source = "Pelorin/MainFrame";

// The highest help topic; 0 is the contents.
const int LastHelpTopic = 16;
// Pages of the display options send their page index; topic 7 is page 0.
const int OptionsFirstTopic = 7;
} // namespace

HelpController* MainFrame::Help()
{
    if (MainApp* app = MainApp::Get())
        if (app->m_Help)
            return app->m_Help;
    if (!m_OwnHelp)
    {
        m_OwnHelp = std::make_unique<HelpController>();
        m_OwnHelp->Initialize(Platform::ProgramFolder() + "/" + AppName());
    }
    return m_OwnHelp.get();
}

void MainFrame::ShowHelpSection(int section)
{
    HelpController* help = Help();
    if (!help->DisplaySection(section))
        help->DisplaySection(-1);
}

void MainFrame::OnHelpMain(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnHelpMain");
    ShowHelpSection(1);
}

void MainFrame::OnLicence(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnLicence");
    ShowHelpSection(2);
}

void MainFrame::OnHelpContext(wxCommandEvent& event)
{
    ClearStatus("MainFrame::OnHelpContext");
    long long topic = m_HelpContextId;
    if (topic == -1)
        topic = static_cast<long long>(event.GetExtraLong()) + OptionsFirstTopic;
    if (!(topic >= 0 && topic <= LastHelpTopic))
    {
        PZ_LOG_ERROR(Source, "MainFrame::OnHelpContext")
        (_("Unknown Help Topic %i."), static_cast<int>(topic));
        return;
    }
    if (topic == 0)
        Help()->DisplayContents();
    else
        ShowHelpSection(static_cast<int>(topic));
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnAbout");
    AboutDialog about(this, AppName(), AppVersionText(), AppNoticeText());
    about.ShowModal();
}

void MainFrame::OnCheckUpdate(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnCheckUpdate");
    const wxString name = AppName(), version = AppVersion();
    wxString latest;
    switch (CheckUpdates::GetVersion(name, latest, m_UpdateOptions))
    {
    case CheckUpdates::Result::TransferFailed:
        return; // the check has logged why; it knows nothing about versions
    case CheckUpdates::Result::NotListed:
        PZ_LOG_MESSAGE(Source, "MainFrame::OnCheckUpdate")(_("No updates found."));
        return;
    case CheckUpdates::Result::Found:
        break;
    }
    if (latest == version)
    {
        PZ_LOG_MESSAGE(Source, "MainFrame::OnCheckUpdate")(_("%s is up to date."), name);
        return;
    }
    // Version texts are written with '.', whatever the user's locale.
    double mine = 0, theirs = 0;
    if (!Platform::ParseDouble(version, mine) || !Platform::ParseDouble(latest, theirs))
    {
        PZ_LOG_MESSAGE(Source, "MainFrame::OnCheckUpdate")(_("No updates found."));
        return;
    }
    if (!(theirs > mine))
    {
        PZ_LOG_MESSAGE(Source, "MainFrame::OnCheckUpdate")(_("%s is up to date."), name);
        return;
    }
    // The version is the server's text: broken for the screen if long.
    wxMessageDialog ask(
        this,
        MessageText::ForBox(wxString::Format(_("A newer version of %s (%s) is available.\n\nDo "
                                               "you want to go online to download it?\n"),
                                             name, latest),
                            this),
        _("Update Available"), wxYES_NO);
    if (ask.ShowModal() != wxID_YES)
        return;
    const wxString productPage = AppProductPage();
    Platform::OpenInBrowser(productPage,
                            [productPage]
                            {
                                PZ_LOG_ERROR(Source, "MainFrame::OnCheckUpdate")
                                (_("Failed to open link in browser:\n%s\n"), productPage);
                            });
}
