// AcGePoint2d, a position in the plane.
#pragma once

#include "cad/base/ac_array.h"
#include "cad/ge/ge_context.h"
#include "cad/ge/vector2d.h"

// Keeps positions and displacements as separate types: the difference of two points is an
// AcGeVector2d, and a point plus or minus a vector is a point again. Comparison goes through
// isEqualTo and is therefore tolerant. The motions change the point itself and return it. The
// matrix appears here only by reference, so a declaration is enough.
class AcGeMatrix2d;

class AcGePoint2d {
 public:
  constexpr AcGePoint2d() = default;
  constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  static const AcGePoint2d kOrigin;

  AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
  AcGePoint2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
  AcGePoint2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  // Scales the position vector (about the origin).
  AcGePoint2d operator*(double s) const { return {x * s, y * s}; }
  AcGePoint2d operator/(double s) const { return {x / s, y / s}; }
  // An index other than 0 selects y.
  double operator[](unsigned int i) const { return i == 0 ? x : y; }
  double& operator[](unsigned int i) { return i == 0 ? x : y; }
  AcGePoint2d& set(double xx, double yy) { x = xx; y = yy; return *this; }

  // Equality within tol.equalPoint() of distance; == and != use
  // AcGeContext::gTol.
  bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  // Tolerant equality is not transitive: at 0, 0.8 and 1.6 tolerances along a line, neighbours
  // compare equal but the two ends do not.
  bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint2d& p) const { return !isEqualTo(p); }

  double distanceTo(const AcGePoint2d& p) const;
  AcGeVector2d asVector() const { return {x, y}; }
  AcGePoint2d& transformBy(const AcGeMatrix2d& matrix);
  AcGePoint2d& scaleBy(double factor, const AcGePoint2d& wrtPoint = kOrigin);
  // The angle is in radians, and wrtPoint is the point that stays fixed.
  AcGePoint2d& rotateBy(double angle, const AcGePoint2d& wrtPoint = kOrigin);

  double x = 0.0;
  double y = 0.0;
};

inline AcGePoint2d operator*(double s, const AcGePoint2d& p) { return p * s; }
AcGePoint2d operator*(const AcGeMatrix2d& matrix, const AcGePoint2d& p);

using AcGePoint2dArray = AcArray<AcGePoint2d>;
