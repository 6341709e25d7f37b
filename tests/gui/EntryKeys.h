// Keys typed into a text entry as a user types them.
#pragma once

#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

// The keys typed into the entry over its whole text, as a user does after a
// click into it and Ctrl+A.
inline void TypeInto(wxTextCtrl* entry, const char* keys)
{
    entry->SetFocus();
    ASSERT_TRUE(Waits::Until([entry] { return wxWindow::FindFocus() == entry; },
                             "the keyboard focus in the entry"))
        << "the display gives no keyboard focus";
    entry->SelectAll();
    wxUIActionSimulator keyboard;
    for (const char* key = keys; *key; ++key)
        keyboard.Char(*key);
    // The keys have reached the entry once the display has caught up.
    Waits::DisplayCaughtUp();
}
