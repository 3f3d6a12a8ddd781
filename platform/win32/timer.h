// Timers. A timer's WM_TIMER is generated like WM_PAINT: when the queue has
// nothing else and the virtual clock (clock.h) has passed the timer's due
// time; at most one is pending per timer, and the next period starts when
// the timer expires.
//
//   SetTimer(hwnd, 1141, 500, nullptr);   // WM_TIMER wParam 1141 in 500 ms
//   standin::AdvanceClock(500);           // ... delivered here
//   KillTimer(hwnd, 1141);                // a one-shot timer kills itself
#pragma once

#include "win32/win32_types.h"

using TIMERPROC = void(CALLBACK*)(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

extern "C" {

// A window timer (hwnd given): creates or replaces the timer id of hwnd,
// which restarts with the new interval and procedure; returns id (1 for id
// 0). A thread timer (hwnd nullptr): replaces the thread timer id if one
// exists, otherwise creates one with a new id; returns the id. Intervals
// are clamped to USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM. With a procedure,
// DispatchMessageA of the WM_TIMER calls it with the tick count as time.
// Failure: 0 with ERROR_INVALID_WINDOW_HANDLE.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
// Removes the timer; a WM_TIMER not yet retrieved is not generated any
// more. Failure: FALSE with ERROR_INVALID_PARAMETER (no such timer).
BOOL KillTimer(HWND hwnd, UINT_PTR id);

}  // extern "C"
