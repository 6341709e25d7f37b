// Enter in a dialog's field and a file dialog confirming itself click the
// dialog's button within the key's own handling, not when GTK's quarter-second
// press of the button runs out; a button that has the focus still clicks on
// its key's release. No main-loop turn runs between the key and the checks, so
// a click left to GTK's timer has not happened yet when they look. The keys
// go through the key guard as real ones do, so each waits until its window
// takes answering keys; one that comes sooner does nothing, also after a Yield.
#include "Common/KeyGuard.h"
#include "Common/PromptButtons.h"
#include "Common/TLETrackSetDlg.h"
#include "tests/gui/DialogDriver.h"
#include "tests/support/KeyReady.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"
#include "tests/support/UtcTime.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/filedlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <chrono>
#include <functional>
#include <optional>

using namespace DialogDriver;
using TestSupport::UtcDateTime;

namespace
{

// A key as the X server would send it to the window: GTK hands it to the
// window's focused widget.
void SendKey(GtkWidget* window, GdkEventType type, guint keyval)
{
    GdkWindow* const target = gtk_widget_get_window(window);
    ASSERT_NE(target, nullptr);
    GdkDisplay* const display = gdk_window_get_display(target);
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval,
                                                  &keys, &count));
    GdkEvent* const event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(target));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
    g_free(keys);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

void Press(GtkWidget* window, guint keyval)
{
    SendKey(window, GDK_KEY_PRESS, keyval);
    SendKey(window, GDK_KEY_RELEASE, keyval);
}

// The dialog on the ISS element set printed as the example of the two-line
// format, from its epoch.
void SetIss(TLETrackSetDlg& dialog)
{
    dialog.m_TLE = TLEData{"ISS (ZARYA)",
                           "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                           "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"};
    dialog.m_Start = UtcDateTime(2008, 9, 20, 12, 25, 40);
}

void CountClick(GtkButton*, gpointer clicks)
{
    ++*static_cast<int*>(clicks);
}

} // namespace

TEST(PromptButtons, EnterInATrackSettingsFieldAnswersTheDialogAtOnce)
{
    PromptButtons::Install();
    struct Case
    {
        const char* field;
        std::function<wxWindow*(TLETrackSetDlg&)> pick;
    };
    const Case cases[] = {
        {"track hours", [](TLETrackSetDlg& d) -> wxWindow* { return d.m_TrackHoursField; }},
        {"line width", [](TLETrackSetDlg& d) -> wxWindow* { return d.m_LineWidthSpin; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        TLETrackSetDlg dialog(nullptr, -1, "TLE Orbit Track Settings");
        SetIss(dialog);
        bool answeredWithinTheKey = false;
        const int result = ShowWith(dialog,
                                    [&]
                                    {
                                        ASSERT_TRUE(TestSupport::WaitUntilKeyReady(dialog));
                                        c.pick(dialog)->SetFocus();
                                        SendKey(dialog.GetHandle(), GDK_KEY_PRESS, GDK_KEY_Return);
                                        answeredWithinTheKey = !dialog.IsModal();
                                    });
        EXPECT_TRUE(answeredWithinTheKey);
        EXPECT_EQ(result, wxID_OK);
    }
}

TEST(PromptButtons, FileDialogsOpenButtonClicksAtOnceUnlessItHasTheFocus)
{
    PromptButtons::Install();
    for (const bool buttonFocused : {false, true})
    {
        SCOPED_TRACE(buttonFocused ? "Open focused" : "another widget focused");
        wxFileDialog dialog(nullptr, "Select TLE Input File...", wxGetCwd(), "",
                            "Two Line Elements (*.tle;*.txt)|*.tle;*.txt", wxFD_OPEN);
        int clicks = -1;
        int clicksAfterRelease = -1;
        ShowWith(dialog,
                 [&]
                 {
                     GtkWidget* const native = dialog.GetHandle();
                     ASSERT_TRUE(TestSupport::WaitUntilKeyReady(native));
                     GtkWidget* const open = gtk_dialog_get_widget_for_response(
                         GTK_DIALOG(native), GTK_RESPONSE_ACCEPT);
                     ASSERT_NE(open, nullptr);
                     int counted = 0;
                     const gulong handler =
                         g_signal_connect(open, "clicked", G_CALLBACK(CountClick), &counted);
                     // The chooser keeps Open insensitive while nothing is chosen, and an
                     // insensitive button takes no focus.
                     gtk_widget_set_sensitive(open, TRUE);
                     if (buttonFocused)
                         gtk_widget_grab_focus(open);
                     EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(native)) == open, buttonFocused);
                     // What the chooser does when it has checked the typed name.
                     gtk_widget_activate(open);
                     clicks = counted;
                     SendKey(native, GDK_KEY_RELEASE, GDK_KEY_Return);
                     clicksAfterRelease = counted;
                     g_signal_handler_disconnect(open, handler);
                     if (dialog.IsModal())
                         dialog.EndModal(wxID_CANCEL);
                 });
        EXPECT_EQ(clicks, buttonFocused ? 0 : 1);
        EXPECT_EQ(clicksAfterRelease, 1);
    }
}

// An Enter the dialog cannot have been read for does nothing, also after a
// Yield: wxWidgets replaces GDK's event handler while it yields and puts
// plain gtk_main_do_event back afterwards, so a guard set there would be
// gone. Once the dialog takes answering keys, Enter answers it at once.
TEST(PromptButtons, AnEnterBeforeTheDialogCanBeReadDoesNothingAlsoAfterAYield)
{
    using Clock = std::chrono::steady_clock;
    PromptButtons::Install();
    bool conclusive = false;
    for (int run = 0; run < 3 && !conclusive; ++run)
    {
        TLETrackSetDlg dialog(nullptr, -1, "TLE Orbit Track Settings");
        SetIss(dialog);
        std::optional<Clock::time_point> mapped;
        g_signal_connect(dialog.GetHandle(), "map-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer at) -> gboolean
                                    {
                                        *static_cast<std::optional<Clock::time_point>*>(at) =
                                            Clock::now();
                                        return FALSE;
                                    }),
                         &mapped);
        bool answeredEarly = true;
        bool answeredLater = false;
        const int result = ShowWith(dialog,
                                    [&]
                                    {
                                        ASSERT_TRUE(Waits::Until(
                                            [&] { return mapped.has_value(); },
                                            "the dialog's map to reach the program", 5));
                                        wxTheApp->Yield(true);
                                        dialog.m_TrackHoursField->SetFocus();
                                        GtkWidget* const native = dialog.GetHandle();
                                        conclusive =
                                            Clock::now() - *mapped < KeyGuard::HoldTime / 2;
                                        Press(native, GDK_KEY_Return);
                                        answeredEarly = !dialog.IsModal();
                                        ASSERT_TRUE(TestSupport::WaitUntilKeyReady(native));
                                        Press(native, GDK_KEY_Return);
                                        answeredLater = !dialog.IsModal();
                                    });
        if (!conclusive)
            continue;
        EXPECT_FALSE(answeredEarly);
        EXPECT_TRUE(answeredLater);
        EXPECT_EQ(result, wxID_OK);
    }
    EXPECT_TRUE(conclusive) << "the machine never let the test press Enter in time";
}
