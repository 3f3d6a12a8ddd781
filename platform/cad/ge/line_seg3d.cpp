// Straight segments of space.
#include "cad/ge/line_seg3d.h"

#include "cad/ge/matrix3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Does for space what a two-point segment needs: evaluation, lengths, projection and
// transformation, all worked out from the stored ends on each call. Nothing is cached, so moving,
// swapping or resetting the ends needs no further update. Parameters are fractions of the chord,
// and projection may leave [0, 1] until the closest-point search clamps it.
AcGeLineSeg3d::AcGeLineSeg3d() : m_start(0, 0, 0), m_end(1, 0, 0) {}

AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& startPoint, const AcGePoint3d& endPoint)
    : m_start(startPoint), m_end(endPoint) {}

AcGeEntity3d& AcGeLineSeg3d::transformBy(const AcGeMatrix3d& matrix) {
  m_start.transformBy(matrix);
  m_end.transformBy(matrix);
  return *this;
}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& startPoint, const AcGePoint3d& endPoint) {
  m_start = startPoint;
  m_end = endPoint;
  return *this;
}

AcGePoint3d AcGeLineSeg3d::midPoint() const { return m_start + (m_end - m_start) * 0.5; }

void AcGeLineSeg3d::getInterval(AcGeInterval& interval) const { interval.set(0.0, 1.0); }

AcGePoint3d AcGeLineSeg3d::evalPoint(double param) const {
  // Rounding in start + (end - start) can miss the end point by a little, so the stored one is
  // returned.
  if (param == 1.0) return m_end;
  return m_start + (m_end - m_start) * param;
}

AcGePoint3d AcGeLineSeg3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const {
  derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
  if (numDeriv >= 1) derivArray[0] = m_end - m_start;
  for (int i = 1; i < numDeriv; ++i) derivArray[i] = AcGeVector3d::kIdentity;
  return evalPoint(param);
}

double AcGeLineSeg3d::length(double fromParam, double toParam, double) const {
  return (m_end - m_start).length() * std::fabs(toParam - fromParam);
}

double AcGeLineSeg3d::paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir, double) const {
  const double total = (m_end - m_start).length();
  if (!(total > 0.0)) return datumParam;
  const double step = length / total;
  // A step past either end stops at that end; a negative length walks against the chosen
  // direction.
  return std::clamp(posParamDir ? datumParam + step : datumParam - step, 0.0, 1.0);
}

// The plane argument is left unwritten.
Adesk::Boolean AcGeLineSeg3d::isPlanar(AcGePlane&, const AcGeTol&) const { return Adesk::kFalse; }

double AcGeLineSeg3d::paramOf(const AcGePoint3d& point, const AcGeTol&) const {
  const AcGeVector3d d = m_end - m_start;
  const double len2 = d.lengthSqrd();
  if (!(len2 > 0.0)) return 0.0;
  // For a segment from the origin to (4, 0, 0), the point (6, 3, 0) gives 24 / 16 = 1.5, which
  // closestPointTo clamps to 1.
  return (point - m_start).dotProduct(d) / len2;
}

AcGePoint3d AcGeLineSeg3d::closestPointTo(const AcGePoint3d& point, const AcGeTol& tol) const {
  return evalPoint(std::clamp(paramOf(point, tol), 0.0, 1.0));
}

AcGeCurve3d& AcGeLineSeg3d::reverseParam() {
  std::swap(m_start, m_end);
  return *this;
}
