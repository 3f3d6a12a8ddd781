// Circular arcs of the plane: closed forms for length, area and extents.
#include "cad/ge/circ_arc2d.h"

#include "cad/ge/internal/conic.h"
#include "cad/ge/matrix2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace standin::internal;

namespace {
// Keeps a circular arc as a centre, a radius, a unit reference direction, a turning sense, a start
// angle and a sweep. Parameters are radians measured from m_ref toward sideVec(), so evaluation,
// length, area and extents all work in that frame and a clockwise arc still has rising parameters.
// The constructors and setters fill these fields. Input that gives no circle leaves a NaN radius,
// which the queries then meet as an arc without shape.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

AcGeCircArc2d::AcGeCircArc2d() = default;

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius) { set(center, radius); }

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                             const AcGeVector2d& refVec, Adesk::Boolean isClockWise) {
  set(center, radius, startAngle, endAngle, refVec, isClockWise);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint) {
  const AcGeVector2d a = point - startPoint;
  const AcGeVector2d b = endPoint - startPoint;
  const double cross = a.crossProduct(b);
  const double scale = std::max(a.lengthSqrd(), b.lengthSqrd());
  // The test is relative to the squared lengths, so it does not depend on drawing size. Written as
  // a negation, it also catches coincident points (0 > 0 is false) and NaN coordinates.
  if (!(std::fabs(cross) > 1e-14 * scale)) {
    m_center = startPoint;
    m_radius = kNaN;
    return;
  }
  // Circumcentre relative to startPoint.
  const double a2 = a.lengthSqrd();
  const double b2 = b.lengthSqrd();
  // For (1,0), (0,1), (-1,0): a is (-1,1), b is (-2,0), cross is 2, and the offset (-1,0) puts the
  // centre at the origin with radius 1.
  const AcGeVector2d offset((b.y * a2 - a.y * b2) / (2.0 * cross), (a.x * b2 - b.x * a2) / (2.0 * cross));
  m_center = startPoint + offset;
  m_radius = offset.length();
  m_ref = (startPoint - m_center) / m_radius;
  // start -> point -> end turning counter-clockwise is a counter-clockwise arc.
  m_clockwise = cross < 0.0;
  m_start = 0.0;
  const AcGeVector2d e = endPoint - m_center;
  // sideVec() depends on m_ref and m_clockwise, so both must be set before this line.
  const double sweep = std::atan2(e.dotProduct(sideVec()), e.dotProduct(m_ref));
  // atan2 gives -pi to pi, while a sweep must be positive: -pi/2 becomes 3 pi/2.
  m_sweep = sweep <= 0.0 ? sweep + kTwoPi : sweep;
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                             Adesk::Boolean bulgeFlag) {
  const AcGeVector2d chord = endPoint - startPoint;
  const double c = chord.length();
  // Without bulgeFlag the argument is the arc's height over its chord, turned here into the
  // tangent of a quarter of the sweep: height 1 on chord 2 gives 1.
  const double b = bulgeFlag ? bulge : (c > 0.0 ? 2.0 * bulge / c : 0.0);
  if (!(c > 0.0) || !(b != 0.0) || !std::isfinite(b)) {
    m_center = startPoint;
    m_radius = kNaN;
    return;
  }
  const AcGeVector2d leftNormal = chord.perpVector() / c;
  // The offset along the normal is zero for a half circle (b = 1) and changes side beyond it.
  // Chord 2 with b = 1 gives radius 1 and sweep pi.
  m_center = startPoint + chord * 0.5 + leftNormal * (c * (1.0 - b * b) / (4.0 * b));
  m_radius = c * (1.0 + b * b) / (4.0 * std::fabs(b));
  m_ref = (startPoint - m_center).normal();
  m_clockwise = b < 0.0;
  m_start = 0.0;
  m_sweep = 4.0 * std::atan(std::fabs(b));
}

AcGeEntity2d& AcGeCircArc2d::transformBy(const AcGeMatrix2d& matrix) {
  m_center.transformBy(matrix);
  if (!matrix.isUniScaledOrtho()) {
    m_radius = kNaN;
    return *this;
  }
  // Taken before m_ref changes, because sideVec() is derived from the old frame. The start angle
  // and sweep stay valid since they are relative to that frame.
  const AcGeVector2d side = matrix * sideVec();
  m_ref = (matrix * m_ref).normal();
  m_radius *= matrix.scale();
  // A reflection turns the arc's sense.
  m_clockwise = m_ref.crossProduct(side) < 0.0;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius) {
  return set(center, radius, 0.0, kTwoPi);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                                  const AcGeVector2d& refVec, Adesk::Boolean isClockWise) {
  m_center = center;
  m_radius = radius;
  m_clockwise = isClockWise;
  setRefVec(refVec);
  return setAngles(startAngle, endAngle);
}

AcGeCircArc2d& AcGeCircArc2d::setCenter(const AcGePoint2d& center) {
  m_center = center;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRadius(double radius) {
  m_radius = radius;
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setAngles(double startAngle, double endAngle) {
  m_start = startAngle;
  m_sweep = normalized_sweep(startAngle, endAngle);
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRefVec(const AcGeVector2d& refVec) {
  // A zero-length vector has no direction to normalise, so the X axis stands in.
  m_ref = refVec.isZeroLength() ? AcGeVector2d::kXAxis : refVec.normal();
  return *this;
}

Adesk::Boolean AcGeCircArc2d::isInside(const AcGePoint2d& point, const AcGeTol& tol) const {
  // Tests against the whole circle, not just the swept part; points within tolerance of the rim
  // are not inside.
  return point.distanceTo(m_center) < m_radius - tol.equalPoint();
}

void AcGeCircArc2d::getInterval(AcGeInterval& interval) const { interval.set(m_start, m_start + m_sweep); }

AcGePoint2d AcGeCircArc2d::evalPoint(double param) const {
  return conic_point(m_center, m_ref * m_radius, sideVec() * m_radius, param);
}

AcGePoint2d AcGeCircArc2d::evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const {
  // derivArray[k - 1] holds the k-th derivative; a count of zero or less empties the array.
  derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
  for (int k = 1; k <= numDeriv; ++k) {
    derivArray[k - 1] = conic_derivative(m_ref * m_radius, sideVec() * m_radius, param, k);
  }
  return evalPoint(param);
}

double AcGeCircArc2d::length(double fromParam, double toParam, double) const {
  return std::fabs(m_radius * (toParam - fromParam));
}

double AcGeCircArc2d::paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir, double) const {
  // Also true for a NaN radius, which would otherwise spoil the division.
  if (!(m_radius > 0.0)) return datumParam;
  const double step = length / m_radius;
  const double t = posParamDir ? datumParam + step : datumParam - step;
  // A length running past either end stops at that end.
  return std::clamp(t, m_start, m_start + m_sweep);
}

Adesk::Boolean AcGeCircArc2d::area(double startParam, double endParam, double& value, const AcGeTol&) const {
  if (!hasShape() || !isInInterval(startParam) || !isInInterval(endParam)) return Adesk::kFalse;
  const double a = 0.5 * m_radius * m_radius * segment_area_factor(startParam, endParam);
  // The sign follows the turning sense; on failure value is left untouched.
  value = m_clockwise ? -a : a;
  return Adesk::kTrue;
}

Adesk::Boolean AcGeCircArc2d::isClosed(const AcGeTol& tol) const {
  // A full sweep counts as closed without comparing computed end points.
  return m_sweep >= kTwoPi || AcGeCurve2d::isClosed(tol);
}

Adesk::Boolean AcGeCircArc2d::isPeriodic(double& period) const {
  if (m_sweep < kTwoPi) return Adesk::kFalse;
  period = kTwoPi;
  return Adesk::kTrue;
}

double AcGeCircArc2d::paramOf(const AcGePoint2d& point, const AcGeTol&) const {
  const AcGeVector2d v = point - m_center;
  return arc_param(std::atan2(v.dotProduct(sideVec()), v.dotProduct(m_ref)), m_start, m_sweep);
}

AcGePoint2d AcGeCircArc2d::closestPointTo(const AcGePoint2d& point, const AcGeTol& tol) const {
  // A parameter outside the arc is clamped to the nearer end of the interval.
  return evalPoint(std::clamp(paramOf(point, tol), m_start, m_start + m_sweep));
}

AcGeCurve2d& AcGeCircArc2d::reverseParam() {
  // Must be computed before the sense and start angle change, since endPoint() reads them. The old
  // end becomes parameter 0 and m_sweep is kept, so the arc covers the same points backwards.
  const AcGeVector2d newRef = (endPoint() - m_center).normal();
  m_ref = m_radius > 0.0 ? newRef : m_ref;
  m_clockwise = !m_clockwise;
  m_start = 0.0;
  return *this;
}

AcGeBoundBlock2d AcGeCircArc2d::orthoBoundBlock() const {
  const AcGeVector2d m = m_ref * m_radius;
  const AcGeVector2d n = sideVec() * m_radius;
  // Both corners begin at a point on the arc, then each axis is handled on its own.
  AcGePoint2d lo = startPoint();
  AcGePoint2d hi = lo;
  for (unsigned k = 0; k < 2; ++k) conic_extent(m_center, m, n, m_start, m_sweep, k, lo[k], hi[k]);
  return AcGeBoundBlock2d(lo, hi);
}
