/*
 * Lets a GUI test follow and steer windows that run their own modal loops. Free functions search
 * the live GTK and wx window lists, while WindowLog hooks GTK signals and records times, first
 * when a change arrives and then from idle calls queued behind it. Steps polls from a timer, so it
 * keeps acting while its start command blocks in a modal loop, and it falls back on CloseDialogs
 * when time runs out. Dialogs works earlier, deciding as a modal dialog is entered whether it
 * shows at all. All of it shares the one GUI event loop, and the log's hooks and idle calls hold a
 * plain pointer to it until its destructor removes them.
 */
#include "tests/gui/WindowSteps.h"

#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace WindowSteps
{

namespace
{

wxString TitleOf(GtkWidget* window)
{
    const char* const title = gtk_window_get_title(GTK_WINDOW(window));
    return wxString::FromUTF8(title ? title : "");
}

bool IsTopLevel(GtkWidget* widget)
{
    // The type check comes first because it is false for null and for other widgets. Menus and
    // tooltips are GtkWindows too, but of the pop-up type.
    return GTK_IS_WINDOW(widget) &&
           gtk_window_get_window_type(GTK_WINDOW(widget)) == GTK_WINDOW_TOPLEVEL;
}

bool IsShownWindow(GtkWidget* widget)
{
    return IsTopLevel(widget) && gtk_widget_get_mapped(widget);
}

GtkWidget* HookedWindow(const GValue* params)
{
    // The first parameter of an emission is the object that emitted it. The hooks sit on GtkWidget
    // signals, so ordinary child widgets arrive here too and give null.
    auto* const widget = static_cast<GtkWidget*>(g_value_get_object(&params[0]));
    return IsTopLevel(widget) ? widget : nullptr;
}

WindowLog& Self(gpointer data)
{
    return *static_cast<WindowLog*>(data);
}

} // namespace

GtkWidget* ShownWindow(const wxString& title)
{
    GtkWidget* found = nullptr;
    GList* const windows = gtk_window_list_toplevels();
    for (GList* item = windows; item && !found; item = item->next)
    {
        auto* const window = static_cast<GtkWidget*>(item->data);
        if (IsShownWindow(window) && TitleOf(window) == title)
            found = window;
    }
    // The list belongs to the caller but the windows in it do not, so only the list is freed.
    g_list_free(windows);
    return found;
}

bool ShownMenu()
{
    bool found = false;
    GList* const windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
    {
        auto* const window = static_cast<GtkWidget*>(item->data);
        GtkWidget* const child = gtk_bin_get_child(GTK_BIN(window));
        // GTK shows an open menu inside a pop-up window of its own, so the menu is looked for as
        // the direct child of a mapped window.
        found = found || (gtk_widget_get_mapped(window) && child && GTK_IS_MENU(child));
    }
    g_list_free(windows);
    return found;
}

wxDialog* ShownWxDialog(const wxString& title)
{
    for (auto node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext())
    {
        auto* const dialog = dynamic_cast<wxDialog*>(node->GetData());
        if (dialog && dialog->IsModal() && dialog->GetTitle() == title)
            return dialog;
    }
    return nullptr;
}

// True means that something was asked to close, not that it has gone: EndModal only tells the
// modal loop to finish. Callers that need everything closed repeat the call until it returns
// false.
bool CloseDialogs()
{
    bool any = false;
    for (auto node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext())
    {
        auto* const dialog = dynamic_cast<wxDialog*>(node->GetData());
        // A wx dialog backed by a native GtkDialog is left to the second loop, which ends it by a
        // response instead of EndModal.
        if (dialog && dialog->IsModal() && !GTK_IS_DIALOG(dialog->GetHandle()))
        {
            dialog->EndModal(wxID_CANCEL);
            any = true;
        }
    }
    GList* const windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
    {
        auto* const window = static_cast<GtkWidget*>(item->data);
        if (GTK_IS_DIALOG(window) && IsShownWindow(window))
        {
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
            any = true;
        }
    }
    g_list_free(windows);
    return any;
}

WindowLog::WindowLog()
{
    // The class must exist before its signals can be looked up.
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WINDOW));
    // "map-event" comes from the windowing system once the window is mapped, whereas "unmap" is
    // emitted by GTK itself as the window is hidden.
    m_mapSignal = g_signal_lookup("map-event", GTK_TYPE_WIDGET);
    m_unmapSignal = g_signal_lookup("unmap", GTK_TYPE_WIDGET);
    m_mapHook = g_signal_add_emission_hook(m_mapSignal, 0, Mapped, this, nullptr);
    m_unmapHook = g_signal_add_emission_hook(m_unmapSignal, 0, Unmapped, this, nullptr);
    m_focusInSignal = g_signal_lookup("focus-in-event", GTK_TYPE_WIDGET);
    m_focusInHook = g_signal_add_emission_hook(m_focusInSignal, 0, FocusedIn, this, nullptr);
    g_type_class_unref(g_type_class_ref(GTK_TYPE_MENU_SHELL));
    m_deactivateSignal = g_signal_lookup("deactivate", GTK_TYPE_MENU_SHELL);
    m_deactivateHook = g_signal_add_emission_hook(m_deactivateSignal, 0, MenuClosed, this, nullptr);
}

WindowLog::~WindowLog()
{
    // Hooks go before the idle sources, so that no late signal can queue a new source pointing at
    // a destroyed log.
    g_signal_remove_emission_hook(m_mapSignal, m_mapHook);
    g_signal_remove_emission_hook(m_unmapSignal, m_unmapHook);
    g_signal_remove_emission_hook(m_focusInSignal, m_focusInHook);
    g_signal_remove_emission_hook(m_deactivateSignal, m_deactivateHook);
    for (const guint source : {m_idleSource, m_quietSource})
        if (source)
            g_source_remove(source);
}

std::optional<Clock::time_point> WindowLog::MappedAt(const wxString& title) const
{
    const auto found = m_mapped.find(title);
    return found == m_mapped.end() ? std::nullopt : std::optional(found->second);
}

std::optional<Clock::time_point> WindowLog::IdleAfterGone(const wxString& title) const
{
    const auto found = m_idleAfterGone.find(title);
    return found == m_idleAfterGone.end() ? std::nullopt : std::optional(found->second);
}

std::optional<Clock::time_point> WindowLog::IdleAfterMapped(const wxString& title) const
{
    const auto found = m_idleAfterMapped.find(title);
    return found == m_idleAfterMapped.end() ? std::nullopt : std::optional(found->second);
}

// Windows now shown, gates and the last quiet moment are kept. An idle call already queued still
// runs, but finds nothing left to record for the changes before this.
void WindowLog::Clear()
{
    m_mapped.clear();
    m_idleAfterGone.clear();
    m_idleAfterMapped.clear();
    m_goneBeforeIdle.clear();
    m_mappedBeforeIdle.clear();
    m_menuClosed.reset();
    m_idleAfterMenu.reset();
    m_menuBeforeIdle = false;
    m_keyboardIn.reset();
    m_idleAfterKeyboardIn.reset();
    m_keyboardInBeforeIdle = false;
}

// Each call for a title replaces its flag with a closed one, so a reference from an earlier call
// for the same title is no longer valid.
const std::atomic<bool>& WindowLog::Gate(const wxString& title)
{
    auto& gate = m_gates[title];
    gate = std::make_unique<std::atomic<bool>>(false);
    return *gate;
}

gboolean WindowLog::Mapped(GSignalInvocationHint*, guint, const GValue* params, gpointer data)
{
    if (GtkWidget* const window = HookedWindow(params))
    {
        WindowLog& log = Self(data);
        const wxString title = TitleOf(window);
        log.m_mapped[title] = Clock::now();
        log.m_mappedBeforeIdle.push_back(title);
        log.m_shown.insert(window);
        log.Changed();
    }
    // An emission hook stays installed only while it returns TRUE.
    return TRUE;
}

gboolean WindowLog::MenuClosed(GSignalInvocationHint*, guint, const GValue*, gpointer data)
{
    WindowLog& log = Self(data);
    log.m_menuClosed = Clock::now();
    log.m_menuBeforeIdle = true;
    log.Changed();
    return TRUE;
}

gboolean WindowLog::FocusedIn(GSignalInvocationHint*, guint, const GValue* params, gpointer data)
{
    if (HookedWindow(params))
    {
        WindowLog& log = Self(data);
        log.m_keyboardIn = Clock::now();
        log.m_keyboardInBeforeIdle = true;
        log.Changed();
    }
    return TRUE;
}

// A burst of changes shares one Idle call but pushes Quiet back each time. With two changes before
// the loop is idle, Idle runs once for both and Quiet once, behind the second.
void WindowLog::Changed()
{
    // The key guard's idle call has the default idle priority: one of a
    // higher priority runs before it.
    if (!m_idleSource)
        m_idleSource = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE - 1, Idle, this, nullptr);
    // Behind the guard's call, which this change may just have asked for
    // (its hooks run before these): calls of one priority run in the order
    // they were asked for.
    if (m_quietSource)
        g_source_remove(m_quietSource);
    m_quietSource = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, Quiet, this, nullptr);
}

std::optional<Clock::time_point> WindowLog::QuietSince() const
{
    // A queued source means a change has not settled yet, so the older moment in m_quiet is
    // withheld.
    return m_quietSource ? std::nullopt : m_quiet;
}

gboolean WindowLog::Quiet(gpointer data)
{
    WindowLog& log = Self(data);
    // Returning G_SOURCE_REMOVE destroys the source, so its id is forgotten here, or Changed()
    // would try to remove it again.
    log.m_quietSource = 0;
    log.m_quiet = Clock::now();
    return G_SOURCE_REMOVE;
}

gboolean WindowLog::Unmapped(GSignalInvocationHint*, guint, const GValue* params, gpointer data)
{
    if (GtkWidget* const window = HookedWindow(params))
    {
        WindowLog& log = Self(data);
        const wxString title = TitleOf(window);
        if (const auto gate = log.m_gates.find(title); gate != log.m_gates.end())
            *gate->second = true;
        log.m_goneBeforeIdle.push_back(title);
        // Forgetting the window makes MapSeen() wait for a fresh map event if the same window is
        // shown again.
        log.m_shown.erase(window);
        log.Changed();
    }
    return TRUE;
}

gboolean WindowLog::Idle(gpointer data)
{
    WindowLog& log = Self(data);
    log.m_idleSource = 0;
    // One reading serves the whole batch: if one window went and another came before this call,
    // both get the same time.
    const Clock::time_point now = Clock::now();
    for (const wxString& title : log.m_goneBeforeIdle)
        log.m_idleAfterGone[title] = now;
    log.m_goneBeforeIdle.clear();
    for (const wxString& title : log.m_mappedBeforeIdle)
        log.m_idleAfterMapped[title] = now;
    log.m_mappedBeforeIdle.clear();
    if (log.m_menuBeforeIdle)
        log.m_idleAfterMenu = now;
    log.m_menuBeforeIdle = false;
    if (log.m_keyboardInBeforeIdle)
        log.m_idleAfterKeyboardIn = now;
    log.m_keyboardInBeforeIdle = false;
    return G_SOURCE_REMOVE;
}

Steps& Steps::When(const char* what, std::function<bool()> ready, std::function<void()> act)
{
    m_steps.push_back({what, std::move(ready), std::move(act)});
    return *this;
}

void Steps::Run(const std::function<void()>& start, long limitMs)
{
    m_limit = limitMs;
    m_watch.Start();
    wxTimer::Start(10);
    start();
    // start() may return only after its dialogs have closed, or at once, so the remaining steps
    // are waited for here.
    Waits::Until([this] { return m_next >= m_steps.size() || m_overdue; }, "the steps to be taken",
                 5);
    wxTimer::Stop();
    EXPECT_EQ(m_next, m_steps.size())
        << "never came: " << (m_next < m_steps.size() ? m_steps[m_next].what : "");
    // Closing one dialog may let the program open another, hence the repeated calls.
    Waits::Until([] { return !CloseDialogs(); }, "the windows still open to close", 20);
}

// Takes at most one step per tick. Past the limit it closes dialogs on every tick, even while a
// step is still running, so that a blocked start() or step can return.
void Steps::Notify()
{
    if (m_watch.Time() > m_limit)
    {
        m_overdue = true;
        CloseDialogs();
        return;
    }
    // A step that makes the program run events must not find itself again.
    if (m_busy || m_next >= m_steps.size() || !m_steps[m_next].ready())
        return;
    m_busy = true;
    // The index moves on before the action runs, so a nested loop inside it already sees this step
    // as taken.
    m_steps[m_next++].act();
    m_busy = false;
}

Dialogs& Dialogs::Answer(const wxString& title, Reply answer)
{
    m_answers[title] = std::move(answer);
    return *this;
}

int Dialogs::Enter(wxDialog* dialog)
{
    // Message and file dialogs are matched by the caption or message they were given, not by
    // GetTitle().
    wxString title = dialog->GetTitle();
    if (auto* const message = dynamic_cast<wxMessageDialog*>(dialog))
        title = message->GetCaption();
    if (auto* const files = dynamic_cast<wxFileDialog*>(dialog))
        title = files->GetMessage();
    const auto found = m_answers.find(title);
    if (found == m_answers.end())
    {
        unexpected.push_back(title);
        return wxID_CANCEL;
    }
    // wxID_NONE lets the dialog show as usual; any other value becomes the result of ShowModal()
    // without showing it. An empty reply, as Show() stores, gives wxID_NONE.
    return found->second ? found->second(dialog) : int(wxID_NONE);
}

Dialogs::Reply ChooseFile(const wxString& path)
{
    return [path](wxDialog* dialog)
    {
        // The cast is unchecked, so this reply may be listed only under the title of a file
        // dialog. The path is set before OK is returned, ready for the program to read.
        static_cast<wxFileDialog*>(dialog)->SetPath(path);
        return int(wxID_OK);
    };
}

} // namespace WindowSteps
