// Circular arcs of space: closed forms for length, area and extents.
#include "cad/ge/circ_arc3d.h"

#include "cad/ge/internal/conic.h"
#include "cad/ge/matrix3d.h"
#include "cad/ge/plane.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace standin::internal;

namespace {
// Holds an arc of space as a centre, a radius, two perpendicular unit axes and an angle range kept
// as start plus sweep. The setters and constructors establish that frame, and evaluation,
// projection, area and extents are then computed from it, with the second in-plane axis derived on
// demand from normal and reference vector. A NaN radius marks an arc that does not exist, so
// several tests are written as negated comparisons, which NaN also fails.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

AcGeCircArc3d::AcGeCircArc3d() = default;

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) {
  set(center, normal, radius);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                             double radius, double startAngle, double endAngle) {
  set(center, normal, refVec, radius, startAngle, endAngle);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& secondPoint,
                             const AcGePoint3d& endPoint) {
  const AcGeVector3d a = secondPoint - startPoint;
  const AcGeVector3d b = endPoint - startPoint;
  const AcGeVector3d axb = a.crossProduct(b);
  const double scale = std::max(a.lengthSqrd(), b.lengthSqrd());
  // The cross product and the squared lengths both grow with the square of the size, so the test
  // is independent of the drawing's scale. Coincident points give 0 > 0 and also land here.
  if (!(axb.length() > 1e-14 * scale)) {
    m_center = startPoint;
    m_radius = kNaN;
    return;
  }
  // Circumcentre: ((|a|^2 b - |b|^2 a) x (a x b)) / (2 |a x b|^2) from startPoint.
  const AcGeVector3d offset = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(axb) / (2.0 * axb.lengthSqrd());
  m_center = startPoint + offset;
  m_radius = offset.length();
  // Turning from a to b is counter-clockwise about a x b, so that normal
  // makes the arc run through secondPoint.
  m_normal = axb.normal();
  // With the reference vector at startPoint the arc starts at angle 0, and only the end angle is
  // left to find.
  m_ref = (startPoint - m_center) / m_radius;
  m_start = 0.0;
  const AcGeVector3d e = endPoint - m_center;
  const double sweep = std::atan2(e.dotProduct(sideVec()), e.dotProduct(m_ref));
  // atan2 gives at most half a turn either way, so a negative angle means a sweep beyond 180
  // degrees. For (1,0,0), (0,1,0), (0,-1,0) the normal is +Z, atan2(-1, 0) is -90 degrees, and the
  // sweep becomes 270.
  m_sweep = sweep <= 0.0 ? sweep + kTwoPi : sweep;
}

AcGeEntity3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& matrix) {
  m_center.transformBy(matrix);
  if (!matrix.isUniScaledOrtho()) {
    m_radius = kNaN;
    return *this;
  }
  // The side vector is read before m_ref changes, since it is computed from it. Rebuilding the
  // normal from the two mapped axes, not mapping it directly, keeps each parameter on the image of
  // its old point even under a reflection.
  const AcGeVector3d side = (matrix * sideVec()).normal();
  m_ref = (matrix * m_ref).normal();
  m_normal = m_ref.crossProduct(side).normal();
  m_radius *= matrix.scale();
  return *this;
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) {
  const AcGeVector3d n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
  return set(center, n, n.perpVector(), radius, 0.0, kTwoPi);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                                  double radius, double startAngle, double endAngle) {
  m_center = center;
  m_radius = radius;
  setAxes(normal, refVec);
  return setAngles(startAngle, endAngle);
}

AcGeCircArc3d& AcGeCircArc3d::setCenter(const AcGePoint3d& center) {
  m_center = center;
  return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setRadius(double radius) {
  m_radius = radius;
  return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setAngles(double startAngle, double endAngle) {
  m_start = startAngle;
  // The sweep is stored instead of the end angle, so 350 to 10 degrees is kept as start 350 and
  // sweep 20, and endAng() returns 370.
  m_sweep = normalized_sweep(startAngle, endAngle);
  return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec) {
  m_normal = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
  const AcGeVector3d inPlane = refVec.orthoProject(m_normal);
  // A reference vector that is zero or parallel to the normal leaves no usable direction in the
  // plane, so one is derived from the normal. The length test is relative to refVec, which need
  // not be a unit vector.
  m_ref = inPlane.length() > 1e-12 * refVec.length() && inPlane.length() > 0.0 ? inPlane.normal()
                                                                               : m_normal.perpVector();
  return *this;
}

void AcGeCircArc3d::getInterval(AcGeInterval& interval) const { interval.set(m_start, m_start + m_sweep); }

AcGePoint3d AcGeCircArc3d::evalPoint(double param) const {
  return conic_point(m_center, m_ref * m_radius, sideVec() * m_radius, param);
}

AcGePoint3d AcGeCircArc3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const {
  derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
  for (int k = 1; k <= numDeriv; ++k) {
    // Entry k - 1 holds the k-th derivative; the point itself is only returned, not stored in the
    // array.
    derivArray[k - 1] = conic_derivative(m_ref * m_radius, sideVec() * m_radius, param, k);
  }
  return evalPoint(param);
}

double AcGeCircArc3d::length(double fromParam, double toParam, double) const {
  return std::fabs(m_radius * (toParam - fromParam));
}

double AcGeCircArc3d::paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir, double) const {
  // A zero or NaN radius has no angle per unit of length, so the datum comes back unchanged.
  // Otherwise radius 2 and length pi give a step of pi / 2, and the result stops at the ends of
  // the arc.
  if (!(m_radius > 0.0)) return datumParam;
  const double step = length / m_radius;
  return std::clamp(posParamDir ? datumParam + step : datumParam - step, m_start, m_start + m_sweep);
}

Adesk::Boolean AcGeCircArc3d::area(double startParam, double endParam, double& value, const AcGeTol&) const {
  // On failure value is left untouched. A half circle of radius 2 gives 0.5 * 4 * (pi - sin pi) =
  // 2 pi.
  if (!(m_radius == m_radius) || !isInInterval(startParam) || !isInInterval(endParam)) return Adesk::kFalse;
  value = 0.5 * m_radius * m_radius * segment_area_factor(startParam, endParam);
  return Adesk::kTrue;
}

Adesk::Boolean AcGeCircArc3d::isClosed(const AcGeTol& tol) const {
  return m_sweep >= kTwoPi || AcGeCurve3d::isClosed(tol);
}

Adesk::Boolean AcGeCircArc3d::isPeriodic(double& period) const {
  if (m_sweep < kTwoPi) return Adesk::kFalse;
  period = kTwoPi;
  return Adesk::kTrue;
}

Adesk::Boolean AcGeCircArc3d::isPlanar(AcGePlane& plane, const AcGeTol& tol) const {
  if (isLinear(tol)) return Adesk::kFalse;
  plane.set(m_center, m_normal);
  return Adesk::kTrue;
}

Adesk::Boolean AcGeCircArc3d::isLinear(const AcGeTol& tol) const {
  // Negated comparisons make a NaN radius count as linear, which in turn makes isPlanar refuse
  // such an arc.
  return !(m_radius > tol.equalPoint()) || !(m_sweep > 0.0);
}

double AcGeCircArc3d::paramOf(const AcGePoint3d& point, const AcGeTol&) const {
  const AcGeVector3d v = point - m_center;
  // Both dot products are with in-plane axes, so the point's height above the plane drops out.
  return arc_param(std::atan2(v.dotProduct(sideVec()), v.dotProduct(m_ref)), m_start, m_sweep);
}

AcGePoint3d AcGeCircArc3d::closestPointTo(const AcGePoint3d& point, const AcGeTol& tol) const {
  // paramOf may answer with an angle just outside the arc; clamping turns that into the nearer end
  // point.
  return evalPoint(std::clamp(paramOf(point, tol), m_start, m_start + m_sweep));
}

AcGeCurve3d& AcGeCircArc3d::reverseParam() {
  // This must come before the normal and start angle change, because endPoint() depends on both.
  // The sweep keeps its value, so new parameter t lies at old endAng() - t.
  if (m_radius > 0.0) m_ref = (endPoint() - m_center).normal();
  m_normal = -m_normal;
  m_start = 0.0;
  return *this;
}

AcGeBoundBlock3d AcGeCircArc3d::orthoBoundBlock() const {
  const AcGeVector3d m = m_ref * m_radius;
  const AcGeVector3d n = sideVec() * m_radius;
  AcGePoint3d lo = startPoint();
  AcGePoint3d hi = lo;
  // Each coordinate of the arc is its own combination of cosine and sine, so the extents are found
  // one axis at a time.
  for (unsigned k = 0; k < 3; ++k) conic_extent(m_center, m, n, m_start, m_sweep, k, lo[k], hi[k]);
  return AcGeBoundBlock3d(lo, hi);
}
