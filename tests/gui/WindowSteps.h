// Driving the program's real windows from a test while they run their own
// modal loops: which top-level windows are shown, when their maps reached
// the program and when they went, the program's dialogs let show or
// answered by title, and steps taken as the windows come and go.
#pragma once

#include "tests/support/Waits.h"

#include <gtk/gtk.h>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace WindowSteps
{

using Clock = std::chrono::steady_clock;

// The shown top-level window (not a pop-up) with this title, else null.
GtkWidget* ShownWindow(const wxString& title);
// A menu of the menu bar is open.
bool ShownMenu();
// The open modal dialog of ours with this title, else null.
wxDialog* ShownWxDialog(const wxString& title);
// Ends every modal window still open, so that a failing run never leaves
// one behind; true when there was one.
bool CloseDialogs();

// When the maps of the top-level windows reached the program, when the
// program was next idle after they came and after they went, by title, the
// same for the last menu closed and for the last time a top-level window
// got the keyboard, and a gate per title that opens when that window goes.
// The key guard counts each of its holds from the program's next idle
// moment after such a change: the idle moments here are taken just before
// the guard's own (a key held by a hold counted from one of them is held by
// the guard's), and the quiet moment just after it.
class WindowLog
{
public:
    WindowLog();
    ~WindowLog();
    WindowLog(const WindowLog&) = delete;
    WindowLog& operator=(const WindowLog&) = delete;

    std::optional<Clock::time_point> MappedAt(const wxString& title) const;
    // When the program was next idle after that window went, once it had
    // done what the close asked of it.
    std::optional<Clock::time_point> IdleAfterGone(const wxString& title) const;
    // When the program was next idle after that window's map reached it.
    std::optional<Clock::time_point> IdleAfterMapped(const wxString& title) const;
    // When a menu last closed, and when the program was next idle after.
    std::optional<Clock::time_point> MenuClosedAt() const { return m_menuClosed; }
    std::optional<Clock::time_point> IdleAfterMenuClosed() const { return m_idleAfterMenu; }
    // When a top-level window last got the keyboard (its focus-in reached
    // the program), and when the program was next idle after.
    std::optional<Clock::time_point> KeyboardInAt() const { return m_keyboardIn; }
    std::optional<Clock::time_point> IdleAfterKeyboardIn() const { return m_idleAfterKeyboardIn; }
    // When the program was last idle after any of those changes (a map, a
    // close or a focus-in of a window, a menu's close) since this log was
    // made, at or after the moment the guard's hold began; none while the
    // program has not been idle since the last one.
    std::optional<Clock::time_point> QuietSince() const;
    // The window's map has reached the program since it was last shown.
    bool MapSeen(GtkWidget* window) const { return m_shown.count(window) > 0; }
    void Clear();
    // Opens when the window of this title goes from now on.
    const std::atomic<bool>& Gate(const wxString& title);

private:
    static gboolean Mapped(GSignalInvocationHint*, guint, const GValue* params, gpointer data);
    static gboolean Unmapped(GSignalInvocationHint*, guint, const GValue* params, gpointer data);
    static gboolean MenuClosed(GSignalInvocationHint*, guint, const GValue*, gpointer data);
    static gboolean FocusedIn(GSignalInvocationHint*, guint, const GValue* params, gpointer data);
    static gboolean Idle(gpointer data);
    static gboolean Quiet(gpointer data);
    void Changed();

    guint m_mapSignal = 0, m_unmapSignal = 0, m_deactivateSignal = 0, m_focusInSignal = 0;
    gulong m_mapHook = 0, m_unmapHook = 0, m_deactivateHook = 0, m_focusInHook = 0;
    std::map<wxString, Clock::time_point> m_mapped, m_idleAfterGone, m_idleAfterMapped;
    std::vector<wxString> m_goneBeforeIdle, m_mappedBeforeIdle;
    std::optional<Clock::time_point> m_menuClosed, m_idleAfterMenu;
    bool m_menuBeforeIdle = false;
    std::optional<Clock::time_point> m_keyboardIn, m_idleAfterKeyboardIn;
    bool m_keyboardInBeforeIdle = false;
    guint m_idleSource = 0, m_quietSource = 0;
    std::optional<Clock::time_point> m_quiet;
    std::set<GtkWidget*> m_shown;
    std::map<wxString, std::unique_ptr<std::atomic<bool>>> m_gates;
};

// Steps taken in order, each once its condition holds, from a timer that
// runs in whichever modal loop the program is in. Run() starts the command
// (which shows the windows) and returns when every step has been taken, or
// after `limitMs` (the waits' cap), when the windows still open are closed.
class Steps : public wxTimer
{
public:
    Steps& When(const char* what, std::function<bool()> ready, std::function<void()> act);
    void Run(const std::function<void()>& start, long limitMs = Waits::CapMs);

private:
    struct Step
    {
        const char* what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void Notify() override;

    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_busy = false;
    bool m_overdue = false;
    long m_limit = 0;
    wxStopWatch m_watch;
};

// Answers the program's modal dialogs by title: lets those listed to show
// show, answers those listed with an answer, and cancels and notes any
// other. (A file dialog asks twice as it shows.)
class Dialogs : public wxModalDialogHook
{
public:
    using Reply = std::function<int(wxDialog*)>;
    Dialogs() { Register(); }
    ~Dialogs() override { Unregister(); }
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    Dialogs& Show(const wxString& title) { return Answer(title, {}); }
    Dialogs& Answer(const wxString& title, Reply answer);
    std::vector<wxString> unexpected;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::map<wxString, Reply> m_answers;
};

// A file dialog answered with this path.
Dialogs::Reply ChooseFile(const wxString& path);

} // namespace WindowSteps
