#include "Pelorin/MainApp.h"

#include "Common/Platform.h"

#include <wx/frame.h>

MainApp::MainApp()
    : m_Frame(nullptr),
      m_AppName("Pelorin")
{
}

MainApp::~MainApp()
{
    Platform::SetBusyCursor(nullptr);
}

bool MainApp::OnInit()
{
    SetAppName(m_AppName);
    SetAppDisplayName(m_AppName);

    // No animated cursor file exists here: the stock wait cursor stands in.
    m_BusyCursor = wxCursor(wxCURSOR_WAIT);
    Platform::SetBusyCursor(&m_BusyCursor);

    m_Frame = new wxFrame(nullptr, wxID_ANY, m_AppName);
    m_Frame->SetIcon(Platform::LoadIconByName("programicon"));
    m_Frame->Show();
    return true;
}

int MainApp::OnExit()
{
    Platform::SetBusyCursor(nullptr);
    return wxApp::OnExit();
}
