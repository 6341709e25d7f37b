// Drives a modal dialog from inside its own event loop: the steps run once
// the dialog is open (after its init-dialog handler), then the dialog is
// ended with GuardResult if neither the steps nor the events they queued
// ended it, so a failing test never leaves a dialog open.
#pragma once

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/window.h>

#include <functional>
#include <memory>

namespace DialogDriver
{

constexpr int GuardResult = -77;

// Hops through the event queue a few times, so that events the steps queued
// run first. The dialog may be gone by then: `open` says whether it is not.
inline void EndLater(wxDialog* dialog, std::shared_ptr<bool> open, int hops)
{
    wxTheApp->CallAfter(
        [dialog, open, hops]
        {
            if (!*open || !dialog->IsModal())
                return;
            if (hops > 0)
                EndLater(dialog, open, hops - 1);
            else
                dialog->EndModal(GuardResult);
        });
}

inline int ShowWith(wxDialog& dialog, std::function<void()> steps)
{
    wxDialog* target = &dialog;
    auto open = std::make_shared<bool>(true);
    wxTheApp->CallAfter(
        [target, open, steps]
        {
            steps();
            EndLater(target, open, 10);
        });
    const int result = dialog.ShowModal();
    *open = false;
    return result;
}

// A click on a button of the dialog, as the button itself would send it.
inline void Click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// A key pressed in the dialog; true when no handler consumed it (it went on
// to the default processing).
inline bool PressKey(wxDialog& dialog, int keyCode, bool control = false)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = keyCode;
    event.SetControlDown(control);
    event.SetEventObject(&dialog);
    return !dialog.GetEventHandler()->ProcessEvent(event);
}

} // namespace DialogDriver
