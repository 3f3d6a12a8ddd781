// Regions: normalised profiles placed in space, measured exactly.
#include "cad/modeler/region.h"

#include "cad/modeler/internal/area_moments.h"
#include "cad/modeler/internal/inertia.h"
#include "cad/modeler/internal/similarity.h"

#include <algorithm>
#include <cmath>

namespace standin::modeler {
namespace {

using internal::AreaMoments;

// Holes are added, not subtracted: normalizeProfile leaves the outer loop counter-clockwise and
// the holes clockwise, so a hole's moments come out negative. A 4 x 3 plate with a hole of radius
// 0.5 has area 12 - 0.785 = 11.215. A profile that skipped normalising would give wrong sums here.
AreaMoments profile_moments(const Profile& profile, const AcGePoint2d& origin) {
  AreaMoments m = internal::loop_moments(profile.outer, origin);
  for (const ProfileLoop& hole : profile.holes) m += internal::loop_moments(hole, origin);
  return m;
}

// Lengths carry no sign, so hole edges lengthen the total whatever their orientation: the same
// plate gives 14 + 3.142 = 17.142.
double profile_perimeter(const Profile& profile) {
  double total = internal::loop_perimeter(profile.outer);
  for (const ProfileLoop& hole : profile.holes) total += internal::loop_perimeter(hole);
  return total;
}

}  // namespace

Acad::ErrorStatus Region::create(const Profile& profile) { return create(profile, AcGePlane::kXYPlane); }

Acad::ErrorStatus Region::create(const Profile& profile, const AcGePlane& plane) {
  AcGePoint3d origin;
  AcGeVector3d u;
  AcGeVector3d v;
  plane.getCoordSystem(origin, u, v);
  // The cross product does two jobs: a zero result exposes parallel or zero axes, and otherwise it
  // becomes the placement's third axis.
  const AcGeVector3d n = u.crossProduct(v);
  if (n.isZeroLength() || !std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
    return Acad::eInvalidInput;
  // Normalising into a local keeps the old region intact if the profile is rejected. On success
  // the placement is replaced too, so earlier transformations are dropped.
  Profile normalized;
  const Acad::ErrorStatus es = normalizeProfile(profile, normalized);
  if (es != Acad::eOk) return es;
  m_profile = std::move(normalized);
  m_placement.setCoordSystem(origin, u, v, n);
  return Acad::eOk;
}

Acad::ErrorStatus Region::transformBy(const AcGeMatrix3d& matrix) {
  // The matrix is checked before emptiness, so a bad matrix reports its own error even on an empty
  // region.
  const Acad::ErrorStatus es = internal::check_similarity(matrix);
  if (es != Acad::eOk) return es;
  if (isNull()) return Acad::eNotApplicable;
  // Pre-multiplying applies the new map after those already in the placement. The profile's own
  // coordinates stay as they are, so each query must bring in the placement itself.
  m_placement.preMultBy(matrix);
  return Acad::eOk;
}

Acad::ErrorStatus Region::getArea(double& area) const {
  if (isNull()) return Acad::eNotApplicable;
  const double s = internal::similarity_scale(m_placement);
  // Area grows with the square of the scale: a 4 x 3 rectangle scaled by 2 gives 4 * 12 = 48. The
  // origin does not affect the area; a vertex of the loop keeps the numbers small.
  area = s * s * profile_moments(m_profile, m_profile.outer.front().point).a;
  return Acad::eOk;
}

Acad::ErrorStatus Region::getPerimeter(double& perimeter) const {
  if (isNull()) return Acad::eNotApplicable;
  perimeter = internal::similarity_scale(m_placement) * profile_perimeter(m_profile);
  return Acad::eOk;
}

Acad::ErrorStatus Region::getPlane(AcGePlane& plane) const {
  if (isNull()) return Acad::eNotApplicable;
  AcGePoint3d origin;
  AcGeVector3d x;
  AcGeVector3d y;
  AcGeVector3d z;
  m_placement.getCoordSystem(origin, x, y, z);
  // The normal follows from x and y, and z is dropped on purpose: after a reflection the
  // placement's z can point against x cross y.
  plane.set(origin, x, y);
  return Acad::eOk;
}

Acad::ErrorStatus Region::getCentroid(AcGePoint3d& centroid) const {
  if (isNull()) return Acad::eNotApplicable;
  const AcGePoint2d ref = m_profile.outer.front().point;
  const AreaMoments m = profile_moments(m_profile, ref);
  // The moments are taken about ref, so ref is added back before placing. For a 4 x 3 rectangle
  // starting at (100, 100), sx / a = 24 / 12 = 2 and sy / a = 18 / 12 = 1.5, giving (102, 101.5).
  centroid = m_placement * AcGePoint3d(ref.x + m.sx / m.a, ref.y + m.sy / m.a, 0.0);
  return Acad::eOk;
}

Acad::ErrorStatus Region::getExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  if (isNull()) return Acad::eNotApplicable;
  // The holes lie inside the outer loop.
  bool empty = true;
  AcGePoint3d lo;
  AcGePoint3d hi;
  internal::extend_by_loop(m_profile.outer, 0.0, m_placement, lo, hi, empty);
  minPoint = lo;
  maxPoint = hi;
  return Acad::eOk;
}

Acad::ErrorStatus Region::getAreaProperties(AreaProperties& props) const {
  AcGePlane own;
  const Acad::ErrorStatus es = getPlane(own);
  if (es != Acad::eOk) return es;
  return getAreaProperties(own, props);
}

Acad::ErrorStatus Region::getAreaProperties(const AcGePlane& frame, AreaProperties& props) const {
  // This test lets the two statuses below be discarded, since getPlane and getExtents fail only on
  // an empty region.
  if (isNull()) return Acad::eNotApplicable;
  AcGePlane own;
  (void)getPlane(own);
  AcGePoint3d lo3;
  AcGePoint3d hi3;
  (void)getExtents(lo3, hi3);
  // Rounding error grows with distance from the origin, so the point tolerance does too: a corner
  // 1e6 away allows 1e-6.
  const double magnitude = std::max({1.0, lo3.asVector().length(), hi3.asVector().length()});
  const AcGeTol tol(std::max(AcGeContext::gTol.equalPoint(), 1e-12 * magnitude), 1e-10);
  if (!frame.isCoplanarTo(own, tol)) return Acad::eNonCoplanarGeometry;

  // Profile coordinates to frame coordinates: q = C p + t.
  AcGePoint3d fo;
  AcGeVector3d fu;
  AcGeVector3d fv;
  frame.getCoordSystem(fo, fu, fv);
  AcGeMatrix3d toFrame;
  // The matrix is first built as frame to world, then inverted to give world to frame.
  toFrame.setCoordSystem(fo, fu, fv, fu.crossProduct(fv));
  toFrame.invert();
  const AcGePoint2d ref = m_profile.outer.front().point;
  // Read from the right: shift by ref, place in the world, then express in the frame. The shift
  // matches the moments below, which are measured about ref.
  const AcGeMatrix3d map = toFrame * m_placement * AcGeMatrix3d::translation({ref.x, ref.y, 0.0});
  const AreaMoments local = profile_moments(m_profile, ref);
  const AreaMoments m = local.mapped(map.entry[0][0], map.entry[0][1], map.entry[1][0], map.entry[1][1],
                                     AcGeVector2d(map.entry[0][3], map.entry[1][3]));
  AreaProperties result;
  internal::fill_area_properties(m, result);
  result.perimeter = internal::similarity_scale(m_placement) * profile_perimeter(m_profile);
  bool empty = true;
  AcGePoint3d lo;
  AcGePoint3d hi;
  // The loop holds plain profile coordinates, so this map must leave out the shift by ref that the
  // moments needed.
  internal::extend_by_loop(m_profile.outer, 0.0, toFrame * m_placement, lo, hi, empty);
  result.extentsLow.set(lo.x, lo.y);
  result.extentsHigh.set(hi.x, hi.y);
  props = result;
  return Acad::eOk;
}

}  // namespace standin::modeler
