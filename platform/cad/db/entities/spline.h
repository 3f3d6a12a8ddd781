// AcDbSpline: a NURBS curve (degree, knots, control points, optional
// weights), with the fit data it was made from when there is any. Its
// parameters are the knot values; lengths are integrated numerically.
#pragma once

#include "cad/db/entities/curve.h"
#include "cad/ge/ge_arrays.h"

class AcDbSpline : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSpline);
  AcDbSpline();
  // A NURBS curve; see setNurbsData.
  AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
             const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol = 0.0,
             double knotTol = 0.0);
  ~AcDbSpline() override;

  // Replaces the curve. Failure: eInvalidInput, nothing changed, when the
  // degree is outside 1..11, there are fewer than degree + 1 control points,
  // the knot count is not points + degree + 1, the knots decrease, a
  // rational curve lacks one positive weight per point.
  Acad::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                 const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                 const AcGeDoubleArray& weights, double controlPtTol = 0.0,
                                 double knotTol = 0.0);
  Acad::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                 AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                 AcGeDoubleArray& weights, double& controlPtTol, double& knotTol) const;
  int degree() const { return m_degree; }
  bool isRational() const { return m_rational; }
  int numControlPoints() const { return m_controlPoints.length(); }
  // Failure: eInvalidIndex.
  Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
  int numFitPoints() const { return m_fitPoints.length(); }
  Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;
  // Keeps fit points as data only (the curve itself is the NURBS data).
  Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                               const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
  // DXF 210 of a planar spline.
  AcGeVector3d standinNormal() const { return m_normal; }

  bool isClosed() const override { return m_closed; }
  bool isPeriodic() const override { return m_periodic; }
  // Every measure answers eDegenerateGeometry while the spline has no
  // control points.
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 protected:
  bool buildGeometry(standin::internal::CurveGeometry& geometry) const override;

 private:
  int m_degree = 3;
  bool m_rational = false;
  bool m_closed = false;
  bool m_periodic = false;
  AcGePoint3dArray m_controlPoints;
  AcGeDoubleArray m_knots;
  AcGeDoubleArray m_weights;
  double m_controlPtTol = 0.0;
  double m_knotTol = 0.0;
  AcGePoint3dArray m_fitPoints;
  double m_fitTol = 0.0;
  AcGeVector3d m_startTangent;
  AcGeVector3d m_endTangent;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
