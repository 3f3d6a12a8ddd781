// Viewport numbers, pixel and world points, acedTrans, and the fitting,
// zooming and panning of document views.
#include "cad/app/view_coordinates.h"

#include <cmath>
#include <limits>

#include "cad/app/host_document.h"
#include "cad/app/internal/view_fit.h"
#include "cad/db/database.h"
#include "cad/db/ent_list.h"
#include "cad/db/entities/entity.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/viewport_table.h"
#include "cad/ge/matrix3d.h"
#include "cad/ge/vector3d.h"
#include "win32/window.h"

namespace {

using standin::HostDocument;
using standin::ViewGeometry;

// Room left around the extents by a fit, as a fraction of their size on
// each side.
constexpr double kExtentsMargin = 0.05;

struct Box {
  double minX, minY, maxX, maxY;
};

bool client_size(const HostDocument& document, int& width, int& height) {
  RECT client{};
  if (document.viewWindow() == nullptr || !GetClientRect(document.viewWindow(), &client)) return false;
  width = client.right;
  height = client.bottom;
  return width > 0 && height > 0;
}

bool is_held(const HostDocument* document) {
  if (document == nullptr) return false;
  for (HostDocument* held : standin::documents())
    if (held == document) return true;
  return false;
}

// The view that shows the box whole, centred, with margin on each side.
// A box without width or height keeps the view's height.
ViewGeometry fitted(const HostDocument& document, const Box& box, double margin) {
  ViewGeometry view = document.view();
  view.centerX = (box.minX + box.maxX) / 2.0;
  view.centerY = (box.minY + box.maxY) / 2.0;
  double height = box.maxY - box.minY;
  int width = 0, pixels = 0;
  if (client_size(document, width, pixels)) height = std::max(height, (box.maxX - box.minX) * pixels / width);
  height *= 1.0 + 2.0 * margin;
  if (std::isfinite(height) && height > 0.0) view.height = height;
  return view;
}

bool usable(const AcDbExtents& extents) {
  const AcGePoint3d lo = extents.minPoint();
  const AcGePoint3d hi = extents.maxPoint();
  return !extents.isEmpty() && lo.y <= hi.y && std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) &&
         std::isfinite(hi.y);
}

Box box_of(const AcDbExtents& extents) {
  return {extents.minPoint().x, extents.minPoint().y, extents.maxPoint().x, extents.maxPoint().y};
}

// The extents of model space's entities, drawn or not.
AcDbExtents entity_extents(AcDbDatabase& database) {
  AcDbExtents all;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, database.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return all;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      AcDbExtents extents;
      if (entity->getGeomExtents(extents) == Acad::eOk && usable(extents)) all.addExt(extents);
      entity->close();
    }
    delete it;
  }
  space->close();
  return all;
}

AcDbExtents header_extents(const AcDbDatabase& database) {
  const auto lo = database.variables().extmin();
  const auto hi = database.variables().extmax();
  AcDbExtents extents;
  if (extents.set(AcGePoint3d(lo.x, lo.y, lo.z), AcGePoint3d(hi.x, hi.y, hi.z)) != Acad::eOk) return AcDbExtents();
  return extents;
}

Box limits_of(const AcDbDatabase& database) {
  const auto lo = database.variables().limmin();
  const auto hi = database.variables().limmax();
  return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
}

// Whether the record still holds what a new record holds: the host made it
// for a drawing that came without one, nobody saved a view in it.
bool is_as_made(const AcDbViewportTableRecord& record) {
  const AcDbViewportTableRecord made;
  return record.centerPoint() == made.centerPoint() && record.height() == made.height() &&
         record.target() == made.target() && record.viewDirection() == made.viewDirection() &&
         record.viewTwist() == made.viewTwist();
}

// The view the drawing was saved with: its "*Active" viewport, when that
// looks straight down (the only view this host draws).
bool saved_plan_view(AcDbDatabase& database, ViewGeometry& geometry) {
  AcDbViewportTable* table = nullptr;
  if (database.getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbViewportTableRecord* active = nullptr;
  const Acad::ErrorStatus es = table->getAt("*Active", active, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk) return false;
  const AcGeVector3d direction = active->viewDirection();
  const bool plan = direction.x == 0.0 && direction.y == 0.0 && direction.z > 0.0 && active->viewTwist() == 0.0 &&
                    !is_as_made(*active);
  // The centre is in display coordinates, whose origin is the target.
  const AcGePoint3d target = active->target();
  geometry = {target.x + active->centerPoint().x, target.y + active->centerPoint().y, active->height(),
              target.x, target.y, target.z};
  active->close();
  return plan;
}

// The current document's view, when windnum is its viewport.
const HostDocument* view_of(int windnum) {
  const HostDocument* document = standin::currentDocument();
  if (windnum != kHostModelViewportNumber || document == nullptr) return nullptr;
  return document;
}

// The matrix from the coordinate system rb names to the world's.
bool to_world(const resbuf* rb, AcGeMatrix3d& matrix) {
  if (rb == nullptr) return false;
  AcGeVector3d extrusion = AcGeVector3d::kZAxis;
  switch (rb->restype) {
    case RTSHORT:
      switch (rb->resval.rint) {
        case 0:
          matrix.setToIdentity();
          return true;
        case 1:
          return acdbUcsMatrix(matrix) && !matrix.isSingular();
        case 2: {
          const HostDocument* document = standin::currentDocument();
          if (document == nullptr) return false;
          const ViewGeometry& view = document->view();
          matrix.setToTranslation(AcGeVector3d(view.targetX, view.targetY, view.targetZ));
          return true;
        }
        default:
          return false;
      }
    case RT3DPOINT:
      extrusion.set(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
      break;
    case RTENAME: {
      // The entity's extrusion (group 210), as its data list gives it.
      standin::UniqueResbuf data(acdbEntGet(rb->resval.rlname));
      if (data == nullptr) return false;
      for (const resbuf* item = data.get(); item != nullptr; item = item->rbnext) {
        if (item->restype == 210) {
          extrusion.set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
          break;
        }
      }
      break;
    }
    default:
      return false;
  }
  if (!std::isfinite(extrusion.x) || !std::isfinite(extrusion.y) || !std::isfinite(extrusion.z) ||
      extrusion.isZeroLength()) {
    return false;
  }
  matrix = AcGeMatrix3d::planeToWorld(extrusion.normal());
  return true;
}

bool set_view(HostDocument* document, const ViewGeometry& view) {
  return is_held(document) && document->setView(view);
}

}  // namespace

int acedGetWinNum(int x, int y) {
  const HostDocument* document = standin::currentDocument();
  int width = 0, height = 0;
  if (document == nullptr || !client_size(*document, width, height)) return 0;
  const bool inside = x >= 0 && y >= 0 && x < width && y < height;
  return inside ? kHostModelViewportNumber : 0;
}

BOOL acedCoordFromPixelToWorld(int windnum, CPoint pt, ads_point ptOut) {
  const HostDocument* document = view_of(windnum);
  double x = 0.0, y = 0.0;
  if (document == nullptr || ptOut == nullptr || !standin::viewPixelToWorld(*document, pt, x, y)) return FALSE;
  ptOut[0] = x;
  ptOut[1] = y;
  ptOut[2] = document->view().targetZ;
  return TRUE;
}

BOOL acedCoordFromWorldToPixel(int windnum, const ads_point ptIn, CPoint& ptOut) {
  const HostDocument* document = view_of(windnum);
  int width = 0, height = 0;
  if (document == nullptr || ptIn == nullptr || !client_size(*document, width, height)) return FALSE;
  const ViewGeometry& view = document->view();
  const double pixelsPerUnit = height / view.height;
  const double x = std::round(width / 2.0 + (ptIn[0] - view.centerX) * pixelsPerUnit);
  const double y = std::round(height / 2.0 - (ptIn[1] - view.centerY) * pixelsPerUnit);
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  if (!(x >= kLow && x <= kHigh && y >= kLow && y <= kHigh)) return FALSE;
  ptOut.SetPoint(static_cast<int>(x), static_cast<int>(y));
  return TRUE;
}

int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result) {
  if (pt == nullptr || result == nullptr) return RTERROR;
  AcGeMatrix3d fromWorld, toWorld;
  if (!to_world(from, fromWorld) || !to_world(to, toWorld)) return RTERROR;
  const AcGeMatrix3d matrix = toWorld.inverse() * fromWorld;
  double out[3];
  if (disp != 0) {
    const AcGeVector3d v = matrix * AcGeVector3d(pt[0], pt[1], pt[2]);
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
  } else {
    const AcGePoint3d p = matrix * AcGePoint3d(pt[0], pt[1], pt[2]);
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
  }
  result[0] = out[0];
  result[1] = out[1];
  result[2] = out[2];
  return RTNORM;
}

namespace standin {

bool zoomExtents(HostDocument* document) {
  if (!is_held(document) || document->database() == nullptr) return false;
  AcDbDatabase& database = *document->database();
  AcDbExtents extents = entity_extents(database);
  if (!usable(extents)) extents = header_extents(database);
  if (usable(extents)) return document->setView(fitted(*document, box_of(extents), kExtentsMargin));
  return document->setView(fitted(*document, limits_of(database), 0.0));
}

bool zoomWindow(HostDocument* document, AcGePoint2d corner1, AcGePoint2d corner2) {
  if (!is_held(document)) return false;
  const Box box{std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y), std::max(corner1.x, corner2.x),
                std::max(corner1.y, corner2.y)};
  if (!(box.maxX > box.minX) || !(box.maxY > box.minY)) return false;
  return document->setView(fitted(*document, box, 0.0));
}

bool zoomScale(HostDocument* document, double factor) {
  if (!is_held(document) || !std::isfinite(factor) || factor <= 0.0) return false;
  ViewGeometry view = document->view();
  view.height /= factor;
  return set_view(document, view);
}

bool pan(HostDocument* document, double dx, double dy) {
  if (!is_held(document) || !std::isfinite(dx) || !std::isfinite(dy)) return false;
  ViewGeometry view = document->view();
  view.centerX -= dx;
  view.centerY -= dy;
  return set_view(document, view);
}

double currentViewScale() {
  const HostDocument* document = currentDocument();
  int width = 0, height = 0;
  if (document == nullptr || !client_size(*document, width, height)) return 1.0;
  return document->view().height / height;
}

}  // namespace standin

namespace standin::internal {

ViewGeometry initial_view(const HostDocument& document) {
  ViewGeometry view = document.view();
  AcDbDatabase* database = document.database();
  if (database == nullptr) return view;
  if (saved_plan_view(*database, view) && std::isfinite(view.height) && view.height > 0.0) return view;
  view = document.view();
  AcDbExtents extents = header_extents(*database);
  if (!usable(extents)) extents = entity_extents(*database);
  if (usable(extents)) return fitted(document, box_of(extents), kExtentsMargin);
  return fitted(document, limits_of(*database), 0.0);
}

double limits_view_height(const HostDocument& document) {
  if (document.database() == nullptr) return document.view().height;
  return fitted(document, limits_of(*document.database()), 0.0).height;
}

}  // namespace standin::internal
