// AcDbProxyEntity.
#include "cad/db/entities/proxy_entity.h"

#include "cad/db/dxf_filer.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbProxyEntity, AcDbEntity, "ACAD_PROXY_ENTITY", "")

AcDbProxyEntity::AcDbProxyEntity() = default;
AcDbProxyEntity::~AcDbProxyEntity() = default;

void AcDbProxyEntity::standinSetOriginalNames(const ACHAR* dxfName, const ACHAR* className) {
  m_originalDxfName = dxfName != nullptr ? dxfName : "";
  m_originalClassName = className != nullptr ? className : "";
}

Acad::ErrorStatus AcDbProxyEntity::getGeomExtents(AcDbExtents& extents) const {
  if (m_points.empty()) return Acad::eInvalidExtents;
  AcDbExtents box;
  for (const AcGePoint3d& p : m_points) box.addPoint(p);
  extents = box;
  return Acad::eOk;
}

void AcDbProxyEntity::standinOutline(standin::EntityOutline& outline) const {
  if (m_points.empty()) return;
  if (m_points.size() == 1) {
    outline.addSegment(m_points.front(), m_points.front());
    return;
  }
  outline.addPath(m_points, false);
}

Acad::ErrorStatus AcDbProxyEntity::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  // Every level after the entity's, whatever its marker: the class is not
  // here to say which it has. (A list without markers is read whole by
  // every level that asks.)
  (void)filer->atSubclassData("AcDbProxyEntity");
  for (;;) {
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
      if (rb.restype >= 10 && rb.restype <= 18)
        m_points.emplace_back(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    }
    const ACHAR* marker = filer->standinNextSubclassMarker();
    if (marker == nullptr || !filer->atSubclassData(marker)) break;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbProxyEntity");
  // The proxy entity class ID the DXF format gives every proxy entity.
  return filer->writeInt32(90, 498);
}
