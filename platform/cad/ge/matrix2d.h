// AcGeMatrix2d, an affine transformation of the plane in homogeneous form:
// a point p maps to entry * (p.x, p.y, 1); the translation is in column 2.
#pragma once

#include "cad/ge/ge_context.h"
#include "cad/ge/point2d.h"
#include "cad/ge/vector2d.h"

class AcGeMatrix2d {
 public:
  constexpr AcGeMatrix2d() : entry{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

  static const AcGeMatrix2d kIdentity;

  AcGeMatrix2d& setToIdentity();
  AcGeMatrix2d operator*(const AcGeMatrix2d& m) const;
  AcGeMatrix2d& operator*=(const AcGeMatrix2d& m);
  // this = left * this: the transformation left applied after this one.
  AcGeMatrix2d& preMultBy(const AcGeMatrix2d& left);
  // this = this * right: the transformation right applied before this one.
  AcGeMatrix2d& postMultBy(const AcGeMatrix2d& right);
  AcGeMatrix2d& setToProduct(const AcGeMatrix2d& m1, const AcGeMatrix2d& m2);

  bool isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  bool operator==(const AcGeMatrix2d& m) const { return isEqualTo(m); }
  bool operator!=(const AcGeMatrix2d& m) const { return !isEqualTo(m); }

  double det() const;
  // Singular when the determinant is below tol.equalVector() times the
  // volume of a cube on the longest column: scale-free, so only the shape of
  // the transformation counts.
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  // The inverse transformation. A singular matrix has none: the result then
  // has every entry NaN, so that nothing computed from it passes for a
  // number. invert() does the same in place.
  AcGeMatrix2d inverse() const;
  AcGeMatrix2d& invert();
  AcGeMatrix2d& transposeIt();
  AcGeMatrix2d transpose() const;

  // True when the linear part is a rotation (or reflection) times one
  // common scale factor.
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  // The largest factor by which the transformation stretches a length.
  double scale() const;
  AcGeVector2d translation() const { return {entry[0][2], entry[1][2]}; }

  AcGeMatrix2d& setToTranslation(const AcGeVector2d& v);
  // Rotation counter-clockwise by angle about center.
  AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  AcGeMatrix2d& setToScaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  // Point reflection through point.
  AcGeMatrix2d& setToMirroring(const AcGePoint2d& point);
  // Maps the world axes onto the given coordinate system: the origin to
  // origin, the X axis to xAxis, the Y axis to yAxis.
  AcGeMatrix2d& setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& xAxis,
                               const AcGeVector2d& yAxis);
  void getCoordSystem(AcGePoint2d& origin, AcGeVector2d& xAxis, AcGeVector2d& yAxis) const;

  static AcGeMatrix2d translation(const AcGeVector2d& v);
  static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  static AcGeMatrix2d scaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  static AcGeMatrix2d mirroring(const AcGePoint2d& point);

  double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
  double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }

  double entry[3][3];
};
