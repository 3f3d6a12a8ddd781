// How far a pick point lies from what an entity shows, measured in the view
// plane: the stand-in's views look down the world Z axis, so a pick is a
// line along Z and distances are taken in world X and Y.
#pragma once

#include <algorithm>
#include <cmath>

#include "cad/db/entities/outline.h"

class AcGeMatrix3d;

namespace standin::internal {

// An axis-aligned box in the view plane.
struct ViewBox {
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;

  void add(const ViewBox& other) {
    minX = std::min(minX, other.minX);
    minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX);
    maxY = std::max(maxY, other.maxY);
  }
  // 0 inside or on the box.
  double distanceTo(double x, double y) const {
    const double dx = x < minX ? minX - x : (x > maxX ? x - maxX : 0.0);
    const double dy = y < minY ? minY - y : (y > maxY ? y - maxY : 0.0);
    return std::hypot(dx, dy);
  }
  // The box test a query makes before the exact distance.
  bool isWithin(double x, double y, double margin) const {
    return x >= minX - margin && x <= maxX + margin && y >= minY - margin && y <= maxY + margin;
  }
};

// The box around the bounded paths of the outline; false when it has no
// bounded point.
bool view_box_of(const EntityOutline& outline, ViewBox& box);
// True when one of the outline's paths is a ray or a construction line.
bool has_unbounded_path(const EntityOutline& outline);

// The distance in the view plane from (x, y) to the path with its points
// moved by xform (nullptr: as they are): to its nearest segment, or point
// for a path of one point; 0 inside a filled closed path. Infinity for a
// path without points.
double view_distance(const EntityOutline::Path& path, const AcGeMatrix3d* xform, double x, double y);
// The smallest view_distance over the outline's paths, where filled paths
// make one area by the even-odd rule: a filled path inside another is a
// hole (an island of a hatch).
double view_distance(const EntityOutline& outline, const AcGeMatrix3d* xform, double x, double y);

}  // namespace standin::internal
