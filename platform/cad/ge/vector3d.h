// AcGeVector3d, a direction and magnitude in space.
#pragma once

#include "cad/base/ac_array.h"
#include "cad/ge/ge_context.h"

class AcGeMatrix3d;
class AcGeVector2d;
class AcGePlanarEnt;

class AcGeVector3d {
 public:
  constexpr AcGeVector3d() = default;
  constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  // The vector of the plane's coordinate system with coordinates v along the
  // plane's two axes (see AcGePlanarEnt::getCoordSystem).
  AcGeVector3d(const AcGePlanarEnt& plane, const AcGeVector2d& v);

  static const AcGeVector3d kIdentity;  // the zero vector
  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;

  AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-() const { return {-x, -y, -z}; }
  AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  AcGeVector3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  AcGeVector3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  AcGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  AcGeVector3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }
  double operator[](unsigned int i) const { return i == 0 ? x : i == 1 ? y : z; }
  double& operator[](unsigned int i) { return i == 0 ? x : i == 1 ? y : z; }
  AcGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }

  // Equality within tol.equalVector(); == and != use AcGeContext::gTol, as
  // on the host, so kZAxis == a normal read from a file compares with 1e-10.
  bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }

  double length() const;
  double lengthSqrd() const { return x * x + y * y + z * z; }
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  AcGeVector3d crossProduct(const AcGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  // The unsigned angle between the two vectors, in [0, pi].
  double angleTo(const AcGeVector3d& v) const;
  // The angle from this vector to v counter-clockwise about refVec, in
  // [0, 2 pi): seen from the tip of refVec looking back.
  double angleTo(const AcGeVector3d& v, const AcGeVector3d& refVec) const;
  // The unit vector of this direction; a vector shorter than
  // tol.equalVector() is returned unchanged (it has no direction).
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  // A unit vector perpendicular to this one, by the arbitrary-axis rule of
  // the object coordinate system (the X axis of planeToWorld(*this)).
  AcGeVector3d perpVector() const;
  AcGeVector3d& negate() { x = -x; y = -y; z = -z; return *this; }
  // Turns the vector by angle counter-clockwise about axis.
  AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
  // The part of this vector perpendicular to planeNormal.
  AcGeVector3d orthoProject(const AcGeVector3d& planeNormal) const;
  // Applies the linear part of the matrix (a vector has no position).
  AcGeVector3d& transformBy(const AcGeMatrix3d& matrix);
  // The vector's coordinates along the plane's two axes (its normal
  // component is dropped).
  AcGeVector2d convert2d(const AcGePlanarEnt& plane) const;

  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }
AcGeVector3d operator*(const AcGeMatrix3d& matrix, const AcGeVector3d& v);

using AcGeVector3dArray = AcArray<AcGeVector3d>;
