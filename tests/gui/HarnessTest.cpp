/*
 * Exercises what GUI tests rely on: captured log records, scripted answers to modal dialogs, quit
 * requests and notifications. The tests that create a frame wait until it is gone, so no window is
 * left for the next test.
 */
#include "Common/Log.h"
#include "Common/Platform.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

using namespace TestSupport;

TEST(Harness, LogRecordsCarryTheNamedSourceAndQualifiedFunction)
{
    LogCapture log;
    PZ_LOG_ERROR("Common/NoradSat", "NoradSat::CalcOrbit")("code %i", 7);
    ASSERT_EQ(log.Count(wxLOG_Error), 1);
    const LogEntry& e = log.Entries().front();
    EXPECT_EQ(e.text, "code 7");
    EXPECT_EQ(e.file, "Common/NoradSat");
    EXPECT_EQ(e.function, "NoradSat::CalcOrbit");
}

TEST(Harness, ModalDialogsAreAnsweredByTheTest)
{
    int answer = 0;
    wxTEST_DIALOG(answer = wxMessageBox("Replace?", "Please confirm", wxYES_NO),
                  wxExpectModal<wxMessageDialog>(wxNO));
    EXPECT_EQ(answer, wxNO);
}

TEST(Harness, QuitRequestClosesTheTopWindowThroughItsCloseHandler)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "quit");
    bool closed = false;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
        closed = true;
        // Skipping passes the event on to the default handler, which destroys the frame; without
        // it the frame would stay open.
        e.Skip();
    });
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    // Compared as a difference, since earlier requests may already have been counted.
    int before = Platform::QuitRequestCount();
    Platform::RequestQuit();
    Waits::Queued();
    EXPECT_EQ(Platform::QuitRequestCount(), before + 1);
    EXPECT_TRUE(closed);
    wxTheApp->SetTopWindow(nullptr);
    // Once the close handler has run, the frame is already being destroyed and must not be touched
    // here.
    if (!closed)
        frame->Destroy();
    Waits::Gone(frame);
}

TEST(Harness, NotificationFallsBackAndCloses)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "notify");
    frame->Show();
    {
        // The inner scope ends the notification before its parent frame is destroyed.
        Platform::Notification n;
        EXPECT_TRUE(n.Show("Pelorin", "Preferences saved.", 5, frame));
        EXPECT_TRUE(n.IsShown());
        n.Close();
        EXPECT_FALSE(n.IsShown());
    }
    frame->Destroy();
    Waits::Gone(frame);
}
