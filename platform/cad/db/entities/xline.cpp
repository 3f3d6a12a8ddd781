// AcDbXline.
#include "cad/db/entities/xline.h"

#include "cad/db/dxf_filer.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbXline, AcDbCurve, "XLINE", "")

AcDbXline::AcDbXline() = default;
AcDbXline::~AcDbXline() = default;

Acad::ErrorStatus AcDbXline::setBasePoint(const AcGePoint3d& pt) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_line.base = pt;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXline::setUnitDir(const AcGeVector3d& vec) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (vec.isZeroLength()) return Acad::eInvalidInput;
  m_line.direction = vec.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXline::setSecondPoint(const AcGePoint3d& pt) { return setUnitDir(pt - m_line.base); }

bool AcDbXline::buildGeometry(standin::internal::CurveGeometry&) const { return false; }

Acad::ErrorStatus AcDbXline::getStartParam(double&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbXline::getEndParam(double&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbXline::getStartPoint(AcGePoint3d& point) const {
  point = m_line.base;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbXline::getEndPoint(AcGePoint3d&) const { return Acad::eNotApplicable; }
// Without a start there is no distance along the line.
Acad::ErrorStatus AcDbXline::getDistAtParam(double, double&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbXline::getParamAtDist(double, double&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbXline::getPointAtParam(double param, AcGePoint3d& point) const {
  return m_line.pointAt(param, point);
}

Acad::ErrorStatus AcDbXline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  double found = 0.0;
  if (m_line.closest(point, found).distanceTo(point) > 1e-6) return Acad::eInvalidInput;
  param = found;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  if (!m_line.holds(param)) return Acad::eInvalidInput;
  firstDeriv = m_line.direction;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXline::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve, bool) const {
  double param = 0.0;
  pointOnCurve = m_line.closest(givenPoint, param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXline::getArea(double& area) const {
  area = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = m_line.plane();
  planarity = AcDb::kLinear;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXline::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus AcDbXline::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  return m_line.transformBy(xform) ? Acad::eOk : Acad::eInvalidInput;
}

void AcDbXline::standinOutline(standin::EntityOutline& outline) const {
  outline.addUnbounded(m_line.base, m_line.direction, standin::EntityOutline::Path::Reach::kLine);
}

Acad::ErrorStatus AcDbXline::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbXline");
  m_line.dxfOut(*filer);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXline::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbXline")) return Acad::eBadDxfSequence;
  return m_line.dxfIn(*filer);
}
