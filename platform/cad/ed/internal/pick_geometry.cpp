// Distances from a pick point to outline paths in the view plane.
#include "cad/ed/internal/pick_geometry.h"

#include "cad/ge/matrix3d.h"

#include <limits>

namespace standin::internal {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Flat {
  double x, y;
};

Flat flat(const AcGePoint3d& p, const AcGeMatrix3d* xform) {
  if (xform == nullptr) return {p.x, p.y};
  const AcGePoint3d moved = *xform * p;
  return {moved.x, moved.y};
}

// Distance from (x, y) to the points a + t (b - a) with t in [low, high].
double to_line(Flat a, Flat b, double x, double y, double low, double high) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = 0.0;
  // A zero-length segment, or one seen end on, is its first point.
  if (length2 > 0.0) t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, low, high);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

}  // namespace

bool view_box_of(const EntityOutline& outline, ViewBox& box) {
  bool any = false;
  ViewBox found;
  for (const EntityOutline::Path& path : outline.paths) {
    if (!path.isBounded()) continue;
    for (const AcGePoint3d& p : path.points) {
      if (!any) {
        found = {p.x, p.y, p.x, p.y};
        any = true;
      } else {
        found.add({p.x, p.y, p.x, p.y});
      }
    }
  }
  if (any) box = found;
  return any;
}

bool has_unbounded_path(const EntityOutline& outline) {
  for (const EntityOutline::Path& path : outline.paths)
    if (!path.isBounded()) return true;
  return false;
}

namespace {

struct PathMeasure {
  double distance = kInfinity;
  // The point is inside the path taken as closed (even-odd rule).
  bool inside = false;
};

PathMeasure measure(const EntityOutline::Path& path, const AcGeMatrix3d* xform, double x, double y) {
  PathMeasure m;
  const std::size_t n = path.points.size();
  if (n == 0) return m;
  if (!path.isBounded()) {
    const Flat a = flat(path.points[0], xform);
    const Flat b = n > 1 ? flat(path.points[1], xform) : a;
    const bool ray = path.reach == EntityOutline::Path::Reach::kRay;
    m.distance = to_line(a, b, x, y, ray ? 0.0 : -kInfinity, kInfinity);
    return m;
  }
  Flat previous = flat(path.points[0], xform);
  if (n == 1) {
    m.distance = std::hypot(x - previous.x, y - previous.y);
    return m;
  }
  const Flat first = previous;
  auto edge = [&](Flat a, Flat b) {
    m.distance = std::min(m.distance, to_line(a, b, x, y, 0.0, 1.0));
    // Count the edges a ray from the point towards +X crosses.
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) m.inside = !m.inside;
  };
  for (std::size_t i = 1; i < n; ++i) {
    const Flat next = flat(path.points[i], xform);
    edge(previous, next);
    previous = next;
  }
  if (path.closed) edge(previous, first);
  return m;
}

bool is_area(const EntityOutline::Path& path) { return path.closed && path.filled; }

}  // namespace

double view_distance(const EntityOutline::Path& path, const AcGeMatrix3d* xform, double x, double y) {
  const PathMeasure m = measure(path, xform, x, y);
  return is_area(path) && m.inside ? 0.0 : m.distance;
}

double view_distance(const EntityOutline& outline, const AcGeMatrix3d* xform, double x, double y) {
  double best = kInfinity;
  bool inside = false;
  for (const EntityOutline::Path& path : outline.paths) {
    const PathMeasure m = measure(path, xform, x, y);
    best = std::min(best, m.distance);
    if (is_area(path) && m.inside) inside = !inside;
  }
  return inside ? 0.0 : best;
}

}  // namespace standin::internal
