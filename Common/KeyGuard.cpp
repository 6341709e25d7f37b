#include "Common/KeyGuard.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <set>

// The keys are judged in a GTK key snooper. gtk_main_do_event calls it for
// every key press and release, before any widget and with the widget that
// will get the key, for the toolkit's own dialogs too (GtkFileChooserDialog,
// GtkMessageDialog), whose keys wxWidgets never sees. A handler set with
// gdk_event_handler_set would not do: wxWidgets' DoYieldFor replaces it
// during every Yield and then restores plain gtk_main_do_event. The snooper
// lives inside gtk_main_do_event and so survives that; it is deprecated in
// GTK 3 but present throughout it, and a GDK window filter would have to
// decode raw X input events, a handler connected to each window at its map
// would not see the keys that reach a window before it. The windows' maps,
// closes and focus changes, and the menus' closes, come from emission hooks,
// which likewise hold for every widget of the process.

namespace
{

using Clock = std::chrono::steady_clock;

struct WindowState
{
    bool mapped = false;  // its map has reached the program since it was shown
    bool holding = false; // answering keys are held back until `since` + HoldTime
    // The hold's time has not begun: the program has not been idle since.
    bool catchingUp = false;
    Clock::time_point since;
    // It has had the keyboard since it was shown, and has lost it since it
    // last got it.
    bool hadKeyboard = false;
    bool lostKeyboard = false;
};

struct GuardState
{
    // X key codes whose presses and release are held back until the key goes up.
    std::set<guint16> heldBack;
    // A window of ours closed and no window of ours has got the keyboard since.
    bool closing = false;
    // The idle call that starts the holds' time, while one is due.
    guint idleSource = 0;
    // A menu closed and the program has not been idle since.
    bool menuClosed = false;
};

GuardState& Guard()
{
    static GuardState state;
    return state;
}

std::set<guint16>& HeldBack()
{
    return Guard().heldBack;
}

GQuark StateKey()
{
    static const GQuark key = g_quark_from_static_string("pelorin-key-guard");
    return key;
}

WindowState* StateOf(GtkWidget* window)
{
    return static_cast<WindowState*>(g_object_get_qdata(G_OBJECT(window), StateKey()));
}

WindowState& MakeState(GtkWidget* window)
{
    if (WindowState* state = StateOf(window))
        return *state;
    auto* state = new WindowState;
    g_object_set_qdata_full(G_OBJECT(window), StateKey(), state,
                            [](gpointer data) { delete static_cast<WindowState*>(data); });
    return *state;
}

// A window the operator is shown, as against a pop-up.
bool Guarded(GtkWidget* widget)
{
    return GTK_IS_WINDOW(widget) &&
           gtk_window_get_window_type(GTK_WINDOW(widget)) == GTK_WINDOW_TOPLEVEL;
}

bool HoldsMenuBar(GtkWidget* widget)
{
    if (GTK_IS_MENU_BAR(widget))
        return true;
    if (!GTK_IS_CONTAINER(widget))
        return false;
    bool found = false;
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data)
        {
            bool& holds = *static_cast<bool*>(data);
            if (!holds)
                holds = HoldsMenuBar(child);
        },
        &found);
    return found;
}

bool AnswersAnywhere(guint keyval)
{
    return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

// GTK's buttons take the keypad's Space as they take Space.
bool IsSpace(guint keyval)
{
    return keyval == GDK_KEY_space || keyval == GDK_KEY_KP_Space;
}

// Check boxes and radio buttons are buttons to GTK.
bool Answers(const GdkEventKey* event, GtkWidget* window)
{
    if (AnswersAnywhere(event->keyval))
        return true;
    if (!IsSpace(event->keyval))
        return false;
    GtkWidget* const focus = gtk_window_get_focus(GTK_WINDOW(window));
    return focus && GTK_IS_BUTTON(focus);
}

// Each call is one round trip to the X server, made only when a window is
// shown or gets the keyboard; elsewhere than on X nothing counts as held.
bool KeysDown(char (&down)[32])
{
    GdkDisplay* const display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return false;
    XQueryKeymap(gdk_x11_display_get_xdisplay(display), down);
    return true;
}

bool IsDown(const char (&down)[32], unsigned code)
{
    return code < 256 && (down[code / 8] >> (code % 8)) & 1;
}

// The answering keys down at this moment are held back until they are
// released; a key goes on being held back as long as it is down.
void HoldKeysDown()
{
    char down[32];
    if (!KeysDown(down))
        return;
    GdkKeymap* const keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    for (unsigned code = 8; code < 256; ++code)
    {
        if (!IsDown(down, code))
            continue;
        guint* keyvals = nullptr;
        gint count = 0;
        if (!gdk_keymap_get_entries_for_keycode(keymap, code, nullptr, &keyvals, &count))
            continue;
        for (gint i = 0; i < count; ++i)
        {
            if (AnswersAnywhere(keyvals[i]) || IsSpace(keyvals[i]))
            {
                HeldBack().insert(static_cast<guint16>(code));
                break;
            }
        }
        g_free(keyvals);
    }
}

// A key that went up while another program had the keyboard sent its
// release there: it is held back no longer.
void ForgetKeysUp()
{
    char down[32];
    if (!KeysDown(down))
        return;
    for (auto code = HeldBack().begin(); code != HeldBack().end();)
        code = IsDown(down, *code) ? std::next(code) : HeldBack().erase(code);
}

// The program is idle: what it had to do for the windows just shown or given
// back (their layout, a chart redrawn, their first paint) is done, and the
// holds' time begins now. Keys that waited in the queue meanwhile were
// judged before this, on a machine too busy to show the window in time.
gboolean CaughtUp(gpointer)
{
    Guard().idleSource = 0;
    Guard().menuClosed = false;
    const Clock::time_point now = Clock::now();
    GList* const windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
    {
        WindowState* const state = StateOf(static_cast<GtkWidget*>(item->data));
        if (state && state->catchingUp)
        {
            state->catchingUp = false;
            state->since = now;
        }
    }
    g_list_free(windows);
    return G_SOURCE_REMOVE;
}

// The idle call runs after the toolkit's own work of higher priority,
// pending events and redraws included.
void CatchUpWhenIdle()
{
    if (!Guard().idleSource)
        Guard().idleSource = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, CaughtUp, nullptr, nullptr);
}

void HoldFromNow(WindowState& state)
{
    state.holding = true;
    state.catchingUp = true;
    state.since = Clock::now();
    CatchUpWhenIdle();
}

bool Takes(GtkWidget* window)
{
    const WindowState* const state = StateOf(window);
    return state && state->mapped &&
           (!state->holding ||
            (!state->catchingUp && Clock::now() - state->since >= KeyGuard::HoldTime));
}

gint JudgeKey(GtkWidget* grabWidget, GdkEventKey* event, gpointer)
{
    if (event->is_modifier)
        return FALSE;
    const guint16 code = event->hardware_keycode;
    if (event->type == GDK_KEY_RELEASE)
        return HeldBack().erase(code) > 0;
    GtkWidget* const window = grabWidget ? gtk_widget_get_toplevel(grabWidget) : nullptr;
    if (!window || !Guarded(window) || !Answers(event, window))
    {
        // The key reaches its widget, so its release must too.
        HeldBack().erase(code);
        return FALSE;
    }
    if (HeldBack().count(code))
        return TRUE;
    if (!Takes(window))
    {
        HeldBack().insert(code);
        return TRUE;
    }
    return FALSE;
}

GtkWidget* HookedWindow(const GValue* params)
{
    auto* const widget = static_cast<GtkWidget*>(g_value_get_object(&params[0]));
    return Guarded(widget) ? widget : nullptr;
}

// "map-event": the window's map has reached the program.
gboolean Mapped(GSignalInvocationHint*, guint, const GValue* params, gpointer)
{
    if (GtkWidget* const window = HookedWindow(params))
    {
        WindowState& state = MakeState(window);
        state.mapped = true;
        if (HoldsMenuBar(window))
        {
            state.holding = false;
        }
        else
        {
            HoldFromNow(state);
            HoldKeysDown();
        }
    }
    return TRUE;
}

// Every window of ours that is shown, but `except`, takes no answering key
// for a moment, and the answering keys down now are held back.
void HoldShownWindows(GtkWidget* except)
{
    GList* const windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
    {
        auto* const window = static_cast<GtkWidget*>(item->data);
        WindowState* const state = window != except ? StateOf(window) : nullptr;
        if (state && state->mapped)
            HoldFromNow(*state);
    }
    g_list_free(windows);
    HoldKeysDown();
}

// "unmap": the window is hidden, closed or destroyed. The keyboard goes back
// to another window of ours, which takes no answering key for a moment: from
// now, and again once it has got the keyboard.
gboolean Unmapped(GSignalInvocationHint*, guint, const GValue* params, gpointer)
{
    GtkWidget* const closed = HookedWindow(params);
    if (!closed)
        return TRUE;
    WindowState& state = MakeState(closed);
    state.mapped = false;
    // Shown again, it starts anew.
    state.hadKeyboard = false;
    state.lostKeyboard = false;
    Guard().closing = true;
    HoldShownWindows(closed);
    return TRUE;
}

// "deactivate" of a menu or a menu bar: a menu has closed, whether by a
// command chosen (by key, mnemonic or click), by Escape or by a click
// elsewhere. Its pop-up window has gone before the command runs, and the
// keyboard is back in the window below, which got no focus change for it:
// every window takes no answering key for a moment, as when a window closes.
// The menu bar's own deactivate follows its menu's in the same moment.
gboolean MenuClosed(GSignalInvocationHint*, guint, const GValue*, gpointer)
{
    if (!Guard().menuClosed)
    {
        Guard().menuClosed = true;
        CatchUpWhenIdle();
        HoldShownWindows(nullptr);
    }
    return TRUE;
}

// "focus-out-event" of a top-level window: the keyboard has gone to another
// window, of ours or another program's, or to another program's grab of it
// (a window manager's own menu). The toolkit's own menus give none.
gboolean FocusedOut(GSignalInvocationHint*, guint, const GValue* params, gpointer)
{
    if (GtkWidget* const window = HookedWindow(params))
    {
        WindowState& state = MakeState(window);
        state.lostKeyboard = state.hadKeyboard;
    }
    return TRUE;
}

// "focus-in-event" of a top-level window: it has got the keyboard. It is
// held when it gets the keyboard back, or when a window closed since any
// window last got the keyboard; the first time a shown window gets the
// keyboard, however late, nothing else holds it.
gboolean FocusedIn(GSignalInvocationHint*, guint, const GValue* params, gpointer)
{
    GtkWidget* const window = HookedWindow(params);
    if (!window)
        return TRUE;
    ForgetKeysUp();
    WindowState& state = MakeState(window);
    const bool back = state.hadKeyboard && state.lostKeyboard;
    state.hadKeyboard = true;
    state.lostKeyboard = false;
    const bool closed = Guard().closing;
    Guard().closing = false;
    if ((back || closed) && state.mapped)
    {
        HoldFromNow(state);
        HoldKeysDown();
    }
    return TRUE;
}

void AddHook(const char* signal, GSignalEmissionHook hook)
{
    g_signal_add_emission_hook(g_signal_lookup(signal, GTK_TYPE_WIDGET), 0, hook, nullptr, nullptr);
}

} // namespace

void KeyGuard::Install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The classes must exist before their signals can be looked up.
    gpointer windowClass = g_type_class_ref(GTK_TYPE_WINDOW);
    AddHook("map-event", Mapped);
    AddHook("unmap", Unmapped);
    AddHook("focus-in-event", FocusedIn);
    AddHook("focus-out-event", FocusedOut);
    g_type_class_unref(windowClass);
    gpointer menuClass = g_type_class_ref(GTK_TYPE_MENU_SHELL);
    g_signal_add_emission_hook(g_signal_lookup("deactivate", GTK_TYPE_MENU_SHELL), 0, MenuClosed,
                               nullptr, nullptr);
    g_type_class_unref(menuClass);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_key_snooper_install(JudgeKey, nullptr);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

bool KeyGuard::TakesAnsweringKeys(WXWidget widget)
{
    if (!widget)
        return false;
    GtkWidget* const window = gtk_widget_get_toplevel(widget);
    return Guarded(window) && Takes(window);
}
