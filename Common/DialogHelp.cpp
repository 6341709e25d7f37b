/*
 * Hooks a dialog's keys before its controls see them and turns F1 into a menu command for the
 * parent.
 */
#include "Common/DialogHelp.h"

#include <wx/event.h>
#include <wx/window.h>

namespace DialogHelp
{

void OnCharHook(wxWindow* dialog, wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_F1)
    {
        event.Skip();
        return;
    }
    // Queued rather than processed here, so the parent acts after this key event has returned.
    wxWindow* parent = dialog ? dialog->GetParent() : nullptr;
    if (parent)
        parent->GetEventHandler()->QueueEvent(
            new wxCommandEvent(wxEVT_MENU, wxID_HELP_CONTEXT));
}

void BindHelpKey(wxWindow* dialog)
{
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) { OnCharHook(dialog, event); });
}

} // namespace DialogHelp
