// Waits until a window may take an answering key (Return, Enter, Space on a
// button): its map has reached the program and the key guard's hold time has
// passed since. A test that answers a window it has just opened waits here
// first, as a person reads the window first; the guard drops a key sent
// sooner, as it would a person's.
#pragma once

#include "Common/KeyGuard.h"
#include "tests/support/Waits.h"

#include <wx/window.h>

namespace TestSupport
{

// True once the top-level window holding `widget` takes answering keys;
// false, the wait failed, when it has not within the waits' cap (it was
// never shown). The guard's clock opens it: the wait looks every 5 ms.
inline bool WaitUntilKeyReady(WXWidget widget)
{
    return Waits::Until([widget] { return KeyGuard::TakesAnsweringKeys(widget); },
                        "the window to take answering keys (its map seen, the key guard's "
                        "hold time passed)",
                        5);
}

inline bool WaitUntilKeyReady(const wxWindow& window)
{
    return WaitUntilKeyReady(window.GetHandle());
}

} // namespace TestSupport
