// AcDbEllipse: an ellipse or elliptical arc. Its parameter t gives the
// point center + cos(t) majorAxis + sin(t) minorAxis; the start and end
// angles are the parameters of the ends (DXF 41 and 42).
#pragma once

#include "cad/db/entities/curve.h"

class AcDbEllipse : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbEllipse);
  AcDbEllipse();
  // majorAxis from the centre to the end of the major axis, radiusRatio the
  // minor radius over the major (0, 1]; the arc runs from startAngle to
  // endAngle counter-clockwise about unitNormal.
  AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
              double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
  ~AcDbEllipse() override;

  // Failure of set: eInvalidInput for a zero axis, an axis not
  // perpendicular to the normal, or a ratio outside (0, 1]; unchanged.
  Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                        const AcGeVector3d& majorAxis, double radiusRatio, double startAngle = 0.0,
                        double endAngle = 6.28318530717958647692);
  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d majorAxis() const { return m_majorAxis; }
  AcGeVector3d minorAxis() const;
  double radiusRatio() const { return m_ratio; }
  Acad::ErrorStatus setRadiusRatio(double ratio);
  double startAngle() const { return m_startParam; }
  Acad::ErrorStatus setStartAngle(double angle);
  double endAngle() const { return m_endParam; }
  Acad::ErrorStatus setEndAngle(double angle);
  bool isNull() const { return m_majorAxis.isZeroLength(); }

  bool isClosed() const override;
  bool isPeriodic() const override { return isClosed(); }
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  // The elliptical sector... closed by the chord, exactly.
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  bool buildGeometry(standin::internal::CurveGeometry& geometry) const override;

 private:
  friend struct EllipseFields;
  AcGePoint3d m_center;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  AcGeVector3d m_majorAxis = AcGeVector3d::kXAxis;
  double m_ratio = 1.0;
  double m_startParam = 0.0;
  double m_endParam = 6.28318530717958647692;
};
