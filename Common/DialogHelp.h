// The dialog help key: F1 in a dialog becomes the help-context command
// (wxID_HELP_CONTEXT) queued to the dialog's parent, which shows the topic
// of the open dialog. Every other key goes on to the dialog's controls.
//
// A dialog binds it once, in its constructor:
//     DialogHelp::BindHelpKey(this);
#pragma once

class wxKeyEvent;
class wxWindow;

namespace DialogHelp
{

// The char-hook handler of a dialog: F1 is consumed (and does nothing when
// the dialog has no parent); other keys are skipped on unchanged.
void OnCharHook(wxWindow* dialog, wxKeyEvent& event);

// Binds OnCharHook to the dialog's char-hook event.
void BindHelpKey(wxWindow* dialog);

} // namespace DialogHelp
