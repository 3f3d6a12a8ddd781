// Elliptical arcs of space: closed forms for area and extents; the length
// is an elliptic integral and goes to the numeric fallback.
#include "cad/ge/ellip_arc3d.h"

#include "cad/ge/circ_arc3d.h"
#include "cad/ge/internal/conic.h"
#include "cad/ge/matrix3d.h"
#include "cad/ge/plane.h"

#include <cmath>

using namespace standin::internal;

// Represents an ellipse arc by a centre, two unit axes, two radii, a start angle and a sweep, and
// answers curve queries from those. The constructors with arguments go through set, which makes
// the axes perpendicular, and then setAngles, which fixes the sweep. Points, derivatives and
// extents use the axes scaled by their radii, while the normal is derived from the unit axes
// rather than stored. Transforming or reversing rewrites the axes and the start angle but keeps
// the sweep.
AcGeEllipArc3d::AcGeEllipArc3d() = default;

// Taking normal x refVec as the minor axis makes the angles run the same way as in the circle:
// with normal Z and refVec X it is Y, with normal -Z it is -Y.
AcGeEllipArc3d::AcGeEllipArc3d(const AcGeCircArc3d& arc) {
  set(arc.center(), arc.refVec(), arc.normal().crossProduct(arc.refVec()), arc.radius(), arc.radius(),
      arc.startAng(), arc.endAng());
}

AcGeEllipArc3d::AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
                               const AcGeVector3d& minorAxis, double majorRadius, double minorRadius) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius);
}

AcGeEllipArc3d::AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
                               const AcGeVector3d& minorAxis, double majorRadius, double minorRadius,
                               double startAngle, double endAngle) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
                                    const AcGeVector3d& minorAxis, double majorRadius, double minorRadius,
                                    double startAngle, double endAngle) {
  m_center = center;
  m_major = majorAxis.isZeroLength() ? AcGeVector3d::kXAxis : majorAxis.normal();
  // Uses the major axis normalised just above. For major X and minor (1, 1, 0) the perpendicular
  // part is (0, 1, 0). The threshold is relative to the length given, so a short minor axis is
  // still accepted while a nearly parallel one gives way to an arbitrary perpendicular.
  const AcGeVector3d perpendicular = minorAxis.orthoProject(m_major);
  m_minor = perpendicular.length() > 1e-12 * minorAxis.length() && perpendicular.length() > 0.0
                ? perpendicular.normal()
                : m_major.perpVector();
  m_majorRadius = majorRadius;
  m_minorRadius = minorRadius;
  return setAngles(startAngle, endAngle);
}

// The end is kept as a sweep from the start: 3 pi/2 to pi/2 is stored as a sweep of pi, and endAng
// then reports 5 pi/2.
AcGeEllipArc3d& AcGeEllipArc3d::setAngles(double startAngle, double endAngle) {
  m_start = startAngle;
  m_sweep = normalized_sweep(startAngle, endAngle);
  return *this;
}

AcGeEntity3d& AcGeEllipArc3d::transformBy(const AcGeMatrix3d& matrix) {
  // Both images are taken before any member changes, since the scaled axes are computed from the
  // members overwritten below.
  const AcGeVector3d m = matrix * scaledMajor();
  const AcGeVector3d n = matrix * scaledMinor();
  // Turning the parameter by t0 makes the image's conjugate axes
  // perpendicular: tan 2 t0 = 2 m.n / (|m|^2 - |n|^2), the longer first.
  const double t0 = 0.5 * std::atan2(2.0 * m.dotProduct(n), m.lengthSqrd() - n.lengthSqrd());
  const AcGeVector3d major = m * std::cos(t0) + n * std::sin(t0);
  const AcGeVector3d minor = m * -std::sin(t0) + n * std::cos(t0);
  m_center.transformBy(matrix);
  m_majorRadius = major.length();
  m_minorRadius = minor.length();
  if (m_majorRadius > 0.0) m_major = major / m_majorRadius;
  if (m_minorRadius > 0.0) m_minor = minor / m_minorRadius;
  // The old parameter t becomes t - t0 and the sweep is unchanged. Stretching the unit circle by 3
  // along Y gives m = (1, 0, 0), n = (0, 3, 0) and t0 = pi/2, so the major axis becomes Y, the
  // minor -X, and a start of 0 becomes -pi/2.
  m_start -= t0;
  return *this;
}

Adesk::Boolean AcGeEllipArc3d::isCircular(const AcGeTol& tol) const {
  return std::fabs(m_majorRadius - m_minorRadius) <= tol.equalPoint();
}

void AcGeEllipArc3d::getInterval(AcGeInterval& interval) const { interval.set(m_start, m_start + m_sweep); }

AcGePoint3d AcGeEllipArc3d::evalPoint(double param) const {
  return conic_point(m_center, scaledMajor(), scaledMinor(), param);
}

AcGePoint3d AcGeEllipArc3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const {
  derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
  for (int k = 1; k <= numDeriv; ++k) {
    derivArray[k - 1] = conic_derivative(scaledMajor(), scaledMinor(), param, k);
  }
  return evalPoint(param);
}

Adesk::Boolean AcGeEllipArc3d::area(double startParam, double endParam, double& value, const AcGeTol&) const {
  if (!isInInterval(startParam) || !isInInterval(endParam)) return Adesk::kFalse;
  // The axes are perpendicular unit vectors, so their scaled cross product about the normal is
  // just the product of the radii. Radii 2 and 1 over a quarter turn give 0.5 * 2 * (pi/2 - 1),
  // about 0.571.
  value = 0.5 * m_majorRadius * m_minorRadius * segment_area_factor(startParam, endParam);
  return Adesk::kTrue;
}

Adesk::Boolean AcGeEllipArc3d::isClosed(const AcGeTol& tol) const {
  // A full turn counts as closed without comparing points, because with a very large radius
  // rounding alone can separate the computed ends by more than tol.
  return m_sweep >= kTwoPi || AcGeCurve3d::isClosed(tol);
}

Adesk::Boolean AcGeEllipArc3d::isPeriodic(double& period) const {
  if (m_sweep < kTwoPi) return Adesk::kFalse;
  period = kTwoPi;
  return Adesk::kTrue;
}

Adesk::Boolean AcGeEllipArc3d::isPlanar(AcGePlane& plane, const AcGeTol& tol) const {
  if (isLinear(tol)) return Adesk::kFalse;
  plane.set(m_center, normal());
  return Adesk::kTrue;
}

Adesk::Boolean AcGeEllipArc3d::isLinear(const AcGeTol& tol) const {
  // The negated comparisons make a NaN radius or sweep count as linear, so isPlanar then reports
  // no plane. A zero sweep is a single point and also counts.
  return !(std::fabs(m_majorRadius) > tol.equalPoint()) || !(std::fabs(m_minorRadius) > tol.equalPoint()) ||
         !(m_sweep > 0.0);
}

AcGeCurve3d& AcGeEllipArc3d::reverseParam() {
  // With the minor axis negated the curve at u is the old one at -u, so
  // the old [s, e] run backwards is the new [-e, -s].
  m_minor = -m_minor;
  // An arc over [0, pi/2] becomes [-pi/2, 0], starting at its old end. The normal flips along with
  // the direction, so the area over the whole interval keeps its sign.
  m_start = -(m_start + m_sweep);
  return *this;
}

AcGeBoundBlock3d AcGeEllipArc3d::orthoBoundBlock() const {
  AcGePoint3d lo = startPoint();
  AcGePoint3d hi = lo;
  // Each coordinate is a sinusoid of the parameter, so the three axes can be bounded
  // independently.
  for (unsigned k = 0; k < 3; ++k)
    conic_extent(m_center, scaledMajor(), scaledMinor(), m_start, m_sweep, k, lo[k], hi[k]);
  return AcGeBoundBlock3d(lo, hi);
}
