// Drives a modal dialog from inside its own event loop: the steps run once
// the dialog is open (after its init-dialog handler), then the dialog is
// ended with GuardResult if neither the steps nor the events they queued
// ended it, so a failing test never leaves a dialog open. A DialogScript
// answers the dialogs a command shows, in order, or lets one show and
// drives it (Drive).
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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

// Answers the modal dialogs in order. A step returns the dialog's result,
// or wxID_NONE to let the dialog really show (the step then queues what is
// to be done inside it). A dialog beyond the script fails the test.
class DialogScript : public wxModalDialogHook
{
public:
    using Step = std::function<int(wxDialog*)>;
    DialogScript() { Register(); }
    ~DialogScript() override { Unregister(); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& Then(Step step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }
    // A step answered before every step already listed.
    DialogScript& First(Step step)
    {
        m_steps.push_front(std::move(step));
        return *this;
    }
    bool Finished() const { return m_steps.empty(); }
    std::vector<wxString> shown; // titles, "caption: text" for message boxes

protected:
    int Enter(wxDialog* dialog) override
    {
        shown.push_back(dialog->GetTitle());
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
            shown.back() = message->GetCaption() + ": " + message->GetMessage();
        if (m_steps.empty())
        {
            ADD_FAILURE() << "unexpected dialog: " << shown.back();
            return wxID_CANCEL;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        return step(dialog);
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<Step> m_steps;
};

// Lets the dialog show; once it runs, `steps` work its controls. A dialog
// the steps did not end is ended with GuardResult. A dialog of another type
// fails the test and is cancelled.
template <class Dialog> DialogScript::Step Drive(std::function<void(Dialog&)> steps)
{
    return [steps](wxDialog* dialog)
    {
        auto* typed = dynamic_cast<Dialog*>(dialog);
        EXPECT_NE(typed, nullptr) << "unexpected dialog: " << dialog->GetTitle();
        if (!typed)
            return int(wxID_CANCEL);
        auto open = std::make_shared<bool>(true);
        typed->Bind(wxEVT_DESTROY,
                    [open](wxWindowDestroyEvent& e)
                    {
                        *open = false;
                        e.Skip();
                    });
        wxTheApp->CallAfter(
            [typed, open, steps]
            {
                if (!*open)
                    return;
                steps(*typed);
                EndLater(typed, open, 10);
            });
        return int(wxID_NONE);
    };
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
