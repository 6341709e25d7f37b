#include "Pelorin/HelpController.h"

#include "Common/Log.h"

#include <wx/html/helpctrl.h>
#include <wx/log.h>
#include <wx/sysopt.h>

HelpController::HelpController() = default;

HelpController::~HelpController() = default;

void HelpController::Initialize(const wxString& bookPath)
{
    m_bookPath = bookPath;
    m_loaded = false;
    m_controller.reset();
}

bool HelpController::LoadBook()
{
    if (m_loaded)
        return true;
    // The book's pages are typed by their ending alone: the system's MIME
    // database may call ".htm" application/xhtml+xml (shared-mime-info
    // lists both), and the viewer shows every type but text/html as plain
    // text, tags and all.
    wxSystemOptions::SetOption("filesys.no-mimetypesmanager", 1);
    m_controller = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
    // The toolkit's own "cannot open" box would double our message.
    wxLogNull quiet;
    m_loaded = m_controller->Initialize(m_bookPath);
    if (!m_loaded)
        m_controller.reset();
    return m_loaded;
}

bool HelpController::IsInstalled()
{
    return LoadBook();
}

void HelpController::ReportMissing(const char* function)
{
    PZ_LOG_MESSAGE("Pelorin/HelpController", function)(_("No help book is installed."));
}

bool HelpController::DisplaySection(int section)
{
    if (!LoadBook())
    {
        ReportMissing("HelpController::DisplaySection");
        return true;
    }
    if (section == -1)
        return m_controller->DisplayContents();
    return m_controller->DisplaySection(section);
}

bool HelpController::DisplayContents()
{
    if (!LoadBook())
    {
        ReportMissing("HelpController::DisplayContents");
        return true;
    }
    return m_controller->DisplayContents();
}

wxHtmlHelpWindow* HelpController::Window() const
{
    return m_controller ? m_controller->GetHelpWindow() : nullptr;
}

bool HelpController::Quit()
{
    return m_controller ? m_controller->Quit() : true;
}
