// The command-line window on the screen: the last lines of what the
// command line received, as the user reads them below the drawing.
#pragma once

#include "win32/win32_types.h"

namespace standin {

// Asks the command-line window to repaint when its text changed since it
// last painted. Whatever shows the screen (a picture, the window on the
// desktop) calls this first; the paint itself waits for the message loop.
void refreshCommandLineWindow();

}  // namespace standin

namespace standin::internal {

// WM_PAINT of the command-line window: the last lines that fit, bottom
// line last, in the window's colours.
void paint_command_line(HWND hwnd);

}  // namespace standin::internal
