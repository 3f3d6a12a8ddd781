// AcDbRay.
#include "cad/db/entities/ray.h"

#include "cad/db/dxf_filer.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbRay, AcDbCurve, "RAY", "")

AcDbRay::AcDbRay() = default;
AcDbRay::~AcDbRay() = default;

Acad::ErrorStatus AcDbRay::setBasePoint(const AcGePoint3d& pt) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_line.base = pt;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::setUnitDir(const AcGeVector3d& vec) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (vec.isZeroLength()) return Acad::eInvalidInput;
  m_line.direction = vec.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::setSecondPoint(const AcGePoint3d& pt) { return setUnitDir(pt - m_line.base); }

bool AcDbRay::buildGeometry(standin::internal::CurveGeometry&) const { return false; }

Acad::ErrorStatus AcDbRay::getStartParam(double& param) const {
  param = 0.0;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbRay::getEndParam(double&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbRay::getStartPoint(AcGePoint3d& point) const {
  point = m_line.base;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbRay::getEndPoint(AcGePoint3d&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbRay::getDistAtParam(double param, double& dist) const {
  if (!m_line.holds(param)) return Acad::eInvalidInput;
  dist = param < 0.0 ? 0.0 : param;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbRay::getParamAtDist(double dist, double& param) const {
  if (!m_line.holds(dist)) return Acad::eInvalidInput;
  param = dist < 0.0 ? 0.0 : dist;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getPointAtParam(double param, AcGePoint3d& point) const {
  return m_line.pointAt(param, point);
}

Acad::ErrorStatus AcDbRay::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  double found = 0.0;
  if (m_line.closest(point, found).distanceTo(point) > 1e-6) return Acad::eInvalidInput;
  param = found;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
  if (!m_line.holds(param)) return Acad::eInvalidInput;
  firstDeriv = m_line.direction;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve, bool) const {
  double param = 0.0;
  pointOnCurve = m_line.closest(givenPoint, param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getArea(double& area) const {
  area = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = m_line.plane();
  planarity = AcDb::kLinear;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus AcDbRay::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  return m_line.transformBy(xform) ? Acad::eOk : Acad::eInvalidInput;
}

void AcDbRay::standinOutline(standin::EntityOutline& outline) const {
  outline.addUnbounded(m_line.base, m_line.direction, standin::EntityOutline::Path::Reach::kRay);
}

Acad::ErrorStatus AcDbRay::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbCurve::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbRay");
  m_line.dxfOut(*filer);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbRay")) return Acad::eBadDxfSequence;
  return m_line.dxfIn(*filer);
}
