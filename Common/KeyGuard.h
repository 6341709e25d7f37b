// A window takes no answering key before it can have been read.
//
// Return, KP_Enter and ISO_Enter anywhere, and Space on a button, check box
// or radio button, answer a window: they press its default or its focused
// button, and since such a press clicks at once (PromptButtons), a key
// pressed twice or held would answer the next window too, before anyone saw
// it. So an answering key does nothing in a top-level window (a dialog, a
// message box, a file chooser, a picker, the help window) when it was
// pressed before the window's map reached the program or less than HoldTime
// after the program was next idle (so on a busy machine the time counts from
// when the window could be drawn), and a key already down when the window
// was shown does nothing there until it has been released and pressed
// again; the release of a key held back is dropped too. The program's main
// window (the one with the menu bar) takes keys at once from its first map.
// A window that gets the keyboard (its top-level's focus-in) is held so
// too, counted from when the program is next idle, and the answering keys
// down then are held back until released, when it had the keyboard before
// and lost it since (to a window manager's own menu or any other program's
// grab of the keyboard, to another program's window, to a window of ours),
// or when a window of ours closed since a window last got the keyboard.
// Else the first time a shown window gets the keyboard does not hold it,
// however late that comes. GTK 3 does not say whether the keyboard comes
// back from a grab or from another window; both are held alike, and a
// person's deliberate key a moment later answers as before.
// When a menu closes (of the menu bar or a pop-up menu, the toolkit's own
// too; by a command chosen, Escape or a click elsewhere), every window is
// held so, counted from when the program is next idle, after the command's
// own work, and a key down at the close is held back until released. Keys
// in pop-ups (menus, drop-down and completion lists, tooltips), modifier
// keys and every other key are never held back.
//
// The moments and the keys are taken on the program's own monotonic clock as
// the program receives them; X server times are never used.
#pragma once

#include <wx/defs.h>

#include <chrono>

namespace KeyGuard
{

// How long a window that has just been shown, or has just got the keyboard
// back, takes no answering key: a key pressed twice comes 100 to 250 ms
// apart, and about this long is what a person needs to see that a new window
// is there at all.
constexpr std::chrono::milliseconds HoldTime{300};

// Once per process, after the toolkit has started; later calls do nothing.
void Install();

// Whether an answering key pressed now would reach the top-level window that
// holds `widget` (which may be that window itself): its map has reached the
// program and nothing holds its answering keys back any longer.
bool TakesAnsweringKeys(WXWidget widget);

} // namespace KeyGuard
