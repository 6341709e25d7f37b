#include "Common/PromptButtons.h"

#include "Common/KeyGuard.h"

#include <gtk/gtk.h>

namespace
{

// Runs after the button's own "activate" handler has started the press.
gboolean EndPressStartedElsewhere(GSignalInvocationHint*, guint, const GValue* params, gpointer)
{
    GtkWidget* const button = GTK_WIDGET(g_value_get_object(&params[0]));
    GtkWidget* const top = gtk_widget_get_toplevel(button);
    const bool focused = GTK_IS_WINDOW(top) && gtk_window_get_focus(GTK_WINDOW(top)) == button;
    // An unrealised button starts no press.
    if (!focused && gtk_widget_get_realized(button))
    {
        // The button's own key-release handler ends the press and clicks; it
        // reads nothing of the event. Called directly, so that no handler of
        // the window sees a key go up that never went down there.
        GdkEventKey release = {};
        release.type = GDK_KEY_RELEASE;
        release.window = gtk_widget_get_window(button);
        release.send_event = TRUE;
        release.time = gtk_get_current_event_time();
        GTK_WIDGET_GET_CLASS(button)->key_release_event(button, &release);
    }
    return TRUE; // stays installed
}

} // namespace

void PromptButtons::Install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The class must exist before its signal can be looked up.
    gpointer buttonClass = g_type_class_ref(GTK_TYPE_BUTTON);
    const guint activate = g_signal_lookup("activate", GTK_TYPE_BUTTON);
    g_signal_add_emission_hook(activate, 0, EndPressStartedElsewhere, nullptr, nullptr);
    g_type_class_unref(buttonClass);
    KeyGuard::Install();
}
