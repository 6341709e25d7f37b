// The application object of the GUI tests. It stands in for the program's
// own during tests that create windows, so tests see a live event loop, a
// display (under xvfb-run) and every image handler.
#pragma once

#include <wx/app.h>

class GuiTestApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
    // A test failing inside a handler must not end the runner.
    bool OnExceptionInMainLoop() override;
};
