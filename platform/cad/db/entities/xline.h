// AcDbXline: the XLINE entity, a construction line through a base point,
// infinite both ways.
#pragma once

#include "cad/db/entities/curve.h"
#include "cad/db/entities/infinite_line.h"

class AcDbXline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbXline);
  AcDbXline();
  ~AcDbXline() override;

  AcGePoint3d basePoint() const { return m_line.base; }
  Acad::ErrorStatus setBasePoint(const AcGePoint3d& pt);
  AcGeVector3d unitDir() const { return m_line.direction; }
  // Stores the direction as a unit vector. Failure: eInvalidInput for a
  // zero vector (direction unchanged), eNotOpenForWrite.
  Acad::ErrorStatus setUnitDir(const AcGeVector3d& vec);
  // The base point plus the unit direction.
  AcGePoint3d secondPoint() const { return m_line.base + m_line.direction; }
  // Points the line from its base point through pt. Failure: eInvalidInput
  // for pt on the base point (direction unchanged), eNotOpenForWrite.
  Acad::ErrorStatus setSecondPoint(const AcGePoint3d& pt);

  // Parameters are distances from the base point along the direction; every real is one.
  bool isClosed() const override { return false; }
  // An xline has no ends: its start point is the base point, the end
  // queries fail with eNotApplicable.
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  // Failure: eInvalidInput for a point farther than 1e-6 from the line.
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                      bool extend = false) const override;
  // A line encloses nothing: area 0, eOk.
  Acad::ErrorStatus getArea(double& area) const override;
  // kLinear with a plane containing the line.
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  // An infinite line has no box: always eInvalidExtents, extents untouched.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Any transformation that keeps the direction. Failure: eInvalidInput
  // for one that takes it to zero (nothing changed).
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // FIXME: no pick outline; an infinite line needs the view to be cut to.
  void standinOutline(standin::EntityOutline& outline) const override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  // No finite pieces: every measure is answered by the class itself.
  bool buildGeometry(standin::internal::CurveGeometry& geometry) const override;

 private:
  standin::internal::InfiniteLine m_line{standin::internal::InfiniteLine::Kind::kXline};
};
