// Waits until a window may take an answering key (Return, Enter, Space on a
// button): its map has reached the program and the key guard's hold time has
// passed since. A test that answers a window it has just opened waits here
// first, as a person reads the window first; the guard drops a key sent
// sooner, as it would a person's.
#pragma once

#include "Common/KeyGuard.h"
#include "tests/support/TestSupport.h"

#include <wx/stopwatch.h>
#include <wx/window.h>

namespace TestSupport
{

// True once the top-level window holding `widget` takes answering keys,
// false when it has not within `limitMs` (it was never shown).
inline bool WaitUntilKeyReady(WXWidget widget, long limitMs = 10000)
{
    wxStopWatch watch;
    while (!KeyGuard::TakesAnsweringKeys(widget))
    {
        if (watch.Time() > limitMs)
            return false;
        PumpEvents(5);
    }
    return true;
}

inline bool WaitUntilKeyReady(const wxWindow& window, long limitMs = 10000)
{
    return WaitUntilKeyReady(window.GetHandle(), limitMs);
}

} // namespace TestSupport
