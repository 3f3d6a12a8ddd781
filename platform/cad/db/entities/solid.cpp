// AcDbSolid.
#include "cad/db/entities/solid.h"

#include "cad/db/dxf_filer.h"
#include "cad/ge/plane.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbSolid, AcDbEntity, "SOLID", "")

AcDbSolid::AcDbSolid() = default;
AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3)
 {
  m_quad.corners[0] = pt0;
  m_quad.corners[1] = pt1;
  m_quad.corners[2] = pt2;
  m_quad.corners[3] = pt3;
}
AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2) : AcDbSolid(pt0, pt1, pt2, pt2) {}
AcDbSolid::~AcDbSolid() = default;

Acad::ErrorStatus AcDbSolid::getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const {
  if (idx >= standin::internal::FilledQuad::kCornerCount) return Acad::eInvalidIndex;
  pntRes = m_quad.corners[idx];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pntVal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (idx >= standin::internal::FilledQuad::kCornerCount) return Acad::eInvalidIndex;
  m_quad.corners[idx] = pntVal;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setThickness(double thickness) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_quad.thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  m_quad.normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_quad.corners[0], m_quad.normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::getGeomExtents(AcDbExtents& extents) const {
  extents = m_quad.extents();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  return m_quad.transformBy(xform) ? Acad::eOk : Acad::eInvalidInput;
}

void AcDbSolid::standinOutline(standin::EntityOutline& outline) const { m_quad.outline(outline); }

// SOLID and TRACE both carry the class marker AcDbTrace.
Acad::ErrorStatus AcDbSolid::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbTrace");
  m_quad.dxfOut(*filer);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbTrace")) return Acad::eBadDxfSequence;
  standin::internal::FilledQuad read;
  if (Acad::ErrorStatus es = read.dxfIn(*filer); es != Acad::eOk) return es;
  m_quad = read;
  return Acad::eOk;
}
