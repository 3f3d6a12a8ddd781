// AcGePoint3d, a position in space.
#pragma once

#include "cad/base/ac_array.h"
#include "cad/ge/ge_context.h"
#include "cad/ge/vector3d.h"

class AcGeMatrix3d;
class AcGePoint2d;
class AcGePlanarEnt;

class AcGePoint3d {
 public:
  constexpr AcGePoint3d() = default;
  constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  // The point of the plane with coordinates p in the plane's coordinate
  // system (AcGePlanarEnt::getCoordSystem).
  AcGePoint3d(const AcGePlanarEnt& plane, const AcGePoint2d& p);

  static const AcGePoint3d kOrigin;

  AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  AcGePoint3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  AcGePoint3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  // Scales the position vector (about the origin).
  AcGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGePoint3d operator/(double s) const { return {x / s, y / s, z / s}; }
  double operator[](unsigned int i) const { return i == 0 ? x : i == 1 ? y : z; }
  double& operator[](unsigned int i) { return i == 0 ? x : i == 1 ? y : z; }
  AcGePoint3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }

  // Equality within tol.equalPoint() of distance; == and != use
  // AcGeContext::gTol.
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }

  double distanceTo(const AcGePoint3d& p) const;
  AcGeVector3d asVector() const { return {x, y, z}; }
  AcGePoint3d& transformBy(const AcGeMatrix3d& matrix);
  AcGePoint3d& scaleBy(double factor, const AcGePoint3d& wrtPoint = kOrigin);
  AcGePoint3d& rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& wrtPoint = kOrigin);
  // The foot of the perpendicular from this point onto the plane.
  AcGePoint3d orthoProject(const AcGePlanarEnt& plane) const;
  // The point's coordinates in the plane's coordinate system after an
  // orthogonal projection onto the plane.
  AcGePoint2d convert2d(const AcGePlanarEnt& plane) const;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline AcGePoint3d operator*(double s, const AcGePoint3d& p) { return p * s; }
AcGePoint3d operator*(const AcGeMatrix3d& matrix, const AcGePoint3d& p);

using AcGePoint3dArray = AcArray<AcGePoint3d>;
