// The text a message box shows, broken into lines so that the box fits the
// work area of its screen. A run of characters without a space (a quoted
// line of a file, a long path) gives the box no place to wrap and would
// make it as wide as the run: such a run is broken by the width it
// measures in the box's font. Only the shown text is broken; the log and
// the clipboard keep the message as it was.
#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

namespace MessageText
{

// Width in pixels of one character with its combining marks.
using WidthOf = std::function<int(const wxString& cluster)>;

// text with every run between spaces or line ends that measures more than
// maxWidth pixels broken by line ends into lines of at most maxWidth (a
// single character wider than that keeps a line of its own). A break falls
// between characters only: never between a character and its combining
// marks, around a zero-width joiner, inside a pair of regional indicators
// (a flag) or a surrogate pair. Text with no such run comes back as it is.
wxString BreakLongRuns(const wxString& text, int maxWidth, const WidthOf& width);

// The widest a line of a message box over parent may be: half the work area
// of parent's screen (the main screen without a parent), at most 640 pixels.
int MaxLineWidth(const wxWindow* parent);

// text as a message box over parent shows it: long runs broken at
// MaxLineWidth, measured in the box's font.
wxString ForBox(const wxString& text, const wxWindow* parent);

} // namespace MessageText
