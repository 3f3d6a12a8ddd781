// The current document's view as the host program drives it: world points
// to screen pixels and back, and zooming.
#pragma once

#include "win32/win32_types.h"

namespace cadhost {

// The screen pixel that shows the world point in the current document's
// view. false when no document is open or the point lies outside the
// view's client area; `screen` untouched.
bool WorldToScreen(double x, double y, POINT& screen);
// The world point a screen pixel of the current document's view shows, on
// the view's target plane. false when no document is open or the pixel is
// outside the view; `world` untouched.
bool ScreenToWorld(POINT screen, double world[3]);
// Drawing units per pixel of the current view; 0 with no document.
double UnitsPerPixel();

// ZOOM Extents and ZOOM Window on the current document's view. false when
// no document is open or the view refuses the result.
bool ZoomExtents();
bool ZoomWindow(double x1, double y1, double x2, double y2);

}  // namespace cadhost
