// The program's log target: the toolkit's GUI log, except that a single
// error message is shown in a box whose Copy button puts its text on the
// clipboard, and a single message's box fits the screen (a long run of its
// text is broken into lines; what Copy copies is the message as logged).
#pragma once

#include <wx/log.h>

class MyLogGui : public wxLogGui
{
protected:
    void DoShowSingleLogMessage(const wxString& message, const wxString& title,
                                int style) override;
};
