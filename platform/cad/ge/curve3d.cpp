// The numeric fallbacks of space curves.
#include "cad/ge/curve3d.h"

#include "cad/ge/internal/curve_numerics.h"
#include "cad/ge/plane.h"

#include <cmath>

using namespace standin::internal;

// Does for space curves what the plane base does, reducing each query to getInterval, evalPoint
// and the shared numeric routines. Area needs more here: it asks the subclass through isLinear and
// isPlanar whether a single plane exists, then integrates about that plane's normal. Subclasses
// must therefore keep isPlanar, isLinear and evalPoint consistent with one another.
void AcGeCurve3d::getInterval(AcGeInterval& interval, AcGePoint3d& start, AcGePoint3d& end) const {
  getInterval(interval);
  start = evalPoint(interval.lowerBound());
  end = evalPoint(interval.upperBound());
}

AcGePoint3d AcGeCurve3d::startPoint() const {
  AcGeInterval range;
  getInterval(range);
  return evalPoint(range.lowerBound());
}

AcGePoint3d AcGeCurve3d::endPoint() const {
  AcGeInterval range;
  getInterval(range);
  return evalPoint(range.upperBound());
}

Adesk::Boolean AcGeCurve3d::hasStartPoint(AcGePoint3d& point) const {
  point = startPoint();
  return Adesk::kTrue;
}

Adesk::Boolean AcGeCurve3d::hasEndPoint(AcGePoint3d& point) const {
  point = endPoint();
  return Adesk::kTrue;
}

double AcGeCurve3d::length(double fromParam, double toParam, double tol) const {
  // The breaks let the integration treat each smooth stretch separately; across a jump in the
  // derivative, such as the corner of a composite curve, a quadrature rule converges poorly.
  return numeric_length<AcGeVector3dArray>(*this, fromParam, toParam, smoothBreaks(), tol);
}

double AcGeCurve3d::paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir,
                                  double tol) const {
  AcGeInterval range;
  getInterval(range);
  // The interval bounds are passed so that the search can stop at the curve's end: with 3 units of
  // curve left, a request for 5 gives the end parameter.
  return numeric_param_at_length<AcGeVector3dArray>(*this, datumParam, length, posParamDir, range.lowerBound(),
                                                    range.upperBound(), smoothBreaks(), tol);
}

Adesk::Boolean AcGeCurve3d::area(double startParam, double endParam, double& value, const AcGeTol& tol) const {
  if (!isInInterval(startParam) || !isInInterval(endParam)) return Adesk::kFalse;
  // This test must come before isPlanar, which returns false for a straight curve; in the other
  // order a line would fail instead of reporting area 0.
  if (isLinear(tol)) {
    value = 0.0;
    return Adesk::kTrue;
  }
  AcGePlane plane;
  if (!isPlanar(plane, tol)) return Adesk::kFalse;
  const AcGeVector3d normal = plane.normal();
  const AcGePoint3d origin = evalPoint(startParam);
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return Adesk::kFalse;  // no defined shape
  auto integrand = [&](double t) {
    AcGeVector3dArray d;
    const AcGePoint3d p = evalPoint(t, 1, d);
    // In a planar curve both factors lie in the plane, so their cross product is parallel to the
    // normal and the dot product keeps its full signed size. Flipping the normal flips the sign of
    // the area.
    return (p - origin).crossProduct(d[0]).dotProduct(normal);
  };
  const double twice = integrate_piecewise(integrand, startParam, endParam, smoothBreaks(), 2.0 * tol.equalPoint());
  if (std::isnan(twice)) return Adesk::kFalse;
  value = 0.5 * twice;
  return Adesk::kTrue;
}

Adesk::Boolean AcGeCurve3d::isClosed(const AcGeTol& tol) const { return startPoint().isEqualTo(endPoint(), tol); }

// The false result leaves period unwritten, so callers must test the return value before reading
// it.
Adesk::Boolean AcGeCurve3d::isPeriodic(double& period) const { return Adesk::kFalse; }

double AcGeCurve3d::paramOf(const AcGePoint3d& point, const AcGeTol& tol) const {
  AcGeInterval range;
  getInterval(range);
  return numeric_closest_param<AcGeVector3dArray>(*this, point, range.lowerBound(), range.upperBound(),
                                                  smoothBreaks());
}

AcGePoint3d AcGeCurve3d::closestPointTo(const AcGePoint3d& point, const AcGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

double AcGeCurve3d::distanceTo(const AcGePoint3d& point, const AcGeTol& tol) const {
  return closestPointTo(point, tol).distanceTo(point);
}

Adesk::Boolean AcGeCurve3d::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
  return distanceTo(point, tol) <= tol.equalPoint();
}

AcGeBoundBlock3d AcGeCurve3d::orthoBoundBlock() const {
  AcGeInterval range;
  getInterval(range);
  AcGePoint3d minimum = startPoint();
  AcGePoint3d maximum = minimum;
  numeric_extents<AcGeVector3dArray>(*this, range.lowerBound(), range.upperBound(), smoothBreaks(), 3, minimum,
                                     maximum);
  return AcGeBoundBlock3d(minimum, maximum);
}

void AcGeCurve3d::getSamplePoints(int numSample, AcGePoint3dArray& pointArray) const {
  AcGeInterval range;
  getInterval(range);
  // Equal parameter steps are not equal distances. On an ellipse with radii 10 and 1 the speed is
  // 1 at t = 0 and 10 at t = pi/2, so samples crowd near the ends of the major axis.
  even_samples(*this, range.lowerBound(), range.upperBound(), numSample, pointArray);
}

bool AcGeCurve3d::isInInterval(double param) const {
  AcGeInterval range;
  getInterval(range);
  return param_in_range(param, range.lowerBound(), range.upperBound());
}
