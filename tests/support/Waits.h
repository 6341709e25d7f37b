// Waits for what a test is about to look at, never for the clock: each wait
// runs the event loop until its condition holds, and once a generous cap
// has passed it fails the running test with a message naming what did not
// happen. A busy machine makes a wait longer, never a test wrong; an idle
// one does not sit out a fixed pause.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

class wxWindow;

namespace Waits
{

// Far beyond what the slowest machine needs: only a thing that never
// happens reaches it.
constexpr int CapMs = 60000;

// Runs pending events (when there is an application) and asks `done` again,
// at least every pollMs, until it holds. When the cap passes first, the
// running test fails with "waited 60 s for <what>" and false comes back.
bool Until(const std::function<bool()>& done, const std::string& what, int pollMs = 10);

// Runs the events queued now and those they queue in turn, idle handlers
// included. Nothing is waited for: what the X server or the window manager
// have still to send is not here yet (see below).
void Queued();

// Every event the X server had for this program when called has been
// handled (one round trip to the server), with what those events queued.
void DisplayCaughtUp();

// Every request this program had made to the window manager when called
// has been answered and the answers handled (a round trip through the
// window manager). Without a window manager there is nothing to answer.
bool WindowManagerCaughtUp();

// The window's top-level window is mapped on the screen and has painted a
// frame since: everything it holds is laid out and drawn once.
bool Shown(wxWindow& window);

// The window's top-level window has painted a frame that began after this
// call: what was invalidated or resized before is drawn.
bool Drawn(wxWindow& window);

// The window manager has answered, and the top-level window's place, size
// and state held through one more answer, with a frame painted: what a
// maximise, a restore or a resize asked for has happened.
bool Settled(wxWindow& window);

// A window given to Destroy() is deleted (top-level windows go at idle time).
bool Gone(const wxWindow* window);

// A child process has ended: its exit status, 128 + the signal that ended
// it, or -1 (and a failed test) when it still runs at the cap.
int Exited(pid_t pid, const std::string& what);

// What a file holds now, as far as a rewrite changes it: a file replaced
// by a rename has another inode even when size and time agree.
struct FileStamp
{
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};
FileStamp Stamp(const wxString& path);

// Another program's windows, as the X server and the window manager list
// them (X window ids).
namespace Screen
{
// The client windows the window manager manages, oldest first.
std::vector<unsigned long> Clients();
// A window's title (_NET_WM_NAME, else WM_NAME); empty when it has gone.
std::string Title(unsigned long window);
// The window the window manager has given the keyboard, or 0.
unsigned long Active();
// Whether the window manager has the window maximised both ways.
bool Maximised(unsigned long window);
// Whether a window (an override-redirect one, as menus are) is mapped
// directly on the root, beside the managed windows.
std::vector<unsigned long> MappedPopups();
// The whole screen as it is now.
wxImage Picture();

// Waits until the program owning the window has answered what it was sent
// up to now (an expose of the whole window after it: the program paints it
// anew, seen as damage), then takes a picture of the screen; again, until
// two pictures in a row are alike and not of one colour. The last one comes
// back (invalid after the cap).
wxImage SettledPicture(unsigned long window, const std::string& what);
} // namespace Screen

} // namespace Waits
