// The virtual clock. Time stands still unless it is advanced: tests and
// scripts advance it explicitly and the message loop runs at every timer due
// on the way, so a timer fires at exactly the virtual time it is due and
// nothing depends on how fast the machine is. The interactive host may let
// the clock follow real time instead.
//
//   SetTimer(hwnd, 1, 100, nullptr);
//   standin::AdvanceClock(250);   // WM_TIMER dispatched at 100 and 200
//   DWORD now = GetTickCount();   // 250 ms later than before
#pragma once

#include "win32/win32_types.h"

extern "C" {

// Milliseconds of the clock, wrapping at 2^32 as on Win32.
DWORD GetTickCount();
DWORD timeGetTime();

}  // extern "C"

namespace standin {

// Lets ms milliseconds pass: dispatches what is ready now, then steps the
// clock to each timer expiry within the span, in due order, dispatching at
// each, and finally to the end of the span, dispatching once more. A nested
// wait inside a handler (a modal loop's GetMessageA) may let more time pass.
void AdvanceClock(DWORD ms);
// true: the clock runs with real time from its current value on (and
// GetMessageA really waits); false: it stands still again at its current
// value.
void FollowRealTime(bool follow);
bool IsFollowingRealTime();

}  // namespace standin
