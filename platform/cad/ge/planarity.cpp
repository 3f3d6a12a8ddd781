// Classification of point sets as planar, linear or non-planar.
#include "cad/ge/planarity.h"

#include "cad/ge/plane.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace standin::internal {
namespace {

// Finds two spanning directions by farthest-point searches and then measures the points against
// the plane they give. classifyPoints takes the point farthest from the first one, then the point
// farthest from the line through both, and stops early when either distance is within the
// tolerance. A plane that is written passes through set_plane, which lets oriented settle the
// normal's sign before it derives the foot point.
AcGeVector3d oriented(AcGeVector3d n) {
  constexpr double kZero = 1e-12;
  // A component within 1e-12 of zero does not decide the sign: (0, -1, 0) is judged by y and
  // becomes (0, 1, 0).
  const double key = std::fabs(n.z) > kZero ? n.z : std::fabs(n.y) > kZero ? n.y : n.x;
  return key < 0.0 ? -n : n;
}

void set_plane(AcGePlane& plane, const AcGePoint3d& through, const AcGeVector3d& normal) {
  const AcGeVector3d n = oriented(normal);
  // For a unit n, a point (1, 2, 5) with normal (0, 0, 1) gives the foot (0, 0, 5).
  const AcGePoint3d foot = AcGePoint3d::kOrigin + n * through.asVector().dotProduct(n);
  plane.set(foot, n);
}

}  // namespace
}  // namespace standin::internal

namespace standin::ge {

using namespace standin::internal;

Planarity classifyPoints(const AcGePoint3dArray& points, AcGePlane& plane, const AcGeTol& tol) {
  if (points.isEmpty()) {
    set_plane(plane, AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
    return Planarity::kLinear;
  }
  double magnitude = 0.0;
  for (const AcGePoint3d& p : points)
    magnitude = std::max({magnitude, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  // With coordinates near 1e6 the second term is about 1.4e-8.
  const double eps = std::max(tol.equalPoint(), 64.0 * std::numeric_limits<double>::epsilon() * magnitude);

  const AcGePoint3d p0 = points.first();
  AcGePoint3d p1 = p0;
  for (const AcGePoint3d& p : points)
    if (p.distanceTo(p0) > p1.distanceTo(p0)) p1 = p;
  if (p1.distanceTo(p0) <= eps) {
    set_plane(plane, p0, AcGeVector3d::kZAxis);
    return Planarity::kLinear;
  }
  const AcGeVector3d direction = (p1 - p0).normal();
  AcGePoint3d p2 = p0;
  double farthest = 0.0;
  for (const AcGePoint3d& p : points) {
    // Because direction has unit length, the cross product's length is the distance from the line.
    const double d = (p - p0).crossProduct(direction).length();
    if (d > farthest) {
      farthest = d;
      p2 = p;
    }
  }
  if (farthest <= eps) {
    AcGeVector3d normal = AcGeVector3d::kZAxis.orthoProject(direction);
    // A line along Z leaves nothing of the Z axis after projection, so another perpendicular is
    // taken.
    normal = normal.length() > 1e-12 ? normal.normal() : direction.perpVector();
    set_plane(plane, p0, normal);
    return Planarity::kLinear;
  }
  const AcGeVector3d normal = (p1 - p0).crossProduct(p2 - p0).normal();
  // This check comes before set_plane so that a failed classification does not overwrite the
  // caller's plane.
  for (const AcGePoint3d& p : points)
    if (std::fabs((p - p0).dotProduct(normal)) > eps) return Planarity::kNonPlanar;
  set_plane(plane, p0, normal);
  return Planarity::kPlanar;
}

}  // namespace standin::ge
