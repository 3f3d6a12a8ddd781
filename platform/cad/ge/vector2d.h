// AcGeVector2d, a direction and magnitude in the plane.
#pragma once

#include "cad/base/ac_array.h"
#include "cad/ge/ge_context.h"

class AcGeMatrix2d;

class AcGeVector2d {
 public:
  constexpr AcGeVector2d() = default;
  constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  static const AcGeVector2d kIdentity;  // the zero vector
  static const AcGeVector2d kXAxis;
  static const AcGeVector2d kYAxis;

  AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator-() const { return {-x, -y}; }
  AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
  AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
  AcGeVector2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
  AcGeVector2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  AcGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
  AcGeVector2d& operator/=(double s) { x /= s; y /= s; return *this; }
  double operator[](unsigned int i) const { return i == 0 ? x : y; }
  double& operator[](unsigned int i) { return i == 0 ? x : y; }
  AcGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }

  // Equality within tol.equalVector(); == and != use AcGeContext::gTol.
  bool isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector2d& v) const { return !isEqualTo(v); }

  double length() const;
  double lengthSqrd() const { return x * x + y * y; }
  double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
  // The z component of the cross product of the two vectors in the XY plane:
  // positive when v lies counter-clockwise of this vector.
  double crossProduct(const AcGeVector2d& v) const { return x * v.y - y * v.x; }
  // The angle from the X axis counter-clockwise to this vector, in [0, 2 pi);
  // 0 for the zero vector.
  double angle() const;
  // The unsigned angle between the two vectors, in [0, pi].
  double angleTo(const AcGeVector2d& v) const;
  // The unit vector of this direction; a vector shorter than
  // tol.equalVector() is returned unchanged (it has no direction).
  AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  // This vector turned by 90 degrees counter-clockwise.
  AcGeVector2d perpVector() const { return {-y, x}; }
  AcGeVector2d& negate() { x = -x; y = -y; return *this; }
  AcGeVector2d& rotateBy(double angle);
  // Applies the linear part of the matrix (a vector has no position).
  AcGeVector2d& transformBy(const AcGeMatrix2d& matrix);

  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;

  double x = 0.0;
  double y = 0.0;
};

inline AcGeVector2d operator*(double s, const AcGeVector2d& v) { return v * s; }
AcGeVector2d operator*(const AcGeMatrix2d& matrix, const AcGeVector2d& v);

using AcGeVector2dArray = AcArray<AcGeVector2d>;
