// The current view's coordinates: viewport numbers, pixel and world
// points, conversion between the coordinate systems (acedTrans), and the
// zoom and pan of a document's view.
//
//   POINT cursor;                                     // client pixel of adsw_acadDocWnd()
//   int vp = acedGetWinNum(cursor.x, cursor.y);       // 2
//   ads_point p;
//   acedCoordFromPixelToWorld(vp, CPoint(cursor), p);   // WCS
//   resbuf wcs{nullptr, RTSHORT}, ucs{nullptr, RTSHORT};
//   wcs.resval.rint = 0;
//   ucs.resval.rint = 1;
//   acedTrans(p, &wcs, &ucs, 0, p);                   // now in the UCS
//
// Each document window shows one model-space viewport, number 2 (CVPORT),
// looking straight down the world Z axis: its display coordinate system
// (DCS) has the world's axes with its origin at the view's target point.
//
// Status: paper space and its display coordinates (acedTrans code 3,
// PSDCS) are not implemented: acedTrans answers RTERROR for them.
#pragma once

#include "cad/base/ads_types.h"
#include "cad/ge/point2d.h"
#include "framework/cpoint.h"
#include "win32/win32_types.h"

namespace standin {
class HostDocument;
}

// The viewport number of the model-space viewport of a document window.
inline constexpr int kHostModelViewportNumber = 2;

// The viewport under a pixel of the current document's view (client
// coordinates): 2 inside its client area, 0 outside it or with no document.
int acedGetWinNum(int x, int y);
// The world point under pixel pt (client coordinates of the current view)
// of viewport windnum, on the view's target plane. TRUE; FALSE (ptOut
// untouched) when windnum is not the current view's viewport or the view
// has no client area.
BOOL acedCoordFromPixelToWorld(int windnum, CPoint pt, ads_point ptOut);
// The pixel (client coordinates, rounded to the nearest) that shows world
// point ptIn in viewport windnum; the point's Z does not matter in a plan
// view. TRUE; FALSE (ptOut untouched) as above, or when the pixel lies
// beyond the range of an int.
BOOL acedCoordFromWorldToPixel(int windnum, const ads_point ptIn, CPoint& ptOut);

// Converts a point (disp 0) or a displacement (disp non-zero: turned, not
// moved) from one coordinate system to another. A system is a resbuf of
// type RTSHORT (0 WCS, 1 the current UCS, 2 DCS of the current view),
// RTENAME (the object coordinate system of that entity, from its extrusion
// direction; world coordinates for an entity without one) or RT3DPOINT (the
// object coordinate system of that extrusion direction). result may be pt.
// Success: RTNORM. Failure: RTERROR, result untouched: a null argument, a
// code other than 0, 1 or 2, an entity name that names no live entity, a
// zero extrusion, no current drawing for the UCS or no current view for the
// DCS, or a UCS whose axes are degenerate.
int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result);

namespace standin {

// The document's view fitted to its drawing's extents, computed from the
// entities of model space, or EXTMIN/EXTMAX when they give none, or the
// limits when neither does, with a margin of 5% of the extents around them.
bool zoomExtents(HostDocument* document);
// The view fitted to the window with these corners (world X and Y, in any
// order). false, the view unchanged, for a window without width and height.
bool zoomWindow(HostDocument* document, AcGePoint2d corner1, AcGePoint2d corner2);
// The view magnified by factor about its centre (2: everything twice as
// large). false for a factor that is not positive and finite.
bool zoomScale(HostDocument* document, double factor);
// Moves the drawing in the view by (dx, dy) drawing units, as the PAN
// command's displacement does: the view's centre moves the other way.
bool pan(HostDocument* document, double dx, double dy);
// Every one of these: false, nothing changed, for a document the host does
// not hold.

// Drawing units per pixel of the current document's view; 1.0 with no
// document or a view without client area.
double currentViewScale();

}  // namespace standin
