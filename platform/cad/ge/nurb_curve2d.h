// AcGeNurbCurve2d, a non-uniform rational B-spline of the plane, evaluated
// by de Boor's algorithm. Its parameter runs over [knot(degree),
// knot(numControlPoints)].
//
//   AcGeNurbCurve2d spline(3, AcGeKnotVector(knots), controlPoints);
//   if (spline.numControlPoints() == 0) ...  // the definition was refused
//
// A definition that describes no curve (degree below 1, knot and point
// counts that do not match, decreasing knots, a weight that is not
// positive, a value that is not finite) leaves the curve empty: it has no
// control points, evaluates to NaN points and its area() fails.
#pragma once

#include <memory>

#include "cad/ge/curve2d.h"
#include "cad/ge/ge_arrays.h"
#include "cad/ge/knot_vector.h"

class AcGeNurbCurve2d : public AcGeCurve2d {
 public:
  // An empty curve.
  AcGeNurbCurve2d();
  // A polynomial spline: knots.length() must be numControlPoints + degree +
  // 1. A periodic spline may instead give one period of knots
  // (numControlPoints + 1 of them); it is then stored unwrapped, with the
  // first `degree` control points repeated at the end.
  AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                  Adesk::Boolean isPeriodic = Adesk::kFalse);
  // A rational spline: one positive weight per control point.
  AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                  const AcGeDoubleArray& weights, Adesk::Boolean isPeriodic = Adesk::kFalse);
  AcGeNurbCurve2d(const AcGeNurbCurve2d& other);
  AcGeNurbCurve2d& operator=(const AcGeNurbCurve2d& other);
  ~AcGeNurbCurve2d() override;

  AcGe::EntityId type() const override { return AcGe::kNurbCurve2d; }
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kNurbCurve2d || AcGeCurve2d::isKindOf(entityType);
  }
  AcGeEntity2d* copy() const override { return new AcGeNurbCurve2d(*this); }
  // Moves the control points (exact for affine maps).
  AcGeEntity2d& transformBy(const AcGeMatrix2d& matrix) override;

  int degree() const;
  int order() const { return degree() + 1; }
  int numKnots() const;
  double knotAt(int index) const;
  AcGeKnotVector knots() const;
  int numControlPoints() const;
  AcGePoint2d controlPointAt(int index) const;
  void getControlPoints(AcGePoint2dArray& controlPoints) const;
  Adesk::Boolean isRational() const;
  // 1 for every point of a polynomial spline.
  double weightAt(int index) const;
  void getWeights(AcGeDoubleArray& weights) const;

  using AcGeCurve2d::getInterval;
  void getInterval(AcGeInterval& interval) const override;
  AcGePoint2d evalPoint(double param) const override;
  AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const override;
  // Periodic when defined periodic and closed; the period is the length of
  // the parameter interval.
  Adesk::Boolean isPeriodic(double& period) const override;
  AcGeCurve2d& reverseParam() override;

 protected:
  std::vector<double> smoothBreaks() const override;

 private:
  struct Form;
  std::unique_ptr<Form> m_form;
};
