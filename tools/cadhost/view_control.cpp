// World and screen coordinates of the current view, and zooming it, through
// the host's own conversions and zoom.
#include "view_control.h"

#include "cad/app/host_application.h"
#include "cad/app/host_document.h"
#include "cad/app/view_coordinates.h"
#include "win32/window.h"

namespace cadhost {

namespace {

bool InsideClient(HWND view, POINT pixel) {
  RECT client{};
  return GetClientRect(view, &client) && pixel.x >= 0 && pixel.y >= 0 && pixel.x < client.right &&
         pixel.y < client.bottom;
}

}  // namespace

bool WorldToScreen(double x, double y, POINT& screen) {
  HWND view = adsw_acadDocWnd();
  const ads_point world = {x, y, 0.0};
  CPoint pixel;
  if (view == nullptr || !acedCoordFromWorldToPixel(kHostModelViewportNumber, world, pixel) ||
      !InsideClient(view, pixel))
    return false;
  POINT point = pixel;
  if (!ClientToScreen(view, &point)) return false;
  screen = point;
  return true;
}

bool ScreenToWorld(POINT screen, double world[3]) {
  HWND view = adsw_acadDocWnd();
  POINT pixel = screen;
  if (view == nullptr || !ScreenToClient(view, &pixel)) return false;
  const int viewport = acedGetWinNum(pixel.x, pixel.y);
  ads_point point = {0.0, 0.0, 0.0};
  if (viewport == 0 || !acedCoordFromPixelToWorld(viewport, CPoint(pixel), point)) return false;
  for (int i = 0; i < 3; ++i) world[i] = point[i];
  return true;
}

double UnitsPerPixel() {
  return standin::currentDocument() == nullptr ? 0.0 : standin::currentViewScale();
}

bool ZoomWindow(double x1, double y1, double x2, double y2) {
  standin::HostDocument* document = standin::currentDocument();
  return document != nullptr &&
         standin::zoomWindow(document, AcGePoint2d(x1, y1), AcGePoint2d(x2, y2));
}

bool ZoomExtents() {
  standin::HostDocument* document = standin::currentDocument();
  return document != nullptr && standin::zoomExtents(document);
}

}  // namespace cadhost
