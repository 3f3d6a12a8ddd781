// Object coordinate systems: the arbitrary-axis frame of a normal, in
// which DXF stores the points of planar entities.
#pragma once

#include "cad/base/ads_types.h"
#include "cad/ge/matrix3d.h"

namespace standin::internal {

inline AcGePoint3d ocs_to_world(const AcGePoint3d& p, const AcGeVector3d& normal) {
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
