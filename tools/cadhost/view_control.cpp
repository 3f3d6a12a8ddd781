// World and screen coordinates of the current view, and zooming it.
#include "view_control.h"

#include <algorithm>
#include <cmath>

#include "cad/app/host_document.h"
#include "cad/db/database.h"
#include "cad/db/entities/entity.h"
#include "cad/db/tables/block_table.h"
#include "win32/window.h"

namespace cadhost {

namespace {

bool ViewClient(const standin::HostDocument*& document, RECT& client) {
  document = standin::currentDocument();
  if (document == nullptr || document->viewWindow() == nullptr) return false;
  if (!GetClientRect(document->viewWindow(), &client)) return false;
  return client.right > 0 && client.bottom > 0;
}

}  // namespace

bool WorldToScreen(double x, double y, POINT& screen) {
  const standin::HostDocument* document = nullptr;
  RECT client{};
  if (!ViewClient(document, client)) return false;
  const standin::ViewGeometry& view = document->view();
  const double unitsPerPixel = view.height / client.bottom;
  const double px = std::floor(client.right / 2.0 + (x - view.centerX) / unitsPerPixel);
  const double py = std::floor(client.bottom / 2.0 - (y - view.centerY) / unitsPerPixel);
  if (!(px >= 0 && px < client.right && py >= 0 && py < client.bottom)) return false;
  POINT point{static_cast<LONG>(px), static_cast<LONG>(py)};
  if (!ClientToScreen(document->viewWindow(), &point)) return false;
  screen = point;
  return true;
}

bool ScreenToWorld(POINT screen, double& x, double& y) {
  const standin::HostDocument* document = nullptr;
  RECT client{};
  if (!ViewClient(document, client)) return false;
  POINT pixel = screen;
  if (!ScreenToClient(document->viewWindow(), &pixel)) return false;
  if (pixel.x < 0 || pixel.y < 0 || pixel.x >= client.right || pixel.y >= client.bottom)
    return false;
  return standin::viewPixelToWorld(*document, pixel, x, y);
}

double UnitsPerPixel() {
  const standin::HostDocument* document = nullptr;
  RECT client{};
  if (!ViewClient(document, client)) return 0.0;
  return document->view().height / client.bottom;
}

bool ZoomWindow(double x1, double y1, double x2, double y2) {
  const standin::HostDocument* current = nullptr;
  RECT client{};
  if (!ViewClient(current, client)) return false;
  standin::HostDocument* document = standin::currentDocument();
  const double width = std::abs(x2 - x1);
  const double height = std::abs(y2 - y1);
  const double aspect = static_cast<double>(client.right) / client.bottom;
  standin::ViewGeometry view;
  view.centerX = (x1 + x2) / 2.0;
  view.centerY = (y1 + y2) / 2.0;
  view.height = std::max(height, width / aspect);
  return document->setView(view);
}

bool ZoomExtents() {
  standin::HostDocument* document = standin::currentDocument();
  if (document == nullptr) return false;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, document->database()->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
    return false;
  AcDbExtents all;
  for (AcDbObjectId id : space->standinEntityIds()) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents extents;
    if (entity->getGeomExtents(extents) == Acad::eOk) all.addExt(extents);
    entity->close();
  }
  space->close();
  if (all.isEmpty()) return false;
  const AcGePoint3d low = all.minPoint(), high = all.maxPoint();
  return ZoomWindow(low.x, low.y, high.x, high.y);
}

}  // namespace cadhost
