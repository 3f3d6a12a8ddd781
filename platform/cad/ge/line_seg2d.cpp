// Straight segments of the plane.
#include "cad/ge/line_seg2d.h"

#include "cad/ge/matrix2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Evaluates and measures a segment stored as nothing but its two end points. Parameter t stands
// for start + t * (end - start), so a length is a parameter difference times the chord length. The
// closest point comes from projecting onto the carrying line, clamping the parameter to [0, 1] and
// evaluating there.
AcGeLineSeg2d::AcGeLineSeg2d() : m_start(0, 0), m_end(1, 0) {}

AcGeLineSeg2d::AcGeLineSeg2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint)
    : m_start(startPoint), m_end(endPoint) {}

AcGeEntity2d& AcGeLineSeg2d::transformBy(const AcGeMatrix2d& matrix) {
  m_start.transformBy(matrix);
  m_end.transformBy(matrix);
  return *this;
}

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint) {
  m_start = startPoint;
  m_end = endPoint;
  return *this;
}

AcGePoint2d AcGeLineSeg2d::midPoint() const { return m_start + (m_end - m_start) * 0.5; }

void AcGeLineSeg2d::getInterval(AcGeInterval& interval) const { interval.set(0.0, 1.0); }

AcGePoint2d AcGeLineSeg2d::evalPoint(double param) const {
  // Exact at both ends, whatever the rounding of start + 1 * (end - start).
  if (param == 1.0) return m_end;
  return m_start + (m_end - m_start) * param;
}

AcGePoint2d AcGeLineSeg2d::evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const {
  // Element 0 takes the first derivative, so element i is of order i + 1; a negative count empties
  // the array.
  derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
  if (numDeriv >= 1) derivArray[0] = m_end - m_start;
  for (int i = 1; i < numDeriv; ++i) derivArray[i] = AcGeVector2d::kIdentity;
  return evalPoint(param);
}

double AcGeLineSeg2d::length(double fromParam, double toParam, double) const {
  return (m_end - m_start).length() * std::fabs(toParam - fromParam);
}

double AcGeLineSeg2d::paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir, double) const {
  const double total = (m_end - m_start).length();
  // Without a length there is nothing to divide by, so the datum comes back as given, not clamped.
  if (!(total > 0.0)) return datumParam;
  const double step = length / total;
  const double t = posParamDir ? datumParam + step : datumParam - step;
  // On a segment of length 4 from datum 0.5, a distance of 1 gives 0.75, while 3 gives 1.25 and
  // stops at 1.
  return std::clamp(t, 0.0, 1.0);
}

Adesk::Boolean AcGeLineSeg2d::area(double startParam, double endParam, double& value, const AcGeTol&) const {
  // On failure value is left unwritten.
  if (!isInInterval(startParam) || !isInInterval(endParam)) return Adesk::kFalse;
  value = 0.0;
  return Adesk::kTrue;
}

double AcGeLineSeg2d::paramOf(const AcGePoint2d& point, const AcGeTol&) const {
  const AcGeVector2d d = m_end - m_start;
  const double len2 = d.lengthSqrd();
  // Coinciding ends would give 0 / 0; the start stands for the whole segment.
  if (!(len2 > 0.0)) return 0.0;
  return (point - m_start).dotProduct(d) / len2;
}

AcGePoint2d AcGeLineSeg2d::closestPointTo(const AcGePoint2d& point, const AcGeTol& tol) const {
  return evalPoint(std::clamp(paramOf(point, tol), 0.0, 1.0));
}

AcGeCurve2d& AcGeLineSeg2d::reverseParam() {
  std::swap(m_start, m_end);
  return *this;
}
