// The application object: the program's identity texts and the busy cursor.
#pragma once

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/string.h>

class wxFrame;

class MainApp : public wxApp
{
public:
    MainApp();
    ~MainApp() override;

    bool OnInit() override;
    int OnExit() override;

    wxFrame* m_Frame;
    wxString m_AppName;
    wxCursor m_BusyCursor;
};
