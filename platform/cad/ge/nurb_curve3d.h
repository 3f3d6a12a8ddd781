// AcGeNurbCurve3d, a non-uniform rational B-spline of space, evaluated
// by de Boor's algorithm. Its parameter runs over [knot(degree),
// knot(numControlPoints)].
//
//   AcGeNurbCurve3d spline(3, AcGeKnotVector(knots), controlPoints);
//   if (spline.numControlPoints() == 0) ...  // the definition was refused
//
// A definition that describes no curve (degree below 1, knot and point
// counts that do not match, decreasing knots, a weight that is not
// positive, a value that is not finite) leaves the curve empty: it has no
// control points, evaluates to NaN points and its area() fails.
#pragma once

#include <memory>

#include "cad/ge/curve3d.h"
#include "cad/ge/ge_arrays.h"
#include "cad/ge/knot_vector.h"

class AcGeNurbCurve3d : public AcGeCurve3d {
 public:
  // An empty curve.
  AcGeNurbCurve3d();
  // A polynomial spline: knots.length() must be numControlPoints + degree +
  // 1. A periodic spline may instead give one period of knots
  // (numControlPoints + 1 of them); it is then stored unwrapped, with the
  // first `degree` control points repeated at the end.
  AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                  Adesk::Boolean isPeriodic = Adesk::kFalse);
  // A rational spline: one positive weight per control point.
  AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                  const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic = Adesk::kFalse);
  AcGeNurbCurve3d(const AcGeNurbCurve3d& other);
  AcGeNurbCurve3d& operator=(const AcGeNurbCurve3d& other);
  ~AcGeNurbCurve3d() override;

  AcGe::EntityId type() const override { return AcGe::kNurbCurve3d; }
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kNurbCurve3d || AcGeCurve3d::isKindOf(entityType);
  }
  AcGeEntity3d* copy() const override { return new AcGeNurbCurve3d(*this); }
  // Moves the control points (exact for affine maps).
  AcGeEntity3d& transformBy(const AcGeMatrix3d& matrix) override;

  int degree() const;
  int order() const { return degree() + 1; }
  int numKnots() const;
  double knotAt(int index) const;
  AcGeKnotVector knots() const;
  int numControlPoints() const;
  AcGePoint3d controlPointAt(int index) const;
  void getControlPoints(AcGePoint3dArray& controlPoints) const;
  Adesk::Boolean isRational() const;
  // 1 for every point of a polynomial spline.
  double weightAt(int index) const;
  void getWeights(AcGeDoubleArray& weights) const;

  using AcGeCurve3d::getInterval;
  void getInterval(AcGeInterval& interval) const override;
  AcGePoint3d evalPoint(double param) const override;
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const override;
  // Periodic when defined periodic and closed; the period is the length of
  // the parameter interval.
  Adesk::Boolean isPeriodic(double& period) const override;
  // Planar when the control points span exactly one plane (a spline lies in
  // a plane exactly when its control points do); linear when they lie on
  // one line.
  Adesk::Boolean isPlanar(AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const override;
  Adesk::Boolean isLinear(const AcGeTol& tol = AcGeContext::gTol) const override;
  AcGeCurve3d& reverseParam() override;

 protected:
  std::vector<double> smoothBreaks() const override;

 private:
  struct Form;
  std::unique_ptr<Form> m_form;
};
