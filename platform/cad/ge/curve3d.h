// AcGeCurve3d, the base of parametric space curves: a point for every
// parameter of a bounded interval, with derivatives, lengths, nearest points,
// planarity and the area of planar curves.
//
// Each subclass gives closed forms where they exist (lines, circular and
// elliptical arcs); the numeric fallbacks here integrate to within the
// given tolerance.
#pragma once

#include <vector>

#include "cad/base/adesk.h"
#include "cad/ge/bound_block3d.h"
#include "cad/ge/entity3d.h"
#include "cad/ge/ge_context.h"
#include "cad/ge/interval.h"
#include "cad/ge/point3d.h"
#include "cad/ge/vector3d.h"

class AcGePlane;

class AcGeCurve3d : public AcGeEntity3d {
 public:
  bool isKindOf(AcGe::EntityId entityType) const override {
    return entityType == AcGe::kCurve3d || AcGeEntity3d::isKindOf(entityType);
  }

  virtual void getInterval(AcGeInterval& interval) const = 0;
  void getInterval(AcGeInterval& interval, AcGePoint3d& start, AcGePoint3d& end) const;

  virtual AcGePoint3d evalPoint(double param) const = 0;
  // The point at param, and in derivArray (resized to numDeriv) its first
  // numDeriv derivatives with respect to the parameter.
  virtual AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const = 0;
  AcGePoint3d startPoint() const;
  AcGePoint3d endPoint() const;
  Adesk::Boolean hasStartPoint(AcGePoint3d& startPoint) const;
  Adesk::Boolean hasEndPoint(AcGePoint3d& endPoint) const;

  // The arc length between two parameters, in either order (never
  // negative), to within tol.
  virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const;
  // The parameter at arc length `length` from datumParam, towards greater
  // parameters when posParamDir is true; the end of the curve when it is
  // shorter than that.
  virtual double paramAtLength(double datumParam, double length, Adesk::Boolean posParamDir = Adesk::kTrue,
                               double tol = AcGeContext::gTol.equalPoint()) const;
  // For a planar curve, the signed area between the curve from startParam
  // to endParam and the chord closing it, positive when that path runs
  // counter-clockwise about the normal that isPlanar() reports. A straight
  // curve has area 0. Failure (a non-planar curve, a parameter outside the
  // interval, a curve without a defined shape): false, value untouched.
  virtual Adesk::Boolean area(double startParam, double endParam, double& value,
                              const AcGeTol& tol = AcGeContext::gTol) const;
  virtual Adesk::Boolean isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
  virtual Adesk::Boolean isPeriodic(double& period) const;
  // True, with the curve's plane, when the curve spans exactly one plane;
  // false for a straight curve (it lies in many) and a non-planar one.
  virtual Adesk::Boolean isPlanar(AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const = 0;
  // True when every point of the curve lies on one straight line.
  virtual Adesk::Boolean isLinear(const AcGeTol& tol = AcGeContext::gTol) const = 0;

  // The parameter of the curve point nearest to point (exact for points on
  // the curve).
  virtual double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;
  virtual AcGePoint3d closestPointTo(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;
  double distanceTo(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;
  Adesk::Boolean isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;

  virtual AcGeCurve3d& reverseParam() = 0;
  // The smallest axis-aligned box around the curve.
  virtual AcGeBoundBlock3d orthoBoundBlock() const;
  void getSamplePoints(int numSample, AcGePoint3dArray& pointArray) const;

 protected:
  AcGeCurve3d() = default;
  AcGeCurve3d(const AcGeCurve3d&) = default;
  AcGeCurve3d& operator=(const AcGeCurve3d&) = default;

  virtual std::vector<double> smoothBreaks() const { return {}; }
  bool isInInterval(double param) const;
};
