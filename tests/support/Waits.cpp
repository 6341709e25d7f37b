#include "tests/support/Waits.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace Waits
{

namespace
{

// The application object, of either kind: the unit tests run a console one.
wxAppConsole* App()
{
    return wxAppConsole::GetInstance();
}

// The event loop the waits run: the one running (a modal dialog's, say), or
// one made active for the wait, as the toolkit's own yield does.
class Loop
{
public:
    Loop()
        : m_loop(wxEventLoopBase::GetActive())
    {
        if (!m_loop && App() && App()->GetTraits())
        {
            m_own.reset(App()->GetTraits()->CreateEventLoop());
            m_activator.reset(new wxEventLoopActivator(m_own.get()));
            m_loop = m_own.get();
        }
    }
    ~Loop()
    {
        m_activator.reset();
        m_own.reset();
    }
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;
    wxEventLoopBase* operator->() const { return m_loop; }
    explicit operator bool() const { return m_loop != nullptr; }

private:
    wxEventLoopBase* m_loop;
    std::unique_ptr<wxEventLoopBase> m_own;
    std::unique_ptr<wxEventLoopActivator> m_activator;
};

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string Describe(const wxWindow& window)
{
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(&window));
    wxString name = top ? top->GetLabel() : window.GetName();
    if (name.empty())
        name = top ? top->GetClassInfo()->GetClassName() : window.GetClassInfo()->GetClassName();
    return "\"" + name.ToStdString() + "\"";
}

GtkWidget* TopWidget(wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    return widget ? gtk_widget_get_toplevel(widget) : nullptr;
}

GdkDisplay* Gdk()
{
    return gdk_display_get_default();
}

// Whether the X server shows the window now (it may be mapped inside a
// window manager's frame).
bool Viewable(GtkWidget* top)
{
    GdkWindow* window = top ? gtk_widget_get_window(top) : nullptr;
    if (!window || !GDK_IS_X11_WINDOW(window))
        return false;
    XWindowAttributes attributes;
    gdk_x11_display_error_trap_push(Gdk());
    const Status got =
        XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(Gdk()), GDK_WINDOW_XID(window), &attributes);
    gdk_x11_display_error_trap_pop_ignored(Gdk());
    return got && attributes.map_state == IsViewable;
}

// Frames the top-level window's clock has begun; 0 before it has one.
gint64 Frames(GtkWidget* top)
{
    GdkFrameClock* clock = top ? gtk_widget_get_frame_clock(top) : nullptr;
    return clock ? gdk_frame_clock_get_frame_counter(clock) : 0;
}

void AskForFrame(GtkWidget* top)
{
    if (GdkFrameClock* clock = top ? gtk_widget_get_frame_clock(top) : nullptr)
        gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
}

// ---- X properties ---------------------------------------------------------

Atom Intern(Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

// A property's 32-bit items (windows, atoms, cardinals); empty when the
// window or the property is not there.
std::vector<unsigned long> Items(Display* display, Window window, const char* property)
{
    std::vector<unsigned long> items;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, Intern(display, property), 0, 4096, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        type != None && format == 32 && data)
    {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

std::string Text(Display* display, Window window, const char* property)
{
    std::string text;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, Intern(display, property), 0, 4096, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        type != None && format == 8 && data)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return text;
}

// The display connection of the screen helpers: one of their own, so that
// the damage they ask for reaches them and not the toolkit. (The toolkit's
// error handler lets errors on a connection it did not open pass.)
Display* Own()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

bool Alike(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * a.GetHeight() * 3) ==
               0;
}

} // namespace

// ---- The loop ---------------------------------------------------------------

bool Until(const std::function<bool()>& done, const std::string& what, int pollMs)
{
    const Clock::time_point start = Clock::now();
    Loop loop;
    for (;;)
    {
        Queued();
        if (done())
            return true;
        if (MsSince(start) >= CapMs)
        {
            ADD_FAILURE() << "waited " << CapMs / 1000 << " s for " << what;
            return false;
        }
        if (loop && pollMs > 0)
            loop->DispatchTimeout(static_cast<unsigned long>(pollMs));
        else if (pollMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

void Queued()
{
    wxAppConsole* app = App();
    if (!app)
        return;
    Loop loop;
    if (!loop)
    {
        app->ProcessPendingEvents();
        return;
    }
    // Bounded: a handler that asks for idle time on every turn must not
    // hold the test here.
    for (int round = 0; round < 100; ++round)
    {
        for (int n = 0; n < 10000 && loop->Pending(); ++n)
            loop->Dispatch();
        const bool more = loop->ProcessIdle();
        app->ProcessPendingEvents();
        if (!more && !loop->Pending() && !app->HasPendingEvents())
            break;
    }
}

void DisplayCaughtUp()
{
    if (GdkDisplay* display = Gdk())
        gdk_display_sync(display);
    Queued();
}

// The window manager sets _NET_FRAME_EXTENTS on a window it is asked about,
// in turn with everything else it was sent: once a window of ours that it
// does not manage carries the property again, it has done what this
// program asked before.
bool WindowManagerCaughtUp()
{
    GdkDisplay* gdk = Gdk();
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk))
        return true;
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    const Window root = DefaultRootWindow(display);

    // A window manager that has ended leaves its check window's id behind.
    gdk_x11_display_error_trap_push(gdk);
    const std::vector<unsigned long> check = Items(display, root, "_NET_SUPPORTING_WM_CHECK");
    const bool running =
        !check.empty() && Items(display, check[0], "_NET_SUPPORTING_WM_CHECK") == check;
    gdk_x11_display_error_trap_pop_ignored(gdk);
    if (!running)
    {
        DisplayCaughtUp();
        return true;
    }

    static Window probe = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom extents = Intern(display, "_NET_FRAME_EXTENTS");
    XDeleteProperty(display, probe, extents);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = Intern(display, "_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    // The request goes again while it is unanswered: a window manager still
    // starting up can take in what was sent to it then, and first look at
    // it when something more arrives (openbox does; then a window mapped in
    // that time stays unmapped until some other event comes).
    Clock::time_point sent;
    auto send = [&]
    {
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &request);
        XFlush(display);
        sent = Clock::now();
    };
    send();
    const bool answered = Until(
        [&]
        {
            if (!Items(display, probe, "_NET_FRAME_EXTENTS").empty())
                return true;
            if (MsSince(sent) >= 100)
                send();
            return false;
        },
        "the window manager to answer", 2);
    DisplayCaughtUp();
    return answered;
}

// ---- Windows of this program -------------------------------------------------

bool Drawn(wxWindow& window)
{
    GtkWidget* top = TopWidget(window);
    if (!top)
    {
        ADD_FAILURE() << "the window " << Describe(window) << " has no toolkit window";
        return false;
    }
    // A top-level window's frames stand still until the X server has mapped
    // it, and the first one after paints it whole: a frame begun after this
    // call, on a window the server shows, has drawn what was asked before.
    const gint64 start = Frames(top);
    return Until(
        [&]
        {
            if (!Viewable(top))
                return false;
            if (Frames(top) > start)
                return true;
            AskForFrame(top);
            return false;
        },
        "the window " + Describe(window) + " to be mapped and painted");
}

bool Shown(wxWindow& window)
{
    return Drawn(window);
}

bool Settled(wxWindow& window)
{
    wxWindow* top = wxGetTopLevelParent(&window);
    if (!top)
        top = &window;
    auto state = [top]
    {
        auto* frame = dynamic_cast<wxTopLevelWindow*>(top);
        const wxRect place = top->GetScreenRect();
        return std::vector<int>{place.x,
                                place.y,
                                place.width,
                                place.height,
                                top->GetClientSize().x,
                                top->GetClientSize().y,
                                frame && frame->IsMaximized(),
                                frame && frame->IsIconized(),
                                frame && frame->IsFullScreen()};
    };
    // The state holds what the program asked for at once; the toolkit sends
    // a move or resize to the X server when it next lays out a frame, so a
    // frame comes first: only what was sent can the window manager have
    // answered, and only an answer handled can be painted and lead to more.
    bool failed = false;
    Until(
        [&]
        {
            const std::vector<int> before = state();
            failed = !Drawn(window) || !WindowManagerCaughtUp() || !Drawn(window);
            return failed || state() == before;
        },
        "the window " + Describe(window) + " to keep its place, size and state", 0);
    return !failed;
}

bool Gone(const wxWindow* window)
{
    wxWindow* w = const_cast<wxWindow*>(window);
    return Until(
        [w]
        {
            return !(App() && App()->IsScheduledForDestruction(w)) &&
                   !wxTopLevelWindows.Find(w);
        },
        "a closed window to be deleted");
}

// ---- Processes and files -------------------------------------------------------

int Exited(pid_t pid, const std::string& what)
{
    int status = -1;
    Until(
        [&]
        {
            int raw = 0;
            if (waitpid(pid, &raw, WNOHANG) != pid)
                return false;
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return true;
        },
        what, 20);
    return status;
}

bool FileStamp::operator==(const FileStamp& other) const
{
    return exists == other.exists && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

FileStamp Stamp(const wxString& path)
{
    FileStamp stamp;
    struct stat info;
    if (::stat(path.fn_str(), &info) == 0)
    {
        stamp.exists = true;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        stamp.modified = info.st_mtim;
    }
    return stamp;
}

// ---- Other programs' windows -----------------------------------------------------

namespace Screen
{

std::vector<unsigned long> Clients()
{
    Display* display = Own();
    return display ? Items(display, DefaultRootWindow(display), "_NET_CLIENT_LIST")
                   : std::vector<unsigned long>();
}

std::string Title(unsigned long window)
{
    Display* display = Own();
    if (!display)
        return {};
    std::string title = Text(display, window, "_NET_WM_NAME");
    return title.empty() ? Text(display, window, "WM_NAME") : title;
}

unsigned long Active()
{
    Display* display = Own();
    if (!display)
        return 0;
    const std::vector<unsigned long> active =
        Items(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active[0];
}

bool Maximised(unsigned long window)
{
    Display* display = Own();
    if (!display)
        return false;
    const std::vector<unsigned long> state = Items(display, window, "_NET_WM_STATE");
    auto has = [&](const char* name)
    { return std::find(state.begin(), state.end(), Intern(display, name)) != state.end(); };
    return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
}

std::vector<unsigned long> MappedPopups()
{
    std::vector<unsigned long> popups;
    Display* display = Own();
    if (!display)
        return popups;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return popups;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.override_redirect && attributes.map_state == IsViewable)
            popups.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return popups;
}

wxImage Picture()
{
    Display* display = Own();
    if (!display)
        return wxImage();
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes))
        return wxImage();
    XImage* shot = XGetImage(display, root, 0, 0, unsigned(attributes.width),
                             unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!shot)
        return wxImage();
    wxImage picture(attributes.width, attributes.height, false);
    unsigned char* out = picture.GetData();
    const bool plain = shot->bits_per_pixel == 32 && shot->red_mask == 0xff0000 &&
                       shot->green_mask == 0xff00 && shot->blue_mask == 0xff &&
                       shot->byte_order == LSBFirst;
    for (int y = 0; y < attributes.height; ++y)
    {
        const auto* row = reinterpret_cast<const unsigned char*>(shot->data) +
                          std::size_t(y) * std::size_t(shot->bytes_per_line);
        for (int x = 0; x < attributes.width; ++x, out += 3)
        {
            if (plain)
            {
                out[0] = row[4 * x + 2];
                out[1] = row[4 * x + 1];
                out[2] = row[4 * x];
            }
            else
            {
                const unsigned long pixel = XGetPixel(shot, x, y);
                out[0] = static_cast<unsigned char>((pixel & shot->red_mask) >> 16);
                out[1] = static_cast<unsigned char>((pixel & shot->green_mask) >> 8);
                out[2] = static_cast<unsigned char>(pixel & shot->blue_mask);
            }
        }
    }
    XDestroyImage(shot);
    return picture;
}

wxImage SettledPicture(unsigned long window, const std::string& what)
{
    Display* display = Own();
    int damageEvents = 0;
    int damageErrors = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvents, &damageErrors))
    {
        ADD_FAILURE() << "the X server has no damage extension, needed for " << what;
        return wxImage();
    }
    // An expose makes the program paint the window anew once it has taken
    // in everything sent before it (its window manager's resize, say); the
    // server reports that painting as damage. The server draws nothing of
    // its own into the window (its background is none): the damage is the
    // program's.
    const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    wxImage previous;
    wxImage picture;
    bool failed = false;
    Until(
        [&]
        {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, window, &attributes) ||
                attributes.map_state != IsViewable)
                return false;
            while (XPending(display))
            {
                XEvent stale;
                XNextEvent(display, &stale);
            }
            XClearArea(display, window, 0, 0, 0, 0, True);
            XFlush(display);
            int left = attributes.width;
            int top = attributes.height;
            int right = 0;
            int bottom = 0;
            failed = !Until(
                [&]
                {
                    while (XPending(display))
                    {
                        XEvent event;
                        XNextEvent(display, &event);
                        if (event.type != damageEvents + XDamageNotify)
                            continue;
                        const XRectangle& area =
                            reinterpret_cast<const XDamageNotifyEvent&>(event).area;
                        left = std::min(left, int(area.x));
                        top = std::min(top, int(area.y));
                        right = std::max(right, area.x + int(area.width));
                        bottom = std::max(bottom, area.y + int(area.height));
                    }
                    return left <= 0 && top <= 0 && right >= attributes.width &&
                           bottom >= attributes.height;
                },
                "the program to paint its window anew (" + what + ")", 5);
            if (failed)
                return true;
            picture = Picture();
            const bool settled = Alike(previous, picture) && !TestSupport::OneColour(picture);
            previous = picture;
            return settled;
        },
        what, 0);
    XDamageDestroy(display, damage);
    XSync(display, False);
    return failed ? wxImage() : picture;
}

} // namespace Screen

} // namespace Waits
