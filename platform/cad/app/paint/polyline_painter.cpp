// Polylines with widths as the drawing shows them: each segment a band from
// its start width to its end width, arcs following their bulges.
#include "cad/app/paint/paint_context.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cad/db/entities/polyline.h"
#include "cad/db/entities/polyline_2d.h"
#include "cad/db/entities/vertex.h"
#include "cad/ed/internal/pick_objects.h"
#include "cad/ge/point2d.h"

namespace standin::internal {
namespace {

// A vertex of a polyline drawn with widths, in the polyline's plane.
struct BandVertex {
  AcGePoint2d point;
  double bulge = 0.0;
  double startWidth = 0.0, endWidth = 0.0;
};

bool has_width(const std::vector<BandVertex>& vertices) {
  for (const BandVertex& v : vertices)
    if (v.startWidth != 0.0 || v.endWidth != 0.0) return true;
  return false;
}

std::vector<BandVertex> band_vertices(const AcDbPolyline& polyline) {
  std::vector<BandVertex> vertices(polyline.numVerts());
  for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
    polyline.getPointAt(i, vertices[i].point);
    polyline.getBulgeAt(i, vertices[i].bulge);
    polyline.getWidthsAt(i, vertices[i].startWidth, vertices[i].endWidth);
  }
  return vertices;
}

// The vertices of a simple 2D polyline; fitted and spline polylines draw
// their curve without widths.
std::vector<BandVertex> band_vertices(const AcDb2dPolyline& polyline) {
  std::vector<BandVertex> vertices;
  if (polyline.polyType() != AcDb::k2dSimplePoly) return vertices;
  for (AcDbObjectId id : polyline.standinVertexIds()) {
    const AcDb2dVertex* vertex = peek_object<AcDb2dVertex>(id);
    if (vertex == nullptr) continue;
    vertices.push_back({AcGePoint2d(vertex->position().x, vertex->position().y), vertex->bulge(),
                        vertex->startWidth(), vertex->endWidth()});
  }
  return vertices;
}

// A wide polyline: each segment a band from its start width to its end
// width, arcs following their bulge; plane maps the polyline's plane (its
// elevation included) to the world.
void paint_bands(const std::vector<BandVertex>& vertices, bool closed, const AcGeMatrix3d& plane, const Pen& pen,
                 const Context& ctx) {
  const std::size_t n = vertices.size();
  if (n < 2) return;
  const std::size_t segments = closed ? n : n - 1;
  const double tolerance = kChordTolerancePixels * ctx.unitsPerPixel();
  for (std::size_t i = 0; i < segments; ++i) {
    const AcGePoint2d p0 = vertices[i].point, p1 = vertices[(i + 1) % n].point;
    const double bulge = vertices[i].bulge, w0 = vertices[i].startWidth, w1 = vertices[i].endWidth;
    // Points along the segment in the polyline's plane, with the share of
    // the segment each lies at.
    std::vector<std::pair<AcGePoint2d, double>> along;
    const double cx = p1.x - p0.x, cy = p1.y - p0.y;
    const double chord = std::hypot(cx, cy);
    if (bulge == 0.0 || chord == 0.0) {
      along = {{p0, 0.0}, {p1, 1.0}};
    } else {
      const double halfChord = chord / 2.0, sagitta = std::fabs(bulge) * halfChord;
      const double radius = (halfChord * halfChord + sagitta * sagitta) / (2.0 * sagitta);
      const double sweep = 4.0 * std::atan(bulge);
      // The centre lies to the left of the chord for a counter-clockwise arc.
      const double side = bulge > 0 ? 1.0 : -1.0;
      const double mx = (p0.x + p1.x) / 2, my = (p0.y + p1.y) / 2;
      const double lx = -cy / chord * side, ly = cx / chord * side;
      const double centreX = mx + lx * (radius - sagitta), centreY = my + ly * (radius - sagitta);
      const double start = std::atan2(p0.y - centreY, p0.x - centreX);
      const double step = radius > tolerance ? 2.0 * std::acos(1.0 - tolerance / radius) : std::fabs(sweep);
      const int count = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), 2, 4096);
      for (int k = 0; k <= count; ++k) {
        const double a = start + sweep * k / count;
        along.push_back({AcGePoint2d(centreX + radius * std::cos(a), centreY + radius * std::sin(a)),
                         static_cast<double>(k) / count});
      }
    }
    std::vector<DevicePoint> points;
    for (const auto& [p, t] : along) points.push_back(ctx.device(plane * AcGePoint3d(p.x, p.y, 0.0)));
    const double pixelsPerUnit = 1.0 / ctx.unitsPerPixel();
    std::vector<DevicePoint> left, right;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const DevicePoint& prev = points[k == 0 ? 0 : k - 1];
      const DevicePoint& next = points[k + 1 < points.size() ? k + 1 : k];
      const double dx = next.x - prev.x, dy = next.y - prev.y;
      const double length = std::hypot(dx, dy);
      const double half = (w0 + (w1 - w0) * along[k].second) * pixelsPerUnit / 2.0;
      const double nx = length > 0 ? -dy / length * half : 0.0, ny = length > 0 ? dx / length * half : 0.0;
      left.push_back({points[k].x + nx, points[k].y + ny});
      right.push_back({points[k].x - nx, points[k].y - ny});
    }
    std::vector<DevicePoint> band = left;
    band.insert(band.end(), right.rbegin(), right.rend());
    ctx.canvas->fillRings({band}, pen.color);
    // Bands thinner than a pixel still show as their centre line.
    ctx.canvas->strokePolyline(points, false, 1.0, pen.color, nullptr);
  }
}

AcGeMatrix3d plane_at(const AcGeVector3d& normal, double elevation) {
  return AcGeMatrix3d::planeToWorld(normal) * AcGeMatrix3d::translation(AcGeVector3d(0.0, 0.0, elevation));
}

}  // namespace

bool paint_wide_polyline(const AcDbPolyline& polyline, const Pen& pen, const Context& ctx) {
  const std::vector<BandVertex> vertices = band_vertices(polyline);
  if (!has_width(vertices)) return false;
  paint_bands(vertices, polyline.isClosed(), plane_at(polyline.normal(), polyline.elevation()), pen, ctx);
  return true;
}

bool paint_wide_polyline(const AcDb2dPolyline& polyline, const Pen& pen, const Context& ctx) {
  const std::vector<BandVertex> vertices = band_vertices(polyline);
  if (!has_width(vertices)) return false;
  paint_bands(vertices, polyline.isClosed(), plane_at(polyline.normal(), polyline.elevation()), pen, ctx);
  return true;
}

}  // namespace standin::internal
