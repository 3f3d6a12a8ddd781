// AcDbArc: a circular arc, counter-clockwise about its normal from the
// start angle to the end angle, both measured in its object coordinate
// system (the arbitrary-axis OCS of the normal). An arc is not a circle:
// the class derives from AcDbCurve.
#pragma once

#include "cad/db/entities/curve.h"

class AcDbArc : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbArc);
  AcDbArc();
  // Angles in radians in the OCS of normal.
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
          double endAngle);
  // In the world XY plane.
  AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
  ~AcDbArc() override;

  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  double radius() const { return m_radius; }
  // Failure: eInvalidInput for a radius that is not positive.
  Acad::ErrorStatus setRadius(double radius);
  // Radians in [0, 2 pi), as the host keeps them (set values are reduced).
  double startAngle() const { return m_startAngle; }
  Acad::ErrorStatus setStartAngle(double angle);
  double endAngle() const { return m_endAngle; }
  Acad::ErrorStatus setEndAngle(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  // The included angle in (0, 2 pi]: end minus start, plus 2 pi when the end
  // is not after the start.
  double totalAngle() const;

  // Parameters are the angles: start angle .. start angle + total angle.
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  // The circular segment between the arc and its chord.
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  bool buildGeometry(standin::internal::CurveGeometry& geometry) const override;

 private:
  friend struct ArcFields;
  AcGePoint3d m_center;
  double m_radius = 0.0;
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_thickness = 0.0;
};
