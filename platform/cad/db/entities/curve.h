// AcDbCurve: the base of the entities that are one curve, with the host's
// parameter, distance and area protocol.
//
// Every curve has a parameter range [getStartParam, getEndParam]; distances
// are arc lengths from the start. Each class describes itself as pieces of
// the geometry library's curves (lines, circular and elliptical arcs,
// NURBS), and the base class measures any curve from them.
#pragma once

#include "cad/db/entities/entity.h"
#include "cad/ge/vector3d.h"

namespace standin::internal {
struct CurveGeometry;
}

class AcDbCurve : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbCurve);
  ~AcDbCurve() override;

  // A curve whose start and end points coincide by construction (a circle,
  // a closed polyline, a closed spline).
  virtual bool isClosed() const;
  virtual bool isPeriodic() const;

  // Every getter below returns eOk with its output set, or a failure with
  // the output untouched: eInvalidInput for a parameter or distance outside
  // the curve's range (within 1e-10), eDegenerateGeometry for a curve with
  // no extent (a polyline without vertices), eNotImplementedYet where the
  // class has no such measure.
  virtual Acad::ErrorStatus getStartParam(double& param) const;
  virtual Acad::ErrorStatus getEndParam(double& param) const;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
  // The parameter of a point on the curve (within 1e-6). Failure:
  // ePointNotOnEntity-like eInvalidInput.
  virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
  virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
  virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
  virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
  virtual Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const;
  // The nearest point of the curve to givenPoint.
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                              bool extend = false) const;
  // The area enclosed by the curve, closed by the chord from its end to its
  // start when it is open; always positive. Curves that are not planar
  // answer eNonPlanarEntity.
  virtual Acad::ErrorStatus getArea(double& area) const;

  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  void standinOutline(standin::EntityOutline& outline) const override;
  // Platform internal: points along the curve from its start to its end,
  // the chords between them nowhere farther than tolerance (world units)
  // from the curve, as the display draws it. Empty for a curve with no shape.
  std::vector<AcGePoint3d> standinDisplayPoints(double tolerance) const;

 protected:
  AcDbCurve() = default;
  // The curve as pieces of the geometry library, each spanning a range of
  // this curve's parameter; false (and nothing measured) for a curve with
  // no shape. Every measure of the base class rests on it.
  virtual bool buildGeometry(standin::internal::CurveGeometry& geometry) const = 0;
};
