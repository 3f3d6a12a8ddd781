// AcGeCurve2d, the base of parametric plane curves: a point for every
// parameter of a bounded interval, with derivatives, lengths, areas and
// nearest points.
//
//   AcGeInterval range;
//   curve.getInterval(range);
//   double area = 0.0;
//   if (curve.area(range.lowerBound(), range.upperBound(), area)) ...
//
// Each subclass gives closed forms where they exist (lines, circular and
// elliptical arcs); the numeric fallbacks here integrate to within the
// given tolerance.
#pragma once

#include <vector>

#include "cad/base/adesk.h"
#include "cad/ge/bound_block2d.h"
#include "cad/ge/entity2d.h"
#include "cad/ge/ge_context.h"
#include "cad/ge/interval.h"
#include "cad/ge/point2d.h"
#include "cad/ge/vector2d.h"

class AcGeCurve2d : public AcGeEntity2d {
 public:
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kCurve2d || AcGeEntity2d::isKindOf(entityType);
  }

  // The parameter range of the curve (always bounded for the curves of this
  // library).
  virtual void getInterval(AcGeInterval& interval) const = 0;
  void getInterval(AcGeInterval& interval, AcGePoint2d& start, AcGePoint2d& end) const;

  virtual AcGePoint2d evalPoint(double param) const = 0;
  // The point at param, and in derivArray (resized to numDeriv) its first
  // numDeriv derivatives with respect to the parameter: derivArray[0] is the
  // first derivative.
  virtual AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const = 0;
  AcGePoint2d startPoint() const;
  AcGePoint2d endPoint() const;
  // The point at the lower (upper) bound; always true here, for the curves
  // of this library are bounded.
  Adesk::Boolean hasStartPoint(AcGePoint2d& startPoint) const;
  Adesk::Boolean hasEndPoint(AcGePoint2d& endPoint) const;

  // The arc length between two parameters, in either order (never
  // negative), to within tol.
  virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const;
  // The parameter at arc length `length` from datumParam, towards greater
  // parameters when posParamDir is true; the end of the curve when it is
  // shorter than that.
  virtual double paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir = Adesk::kTrue,
                               double tol = AcGeContext::gTol.equalPoint()) const;
  // The signed area between the curve from startParam to endParam and the
  // chord from its end back to its start (Green's theorem): positive when
  // that closed path runs counter-clockwise. For a closed curve over its
  // whole interval it is the enclosed area. Reverses sign when the two
  // parameters are swapped. Success: value is written. Failure (a parameter
  // outside the interval, a curve without a defined shape): false, value
  // untouched.
  virtual Adesk::Boolean area(double startParam, double endParam, double& value,
                              const AcGeTol& tol = AcGeContext::gTol) const;
  // Start and end point coincide within tol.equalPoint().
  virtual Adesk::Boolean isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
  // True with the period when the curve repeats itself by parameter
  // (full circles and ellipses, periodic splines).
  virtual Adesk::Boolean isPeriodic(double& period) const;

  // The parameter of the curve point nearest to point (exact for points on
  // the curve).
  virtual double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;
  virtual AcGePoint2d closestPointTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;
  double distanceTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;
  Adesk::Boolean isOn(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;

  // Reverses the direction of the curve (its points are unchanged).
  virtual AcGeCurve2d& reverseParam() = 0;
  // The smallest axis-aligned box around the curve.
  virtual AcGeBoundBlock2d orthoBoundBlock() const;
  // numSample points at equal parameter steps from start to end.
  void getSamplePoints(int numSample, AcGePoint2dArray& pointArray) const;

 protected:
  AcGeCurve2d() = default;
  AcGeCurve2d(const AcGeCurve2d&) = default;
  AcGeCurve2d& operator=(const AcGeCurve2d&) = default;

  // Parameters inside the interval where a derivative may jump (the knots of
  // a spline, the joints of a composite); numeric integration splits there.
  virtual std::vector<double> smoothBreaks() const { return {}; }
  // param lies in the interval within a parameter tolerance.
  bool isInInterval(double param) const;
};
