#include "tests/gui/KeyTrain.h"

#include "tests/support/Waits.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

namespace
{

KeySym Sym(const std::string& name)
{
    return XStringToKeysym(name.c_str());
}

// The keysym of one typed character.
std::string KeyName(char c)
{
    switch (c)
    {
    case ' ':
        return "space";
    case '/':
        return "slash";
    case '.':
        return "period";
    case '-':
        return "minus";
    case '_':
        return "underscore";
    case '(':
        return "parenleft";
    case ')':
        return "parenright";
    default:
        return std::string(1, c);
    }
}

} // namespace

KeyTrain::~KeyTrain()
{
    if (m_thread.joinable())
        m_thread.join();
}

KeyTrain& KeyTrain::Tap(const std::string& key, Milliseconds after, const std::atomic<bool>* gate)
{
    m_steps.push_back({key, "", after, Milliseconds(10), gate});
    return *this;
}

KeyTrain& KeyTrain::Hold(const std::string& key, Milliseconds held, Milliseconds after)
{
    m_steps.push_back({key, "", after, held, nullptr});
    return *this;
}

KeyTrain& KeyTrain::Press(const std::string& key, Milliseconds after)
{
    m_steps.push_back({key, "", after, Milliseconds(0), nullptr});
    m_steps.back().up = false;
    return *this;
}

KeyTrain& KeyTrain::Release(const std::string& key, Milliseconds after)
{
    m_steps.push_back({key, "", after, Milliseconds(0), nullptr});
    m_steps.back().down = false;
    return *this;
}

KeyTrain& KeyTrain::Chord(const std::string& modifier, const std::string& key, Milliseconds after)
{
    m_steps.push_back({key, modifier, after, Milliseconds(10), nullptr});
    return *this;
}

KeyTrain& KeyTrain::Type(const std::string& text, Milliseconds every)
{
    for (size_t i = 0; i < text.size(); ++i)
        m_steps.push_back(
            {KeyName(text[i]), "", i == 0 ? Milliseconds(0) : every, Milliseconds(5), nullptr});
    return *this;
}

KeyTrain& KeyTrain::Click(int x, int y, Milliseconds after)
{
    m_steps.push_back({"", "", after, Milliseconds(30), nullptr, x, y});
    return *this;
}

void KeyTrain::Start()
{
    m_thread = std::thread([this] { Send(); });
}

void KeyTrain::Send()
{
    // A connection of its own: Xlib connections are not shared between threads.
    Display* const display = XOpenDisplay(nullptr);
    if (!display)
    {
        m_done = true;
        return;
    }
    const auto key = [display](KeyCode code, bool down)
    {
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
        XFlush(display);
    };
    for (const Step& step : m_steps)
    {
        std::this_thread::sleep_for(step.after);
        // A gate that never opens is the program's fault, which the test
        // reports; the keys go on after a while so the test can end.
        for (int i = 0; step.gate && !*step.gate && i < 5000; ++i)
            std::this_thread::sleep_for(Milliseconds(1));
        if (step.key.empty())
        {
            XTestFakeMotionEvent(display, -1, step.x, step.y, CurrentTime);
            XFlush(display);
            // The pointer's arrival is seen before the press, as a hand's is.
            std::this_thread::sleep_for(Milliseconds(30));
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XFlush(display);
            std::this_thread::sleep_for(step.held);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XFlush(display);
            continue;
        }
        const KeySym sym = Sym(step.key);
        const KeyCode code = XKeysymToKeycode(display, sym);
        if (code == 0)
            continue;
        KeyCode modifier =
            step.modifier.empty() ? 0 : XKeysymToKeycode(display, Sym(step.modifier));
        // A character on the second level of its key is typed with Shift.
        if (!modifier && XkbKeycodeToKeysym(display, code, 0, 0) != sym &&
            XkbKeycodeToKeysym(display, code, 0, 1) == sym)
            modifier = XKeysymToKeycode(display, XK_Shift_L);
        if (modifier)
            key(modifier, true);
        if (step.down)
            key(code, true);
        std::this_thread::sleep_for(step.held);
        if (step.up)
            key(code, false);
        if (modifier)
            key(modifier, false);
    }
    XSync(display, False);
    XCloseDisplay(display);
    m_done = true;
}

namespace
{

// The first keycode the toolkit has for `key`; 0 when none.
unsigned KeycodeOf(const std::string& key)
{
    GdkKeymap* const keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    unsigned code = 0;
    if (gdk_keymap_get_entries_for_keyval(keymap, guint(Sym(key)), &keys, &count) && count > 0)
        code = keys[0].keycode;
    g_free(keys);
    return code;
}

} // namespace

bool KeyOnKeyboard(const std::string& key)
{
    const KeySym sym = Sym(key);
    if (sym == NoSymbol)
        return false;
    if (KeycodeOf(key) != 0)
        return true;
    Display* const display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(display, &low, &high);
    KeySym* const map = XGetKeyboardMapping(display, KeyCode(low), high - low + 1, &perCode);
    int spare = 0;
    for (int code = high; code >= low && !spare; --code)
    {
        const KeySym* const syms = map + (code - low) * perCode;
        if (std::all_of(syms, syms + perCode, [](KeySym s) { return s == NoSymbol; }))
            spare = code;
    }
    XFree(map);
    if (spare)
    {
        KeySym syms[] = {sym};
        XChangeKeyboardMapping(display, spare, 1, syms, 1);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return spare && Waits::Until([&key] { return KeycodeOf(key) != 0; },
                                 "the toolkit to take the keyboard's new key");
}

void ReceiveSentKeys()
{
    // The server has sent the train's keys before it answers this; GTK then
    // has them queued and the pumps run them and what they queued.
    Waits::DisplayCaughtUp();
}

struct PressSnooper
{
    static gint Count(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        auto& counter = *static_cast<PressCounter*>(data);
        const unsigned code = event->hardware_keycode;
        const auto& codes = counter.m_keycodes;
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            return FALSE;
        auto& down = counter.m_down;
        const auto held = std::find(down.begin(), down.end(), code);
        if (event->type == GDK_KEY_PRESS)
        {
            // The toolkit's key events carry no repeat flag: a press of a
            // key that is down is one.
            counter.m_presses.push_back(PressCounter::Time::clock::now());
            counter.m_repeats += held != down.end() ? 1 : 0;
            if (held == down.end())
                down.push_back(code);
        }
        else
        {
            counter.m_lastRelease = PressCounter::Time::clock::now();
            ++counter.m_releases;
            if (held != down.end())
                down.erase(held);
        }
        return FALSE;
    }
};

PressCounter::PressCounter(const std::vector<std::string>& keys)
{
    // The toolkit's keymap follows a key the test has mapped; Xlib's cache
    // of this connection might not.
    for (const std::string& key : keys)
        m_keycodes.push_back(KeycodeOf(key));
    // The toolkit calls the key snooper installed last first: this one
    // before the key guard's.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    m_snooper = gtk_key_snooper_install(PressSnooper::Count, this);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

PressCounter::~PressCounter()
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_key_snooper_remove(m_snooper);
    G_GNUC_END_IGNORE_DEPRECATIONS
}
