// AcDbRegion.
//
// FIXME: the modeller (standin::modeler) has not landed yet: regions are
// not created from curves and every measure fails (eNotImplementedYet for
// modeller data, eDegenerateGeometry for an empty region). No number is
// ever made up.
#include "cad/db/entities/region.h"

#include "cad/db/dxf_filer.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbRegion, AcDbEntity, "REGION", "")

namespace standin::internal {
struct RegionBody {};
}  // namespace standin::internal

AcDbRegion::AcDbRegion() = default;
AcDbRegion::~AcDbRegion() = default;

Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray&, AcDbVoidPtrArray&) {
  return Acad::eNotImplementedYet;
}

namespace {
Acad::ErrorStatus unavailable(const std::string& modelerData) {
  return modelerData.empty() ? Acad::eDegenerateGeometry : Acad::eNotImplementedYet;
}
}  // namespace

Acad::ErrorStatus AcDbRegion::getArea(double&) const { return unavailable(m_modelerData); }
Acad::ErrorStatus AcDbRegion::getPerimeter(double&) const { return unavailable(m_modelerData); }
Acad::ErrorStatus AcDbRegion::getNormal(AcGeVector3d&) const { return unavailable(m_modelerData); }
Acad::ErrorStatus AcDbRegion::booleanOper(AcDb::BoolOperType, AcDbRegion*) { return Acad::eNotImplementedYet; }
bool AcDbRegion::isNull() const { return m_body == nullptr && m_modelerData.empty(); }
Acad::ErrorStatus AcDbRegion::getPlane(AcGePlane&, AcDb::Planarity&) const { return unavailable(m_modelerData); }
Acad::ErrorStatus AcDbRegion::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }
Acad::ErrorStatus AcDbRegion::transformBy(const AcGeMatrix3d&) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  return Acad::eNotImplementedYet;
}
void AcDbRegion::standinOutline(standin::EntityOutline&) const {}
void AcDbRegion::standinSetModelerData(std::string satText) { m_modelerData = std::move(satText); }

Acad::ErrorStatus AcDbRegion::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbModelerGeometry");
  return filer->writeInt16(70, 1);
}

Acad::ErrorStatus AcDbRegion::dxfInFields(AcDbDxfFiler*) { return Acad::eNotImplementedYet; }
