// Entry point of the tests that need a display (run under xvfb-run -a).
// Modal dialogs opened by the code under test are answered with
// wxTEST_DIALOG (wx/testing.h).
#include "Common/PromptButtons.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

bool GuiTestApp::OnInit()
{
    wxInitAllImageHandlers();
    PromptButtons::Install(); // as the program does
    SetAppName("Pelorin");
    SetAppDisplayName("Pelorin");
    return true;
}

int GuiTestApp::OnExit()
{
    return wxApp::OnExit();
}

bool GuiTestApp::OnExceptionInMainLoop()
{
    ADD_FAILURE() << "exception escaped an event handler";
    return true;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // No accessibility bus: GTK would wait for it at every window.
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("GTK_A11Y", "none", 0);
    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "cannot initialise the toolkit (no display?)\n");
        return 2;
    }
    if (!wxTheApp->CallOnInit())
    {
        wxEntryCleanup();
        return 2;
    }
    TestSupport::InstallAssertHandler();
    // Messages go to stderr rather than to boxes nobody can close.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int result = TestSupport::CheckSkips(RUN_ALL_TESTS());
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
