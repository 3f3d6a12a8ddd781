// Elliptical arcs of the plane: closed forms for area and extents; the
// length is an elliptic integral and goes to the numeric fallback.
#include "cad/ge/ellip_arc2d.h"

#include "cad/ge/circ_arc2d.h"
#include "cad/ge/internal/conic.h"
#include "cad/ge/matrix2d.h"

#include <cmath>

using namespace standin::internal;

AcGeEllipArc2d::AcGeEllipArc2d() = default;

AcGeEllipArc2d::AcGeEllipArc2d(const AcGeCircArc2d& arc) {
  const AcGeVector2d side = arc.isClockWise() ? -arc.refVec().perpVector() : arc.refVec().perpVector();
  set(arc.center(), arc.refVec(), side, arc.radius(), arc.radius(), arc.startAng(), arc.endAng());
}

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                               const AcGeVector2d& minorAxis, double majorRadius, double minorRadius) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius);
}

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                               const AcGeVector2d& minorAxis, double majorRadius, double minorRadius,
                               double startAngle, double endAngle) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                                    const AcGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                    double startAngle, double endAngle) {
  m_center = center;
  m_major = majorAxis.isZeroLength() ? AcGeVector2d::kXAxis : majorAxis.normal();
  const double side = m_major.crossProduct(minorAxis);
  m_minor = side < 0.0 ? -m_major.perpVector() : m_major.perpVector();
  m_majorRadius = majorRadius;
  m_minorRadius = minorRadius;
  return setAngles(startAngle, endAngle);
}

AcGeEllipArc2d& AcGeEllipArc2d::setAngles(double startAngle, double endAngle) {
  m_start = startAngle;
  m_sweep = normalized_sweep(startAngle, endAngle);
  return *this;
}

AcGeEntity2d& AcGeEllipArc2d::transformBy(const AcGeMatrix2d& matrix) {
  const AcGeVector2d m = matrix * scaledMajor();
  const AcGeVector2d n = matrix * scaledMinor();
  // Turning the parameter by t0 makes the image's conjugate axes
  // perpendicular: tan 2 t0 = 2 m.n / (|m|^2 - |n|^2), the longer first.
  const double t0 = 0.5 * std::atan2(2.0 * m.dotProduct(n), m.lengthSqrd() - n.lengthSqrd());
  const AcGeVector2d major = m * std::cos(t0) + n * std::sin(t0);
  const AcGeVector2d minor = m * -std::sin(t0) + n * std::cos(t0);
  m_center.transformBy(matrix);
  m_majorRadius = major.length();
  m_minorRadius = minor.length();
  m_major = m_majorRadius > 0.0 ? major / m_majorRadius : AcGeVector2d::kXAxis;
  if (m_minorRadius > 0.0) {
    m_minor = minor / m_minorRadius;
  } else {
    m_minor = m_major.perpVector();
  }
  m_start -= t0;
  return *this;
}

Adesk::Boolean AcGeEllipArc2d::isCircular(const AcGeTol& tol) const {
  return std::fabs(m_majorRadius - m_minorRadius) <= tol.equalPoint();
}

void AcGeEllipArc2d::getInterval(AcGeInterval& interval) const { interval.set(m_start, m_start + m_sweep); }

AcGePoint2d AcGeEllipArc2d::evalPoint(double param) const {
  return conic_point(m_center, scaledMajor(), scaledMinor(), param);
}

AcGePoint2d AcGeEllipArc2d::evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const {
  derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
  for (int k = 1; k <= numDeriv; ++k) {
    derivArray[k - 1] = conic_derivative(scaledMajor(), scaledMinor(), param, k);
  }
  return evalPoint(param);
}

Adesk::Boolean AcGeEllipArc2d::area(double startParam, double endParam, double& value, const AcGeTol&) const {
  if (!isInInterval(startParam) || !isInInterval(endParam)) return Adesk::kFalse;
  // (P - C) x P' is the constant M x N, and the chord's triangle about the
  // centre takes (M x N) sin D away.
  value = 0.5 * scaledMajor().crossProduct(scaledMinor()) * segment_area_factor(startParam, endParam);
  return Adesk::kTrue;
}

Adesk::Boolean AcGeEllipArc2d::isClosed(const AcGeTol& tol) const {
  return m_sweep >= kTwoPi || AcGeCurve2d::isClosed(tol);
}

Adesk::Boolean AcGeEllipArc2d::isPeriodic(double& period) const {
  if (m_sweep < kTwoPi) return Adesk::kFalse;
  period = kTwoPi;
  return Adesk::kTrue;
}

AcGeCurve2d& AcGeEllipArc2d::reverseParam() {
  // With the minor axis negated the curve at u is the old one at -u, so
  // the old [s, e] run backwards is the new [-e, -s].
  m_minor = -m_minor;
  m_start = -(m_start + m_sweep);
  return *this;
}

AcGeBoundBlock2d AcGeEllipArc2d::orthoBoundBlock() const {
  AcGePoint2d lo = startPoint();
  AcGePoint2d hi = lo;
  for (unsigned k = 0; k < 2; ++k)
    conic_extent(m_center, scaledMajor(), scaledMinor(), m_start, m_sweep, k, lo[k], hi[k]);
  return AcGeBoundBlock2d(lo, hi);
}
