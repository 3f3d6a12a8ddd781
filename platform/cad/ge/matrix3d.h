// AcGeMatrix3d, a transformation of space in homogeneous form: a point p
// maps to entry * (p.x, p.y, p.z, 1), a vector v to entry * (v.x, v.y, v.z,
// 0); the translation is in column 3.
//
//   AcGeMatrix3d ocs = AcGeMatrix3d::planeToWorld(normal);  // OCS to WCS
//   AcGePoint3d world = ocs * ocsPoint;
//   AcGeVector3d x = AcGeVector3d::kXAxis;
//   x.transformBy(AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis));
#pragma once

#include "cad/ge/ge_context.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector3d.h"

class AcGePlane;

class AcGeMatrix3d {
 public:
  constexpr AcGeMatrix3d()
      : entry{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}

  static const AcGeMatrix3d kIdentity;

  AcGeMatrix3d& setToIdentity();
  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& m);
  // this = left * this: the transformation left applied after this one.
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
  // this = this * right: the transformation right applied before this one.
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);
  AcGeMatrix3d& setToProduct(const AcGeMatrix3d& m1, const AcGeMatrix3d& m2);

  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const AcGeMatrix3d& m) const { return !isEqualTo(m); }

  double det() const;
  // Singular when the determinant is below tol.equalVector() times the
  // volume of a cube on the longest column: scale-free, so only the shape of
  // the transformation counts.
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  // The inverse transformation. A singular matrix has none: the result then
  // has every entry NaN, so that nothing computed from it passes for a
  // number. invert() does the same in place; the bool form reports the
  // failure and leaves inverseMatrix untouched.
  AcGeMatrix3d inverse() const;
  bool inverse(AcGeMatrix3d& inverseMatrix, double tol) const;
  AcGeMatrix3d& invert();
  AcGeMatrix3d& transposeIt();
  AcGeMatrix3d transpose() const;

  // True when the linear part is a rotation (or reflection) times one
  // common scale factor (and the last row is 0 0 0 1).
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  // True when the three columns of the linear part are mutually
  // perpendicular, whatever their lengths.
  bool isScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  // The largest factor by which the transformation stretches a length.
  double scale() const;
  AcGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  AcGeMatrix3d& setTranslation(const AcGeVector3d& v);

  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  // Rotation by angle counter-clockwise about axis (seen from its tip)
  // through center. A zero axis gives the identity.
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                              const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // Reflection in the plane, or through the point.
  AcGeMatrix3d& setToMirroring(const AcGePlane& plane);
  AcGeMatrix3d& setToMirroring(const AcGePoint3d& point);
  // Maps the world coordinate system onto the given one: the origin to
  // origin and the three axes to xAxis, yAxis, zAxis (which need not be
  // unit or perpendicular).
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                               const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                      AcGeVector3d& zAxis) const;
  // Maps the "from" coordinate system onto the "to" one.
  AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                   const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                   const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                   const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
  // The object coordinate system of a normal, by the arbitrary-axis rule of
  // the drawing format: with N the unit normal, the OCS X axis is
  // (0,1,0) x N when |N.x| and |N.y| are both below 1/64, else (0,0,1) x N,
  // normalised; the Y axis is N x X. planeToWorld maps OCS coordinates to
  // world coordinates (origin fixed); worldToPlane is its inverse. A zero
  // normal gives the identity. The plane forms use the plane's normal and
  // put the OCS origin at the plane's pointOnPlane().
  AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
  AcGeMatrix3d& setToPlaneToWorld(const AcGePlane& plane);
  AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);
  AcGeMatrix3d& setToWorldToPlane(const AcGePlane& plane);

  static AcGeMatrix3d translation(const AcGeVector3d& v);
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                               const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d mirroring(const AcGePlane& plane);
  static AcGeMatrix3d mirroring(const AcGePoint3d& point);
  static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                    const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                    const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                    const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
  static AcGeMatrix3d planeToWorld(const AcGePlane& plane);
  static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
  static AcGeMatrix3d worldToPlane(const AcGePlane& plane);

  double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
  double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }

  double entry[4][4];
};
