// Measures and motions of plane points.
#include "cad/ge/point2d.h"

#include "cad/ge/matrix2d.h"

#include <cmath>

// Measures distances between plane points and moves points in place, each motion assigning the new
// value to the point and returning it so that calls can be chained.
const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);

bool AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

double AcGePoint2d::distanceTo(const AcGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& m) {
  *this = m * *this;
  return *this;
}

AcGePoint2d& AcGePoint2d::scaleBy(double factor, const AcGePoint2d& wrtPoint) {
  *this = wrtPoint + (*this - wrtPoint) * factor;
  return *this;
}

AcGePoint2d& AcGePoint2d::rotateBy(double angle, const AcGePoint2d& wrtPoint) {
  AcGeVector2d v = *this - wrtPoint;
  *this = wrtPoint + v.rotateBy(angle);
  return *this;
}

AcGePoint2d operator*(const AcGeMatrix2d& m, const AcGePoint2d& p) {
  double x = m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2];
  double y = m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2];
  const double w = m.entry[2][0] * p.x + m.entry[2][1] * p.y + m.entry[2][2];
  // A matrix whose last row is 0, 0, 1 gives w = 1 and skips the division. Otherwise the result is
  // brought back to w = 1: with w = 2 both coordinates are halved.
  if (w != 1.0) {
    x /= w;
    y /= w;
  }
  return {x, y};
}
