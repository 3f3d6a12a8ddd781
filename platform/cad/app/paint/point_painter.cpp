// Points as the drawing shows them: the PDMODE symbol at the PDSIZE size.
#include "cad/app/paint/paint_context.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/entities/point.h"

namespace standin::internal {

void paint_point(const AcDbPoint& point, const Pen& pen, const Context& ctx) {
  const int mode = ctx.db->variables().pdmode();
  const double pdsize = ctx.db->variables().pdsize();
  // PDSIZE 0 is 5% of the drawing area's height, negative a percentage of
  // it, positive drawing units.
  double size = 0.0;
  if (pdsize == 0.0) size = 0.05 * ctx.view->height;
  else if (pdsize < 0.0) size = -pdsize / 100.0 * ctx.view->height;
  else size = pdsize / ctx.unitsPerPixel();
  const double half = size / 2.0;
  const DevicePoint c = ctx.device(point.position());
  PixelCanvas& canvas = *ctx.canvas;
  if (canvas.isOutside(c.x - half - 1, c.y - half - 1, c.x + half + 1, c.y + half + 1)) return;
  auto line = [&](double x0, double y0, double x1, double y1) {
    canvas.strokePolyline({{c.x + x0, c.y + y0}, {c.x + x1, c.y + y1}}, false, pen.width, pen.color, nullptr);
  };
  switch (mode & 7) {
    case 0: canvas.plot(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)), pen.color); break;
    case 2:
      line(-half, 0, half, 0);
      line(0, -half, 0, half);
      break;
    case 3:
      line(-half, -half, half, half);
      line(-half, half, half, -half);
      break;
    case 4: line(0, 0, 0, -half); break;
    default: break;
  }
  if ((mode & 32) != 0) {
    std::vector<DevicePoint> ring;
    const int steps = std::max(16, static_cast<int>(half * 2));
    for (int i = 0; i < steps; ++i) {
      const double a = 2.0 * M_PI * i / steps;
      ring.push_back({c.x + half * std::cos(a), c.y + half * std::sin(a)});
    }
    canvas.strokePolyline(ring, true, pen.width, pen.color, nullptr);
  }
  if ((mode & 64) != 0)
    canvas.strokePolyline({{c.x - half, c.y - half}, {c.x + half, c.y - half}, {c.x + half, c.y + half},
                           {c.x - half, c.y + half}},
                          true, pen.width, pen.color, nullptr);
}

}  // namespace standin::internal
