// The host's status bar: child kHostStatusBarId of the main frame, with its
// panes as child windows: the coordinate display, then one push-like
// toggle per drawing mode, placed from the left edge. What lies right of
// the last pane is free for buttons other modules add; the bar itself
// leaves it empty.
//
//   HWND bar = standin::hostStatusBarWindow();
//   HWND snap = GetDlgItem(bar, kStatusPaneFirstModeId);    // "SNAP"
#pragma once

#include "cad/rx/host_profile.h"
#include "win32/win32_types.h"

inline constexpr int kStatusPaneCoordinatesId = 0x100;
// Mode toggles are numbered from here in their order on the bar.
inline constexpr int kStatusPaneFirstModeId = 0x101;

// Placement of the panes inside the bar's client area.
inline constexpr int kStatusPaneMargin = 2;
inline constexpr int kStatusPaneCoordinatesWidth = 190;

namespace standin {

// The mode toggles the bar of that host shows, left to right: SNAP GRID
// ORTHO POLAR OSNAP OTRACK LWT MODEL, with DYN before LWT from 2006 on.
// Returns their number; names receives at most capacity of them.
int statusBarModeNames(HostVersion version, const char** names, int capacity);
// The width of a mode toggle with that caption.
int statusPaneWidth(const char* caption);

}  // namespace standin
