// Object coordinate systems: the arbitrary-axis frame of a normal, in
// which DXF stores the points of planar entities.
#pragma once

#include <cmath>

#include "cad/base/ads_types.h"
#include "cad/ge/matrix3d.h"

namespace standin::internal {

inline AcGePoint3d ocs_to_world(const AcGePoint3d& p, const AcGeVector3d& normal) {
  // The frame of the Z axis is the world's, and nearly every entity has it:
  // the sums the matrix would make, without building it (adding +0 is what
  // turns a -0 into +0 there).
  if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0 && std::isfinite(p.x) && std::isfinite(p.y) &&
      std::isfinite(p.z)) {
    return AcGePoint3d(p.x + 0.0, p.y + 0.0, p.z + 0.0);
  }
  return AcGeMatrix3d::planeToWorld(normal) * p;
}
inline AcGePoint3d world_to_ocs(const AcGePoint3d& p, const AcGeVector3d& normal) {
  return AcGeMatrix3d::worldToPlane(normal) * p;
}
// The unit normal, or kind refused: a zero vector is not a normal.
inline bool take_normal(const resbuf& rb, AcGeVector3d& normal) {
  const AcGeVector3d v(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  if (v.isZeroLength()) return false;
  normal = v.normal();
  return true;
}
inline AcGePoint3d point_of(const resbuf& rb) {
  return AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}
// Whether a matrix keeps circles circles: a rotation or reflection times
// one scale factor.
inline bool is_uniform(const AcGeMatrix3d& m) { return m.isUniScaledOrtho(); }
inline double uniform_scale(const AcGeMatrix3d& m) {
  AcGeVector3d x = AcGeVector3d::kXAxis;
  x.transformBy(m);
  return x.length();
}

}  // namespace standin::internal
