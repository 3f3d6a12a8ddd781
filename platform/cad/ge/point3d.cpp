// Measures and motions of space points.
#include "cad/ge/point3d.h"

#include "cad/ge/matrix3d.h"
#include "cad/ge/planar_ent.h"
#include "cad/ge/point2d.h"

#include <cmath>

// Measures and moves space points and converts them to and from the coordinates of a plane. The
// constructor from a plane and convert2d are counterparts that both read the origin and axes from
// getCoordSystem. Rotation builds a matrix and goes through transformBy, which relies on the
// matrix product, while projection is left to the plane.
const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);

AcGePoint3d::AcGePoint3d(const AcGePlanarEnt& plane, const AcGePoint2d& p) {
  AcGePoint3d origin;
  AcGeVector3d u;
  AcGeVector3d v;
  // With plane origin (0, 0, 5) and axes X and Y, p = (2, 3) gives (2, 3, 5).
  plane.getCoordSystem(origin, u, v);
  *this = origin + u * p.x + v * p.y;
}

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
  *this = m * *this;
  return *this;
}

AcGePoint3d& AcGePoint3d::scaleBy(double factor, const AcGePoint3d& wrtPoint) {
  *this = wrtPoint + (*this - wrtPoint) * factor;
  return *this;
}

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& wrtPoint) {
  return transformBy(AcGeMatrix3d::rotation(angle, axis, wrtPoint));
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlanarEnt& plane) const {
  return plane.closestPointTo(*this);
}

AcGePoint2d AcGePoint3d::convert2d(const AcGePlanarEnt& plane) const {
  AcGePoint3d origin;
  AcGeVector3d u;
  AcGeVector3d v;
  plane.getCoordSystem(origin, u, v);
  const AcGeVector3d d = *this - origin;
  // The dot products are coordinates when u and v are perpendicular unit vectors. The part along
  // the normal drops out, so (2, 3, 9) on a plane at z = 5 gives (2, 3).
  return {d.dotProduct(u), d.dotProduct(v)};
}

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  double x = m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2] * p.z + m.entry[0][3];
  double y = m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2] * p.z + m.entry[1][3];
  double z = m.entry[2][0] * p.x + m.entry[2][1] * p.y + m.entry[2][2] * p.z + m.entry[2][3];
  const double w = m.entry[3][0] * p.x + m.entry[3][1] * p.y + m.entry[3][2] * p.z + m.entry[3][3];
  // Only a last row other than 0, 0, 0, 1 can make w differ from 1 and require the division.
  if (w != 1.0) {
    x /= w;
    y /= w;
    z /= w;
  }
  return {x, y, z};
}
