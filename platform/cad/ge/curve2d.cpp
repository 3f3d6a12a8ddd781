// The numeric fallbacks of plane curves.
#include "cad/ge/curve2d.h"

#include "cad/ge/internal/curve_numerics.h"

#include <cmath>

using namespace standin::internal;

// Answers plane-curve queries for subclasses that give no closed form, using two virtuals:
// getInterval for the parameter range and evalPoint for points and derivatives. Lengths, areas,
// extents and nearest parameters go to shared numeric routines, which also receive smoothBreaks so
// that they can split where a derivative jumps. The nearest-point queries form a chain, isOn over
// distanceTo over closestPointTo over paramOf, so overriding paramOf changes the other three as
// well. Nothing is cached between calls.
void AcGeCurve2d::getInterval(AcGeInterval& interval, AcGePoint2d& start, AcGePoint2d& end) const {
  getInterval(interval);
  start = evalPoint(interval.lowerBound());
  end = evalPoint(interval.upperBound());
}

// Not virtual: calls made inside this base class, such as the one in isClosed, land here even when
// a subclass declares its own startPoint. The two must therefore give the same point.
AcGePoint2d AcGeCurve2d::startPoint() const {
  AcGeInterval range;
  getInterval(range);
  return evalPoint(range.lowerBound());
}

AcGePoint2d AcGeCurve2d::endPoint() const {
  AcGeInterval range;
  getInterval(range);
  return evalPoint(range.upperBound());
}

Adesk::Boolean AcGeCurve2d::hasStartPoint(AcGePoint2d& point) const {
  point = startPoint();
  return Adesk::kTrue;
}

Adesk::Boolean AcGeCurve2d::hasEndPoint(AcGePoint2d& point) const {
  point = endPoint();
  return Adesk::kTrue;
}

double AcGeCurve2d::length(double fromParam, double toParam, double tol) const {
  return numeric_length<AcGeVector2dArray>(*this, fromParam, toParam, smoothBreaks(), tol);
}

double AcGeCurve2d::paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir,
                                  double tol) const {
  AcGeInterval range;
  getInterval(range);
  return numeric_param_at_length<AcGeVector2dArray>(*this, datumParam, length, posParamDir, range.lowerBound(),
                                                    range.upperBound(), smoothBreaks(), tol);
}

Adesk::Boolean AcGeCurve2d::area(double startParam, double endParam, double& value, const AcGeTol& tol) const {
  if (!isInInterval(startParam) || !isInInterval(endParam)) return Adesk::kFalse;
  // Measured from the start point, so the closing chord adds nothing and
  // the integrand stays small far from the origin.
  const AcGePoint2d origin = evalPoint(startParam);
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return Adesk::kFalse;  // no defined shape
  // The offset from the start crossed with the tangent is twice the rate at which area is swept.
  // For a unit circle from t = 0 it is (cos t - 1) cos t + sin^2 t = 1 - cos t, which integrates
  // to 2 pi over a full turn, hence an area of pi.
  auto integrand = [&](double t) {
    AcGeVector2dArray d;
    const AcGePoint2d p = evalPoint(t, 1, d);
    return (p - origin).crossProduct(d[0]);
  };
  // The integral is twice the area, so its tolerance is doubled as well; halving the result brings
  // the error back to tol.equalPoint().
  const double twice = integrate_piecewise(integrand, startParam, endParam, smoothBreaks(), 2.0 * tol.equalPoint());
  if (std::isnan(twice)) return Adesk::kFalse;
  value = 0.5 * twice;
  return Adesk::kTrue;
}

Adesk::Boolean AcGeCurve2d::isClosed(const AcGeTol& tol) const { return startPoint().isEqualTo(endPoint(), tol); }

Adesk::Boolean AcGeCurve2d::isPeriodic(double& period) const { return Adesk::kFalse; }

double AcGeCurve2d::paramOf(const AcGePoint2d& point, const AcGeTol& tol) const {
  AcGeInterval range;
  getInterval(range);
  return numeric_closest_param<AcGeVector2dArray>(*this, point, range.lowerBound(), range.upperBound(),
                                                  smoothBreaks());
}

AcGePoint2d AcGeCurve2d::closestPointTo(const AcGePoint2d& point, const AcGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

double AcGeCurve2d::distanceTo(const AcGePoint2d& point, const AcGeTol& tol) const {
  return closestPointTo(point, tol).distanceTo(point);
}

Adesk::Boolean AcGeCurve2d::isOn(const AcGePoint2d& point, const AcGeTol& tol) const {
  return distanceTo(point, tol) <= tol.equalPoint();
}

AcGeBoundBlock2d AcGeCurve2d::orthoBoundBlock() const {
  AcGeInterval range;
  getInterval(range);
  // Both corners start from a point of the curve; default-constructed ones could pull an unrelated
  // point into the box.
  AcGePoint2d minimum = startPoint();
  AcGePoint2d maximum = minimum;
  numeric_extents<AcGeVector2dArray>(*this, range.lowerBound(), range.upperBound(), smoothBreaks(), 2, minimum,
                                     maximum);
  return AcGeBoundBlock2d(minimum, maximum);
}

void AcGeCurve2d::getSamplePoints(int numSample, AcGePoint2dArray& pointArray) const {
  AcGeInterval range;
  getInterval(range);
  even_samples(*this, range.lowerBound(), range.upperBound(), numSample, pointArray);
}

bool AcGeCurve2d::isInInterval(double param) const {
  AcGeInterval range;
  getInterval(range);
  return param_in_range(param, range.lowerBound(), range.upperBound());
}
