// Stand-in controls of the window system as a whole: what tests and the host
// program set up around the Win32 calls.
#pragma once

#include <cstddef>

namespace standin {

constexpr int kDefaultScreenWidth = 1280;
constexpr int kDefaultScreenHeight = 1024;

// Returns the window system to its state at start-up: unhooks every hook,
// destroys every window (their procedures receive the usual destruction
// messages), unregisters every application class, drops timers, queued
// messages and input, clears focus, capture, key state and the idle handler,
// puts the cursor at (0, 0), restores the default screen size, double-click
// time and real-time mode off. Registered message identifiers and the clock's
// value stay, as they would in a running process. Handles of destroyed
// windows are never reused.
void ResetWindowSystem();

// The windows that exist now, the desktop not counted: every window created
// and not yet destroyed, whatever its owner. A soak test compares it before
// and after a run.
std::size_t LiveWindowCount();

// Sets the size of the screen: the desktop window's rectangle and
// SM_CXSCREEN / SM_CYSCREEN. Values below 1 are taken as 1.
void SetScreenSize(int width, int height);

}  // namespace standin
