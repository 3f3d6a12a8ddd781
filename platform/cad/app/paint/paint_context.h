// What the painters of the entity kinds share: the view and canvas an
// entity is drawn on, the transform and by-block properties of the block
// references it is drawn through, and its resolved pen.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/app/paint/drawing_painter.h"
#include "cad/app/paint/pixel_canvas.h"
#include "cad/db/object_id.h"
#include "cad/ge/matrix3d.h"
#include "cad/ge/point3d.h"

class AcDb2dPolyline;
class AcDbHatch;
class AcDbMText;
class AcDbPoint;
class AcDbPolyline;
class AcDbText;

namespace standin::internal {

// Curves are drawn as chords no farther than this from the curve.
inline constexpr double kChordTolerancePixels = 0.25;
// The lineweight LWDEFAULT gives (1/100 mm).
inline constexpr int kDefaultLineWeight = 25;

// What an entity inside a block reference takes from it.
struct Context {
  AcDbDatabase* db = nullptr;
  const PaintView* view = nullptr;
  PixelCanvas* canvas = nullptr;
  AcGeMatrix3d xform;
  bool transformed = false;
  double scale = 1.0;           // how much xform enlarges lengths
  AcDbObjectId blockLayer;      // layer "0" entities draw on this layer
  std::uint32_t byBlockColor = kModelForeground;
  int byBlockWeight = kDefaultLineWeight;
  AcDbObjectId byBlockLinetype;  // null: continuous
  int depth = 0;

  AcGePoint3d world(const AcGePoint3d& p) const { return transformed ? xform * p : p; }
  DevicePoint device(const AcGePoint3d& p) const { return view->toDevice(world(p)); }
  double unitsPerPixel() const { return view->unitsPerPixel / scale; }
};

// How an entity is drawn once its properties are resolved.
struct Pen {
  std::uint32_t color = kModelForeground;
  int lineWeight = kDefaultLineWeight;
  double width = 1.0;
  AcDbObjectId linetype;
  DashPattern dashes;
};

// The points in client pixels.
inline std::vector<DevicePoint> device_points(const std::vector<AcGePoint3d>& points, const Context& ctx) {
  std::vector<DevicePoint> out;
  out.reserve(points.size());
  for (const AcGePoint3d& p : points) out.push_back(ctx.device(p));
  return out;
}

// The painters of the kinds with more to them than their outline; each
// draws the entity with its resolved pen through ctx.
void paint_text(const AcDbText& text, const Pen& pen, const Context& ctx);
void paint_mtext(const AcDbMText& mtext, const Pen& pen, const Context& ctx);
void paint_hatch(const AcDbHatch& hatch, const Pen& pen, const Context& ctx);
// PDMODE's symbol at PDSIZE, from the drawing's variables.
void paint_point(const AcDbPoint& point, const Pen& pen, const Context& ctx);
// A polyline with widths as its bands; false (nothing drawn) for one
// without widths, which draws as its curve.
bool paint_wide_polyline(const AcDbPolyline& polyline, const Pen& pen, const Context& ctx);
bool paint_wide_polyline(const AcDb2dPolyline& polyline, const Pen& pen, const Context& ctx);

}  // namespace standin::internal
