// Measures and comparisons of space vectors.
#include "cad/ge/vector3d.h"

#include "cad/ge/matrix3d.h"
#include "cad/ge/planar_ent.h"
#include "cad/ge/vector2d.h"

#include <cmath>
#include <numbers>

// Computes lengths, angles, projections and tolerant comparisons of space vectors, and converts
// vectors to and from a plane's two axes. The conversions read the axes from getCoordSystem and
// ignore its origin, since a vector has no position. Rotation builds a matrix and goes through
// transformBy, and perpVector takes its answer from planeToWorld. The direction tests reject
// near-zero vectors before they compare unit vectors.
const AcGeVector3d AcGeVector3d::kIdentity(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);

AcGeVector3d::AcGeVector3d(const AcGePlanarEnt& plane, const AcGeVector2d& v) {
  AcGePoint3d origin;
  AcGeVector3d u;
  AcGeVector3d w;
  plane.getCoordSystem(origin, u, w);
  *this = u * v.x + w * v.y;
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

double AcGeVector3d::length() const { return std::sqrt(x * x + y * y + z * z); }

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
  // The cross product's length is never negative, which keeps the result within [0, pi].
  return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& refVec) const {
  const AcGeVector3d cross = crossProduct(v);
  double a = std::atan2(cross.length(), dotProduct(v));
  // From X to -Y about Z the cross product is (0, 0, -1), so pi/2 becomes 3 pi/2. A cross product
  // perpendicular to refVec leaves the unsigned angle.
  if (cross.dotProduct(refVec) < 0.0) a = 2.0 * std::numbers::pi - a;
  // Subtracting a tiny angle can round to exactly 2 pi, which lies outside the half-open range.
  if (a >= 2.0 * std::numbers::pi) a = 0.0;
  return a;
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  const double len = length();
  // Testing before the division keeps a zero vector from producing NaN components.
  if (len <= tol.equalVector()) return *this;
  return {x / len, y / len, z / len};
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
  *this = normal(tol);
  return *this;
}

AcGeVector3d AcGeVector3d::perpVector() const {
  AcGePoint3d origin;
  AcGeVector3d xAxis;
  AcGeVector3d yAxis;
  AcGeVector3d zAxis;
  // getCoordSystem fills all four values, though only the X axis is used.
  AcGeMatrix3d::planeToWorld(*this).getCoordSystem(origin, xAxis, yAxis, zAxis);
  return xAxis;
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
  return transformBy(AcGeMatrix3d::rotation(angle, axis));
}

AcGeVector3d AcGeVector3d::orthoProject(const AcGeVector3d& planeNormal) const {
  // Normalising lets callers pass a normal of another length: (1, 2, 3) with normal (0, 0, 2)
  // projects to (1, 2, 0).
  const AcGeVector3d n = planeNormal.normal();
  // A normal too short to define a direction removes nothing.
  if (n.isZeroLength()) return *this;
  return *this - n * dotProduct(n);
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
  *this = m * *this;
  return *this;
}

AcGeVector2d AcGeVector3d::convert2d(const AcGePlanarEnt& plane) const {
  AcGePoint3d origin;
  AcGeVector3d u;
  AcGeVector3d w;
  plane.getCoordSystem(origin, u, w);
  return {dotProduct(u), dotProduct(w)};
}

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  // This length is the sine of the angle, so opposite vectors pass as well.
  return normal().crossProduct(v.normal()).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  // Unlike the parallel test, this tells opposite directions apart, as their unit vectors differ
  // by length 2.
  return normal().isEqualTo(v.normal(), tol);
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  // The dot product of unit vectors is the cosine, which is near zero only around a right angle.
  return std::fabs(normal().dotProduct(v.normal())) <= tol.equalVector();
}

// The fourth column, which holds the translation, is left out, and there is no division by w as
// there is for points.
AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v) {
  return {m.entry[0][0] * v.x + m.entry[0][1] * v.y + m.entry[0][2] * v.z,
          m.entry[1][0] * v.x + m.entry[1][1] * v.y + m.entry[1][2] * v.z,
          m.entry[2][0] * v.x + m.entry[2][1] * v.y + m.entry[2][2] * v.z};
}
