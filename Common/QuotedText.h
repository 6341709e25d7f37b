// A text from a file as a message quotes it: a line, a name or a value of
// any length read from a user's file is cut to a readable length, so that a
// refused line of megabytes makes a short message and not a window the size
// of the file.
#pragma once

#include <wx/string.h>

#include <cstddef>

// The characters of a quoted text a message shows.
constexpr std::size_t kQuotedTextLimit = 200;

// text as it stands when it has at most kQuotedTextLimit characters, else
// its first kQuotedTextLimit characters and "...".
wxString Quoted(const wxString& text);
