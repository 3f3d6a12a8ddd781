// AcDb3dSolid.
//
// FIXME: the modeller (standin::modeler) has not landed yet: the creation
// calls answer eNotImplementedYet and every measure fails
// (eNotImplementedYet for modeller data, eDegenerateGeometry for an empty
// solid). No number is ever made up.
#include "cad/db/entities/solid_3d.h"

#include "cad/db/dxf_filer.h"
#include "cad/db/entities/region.h"

ACRX_DXF_DEFINE_MEMBERS(AcDb3dSolid, AcDbEntity, "3DSOLID", "")

namespace standin::internal {
struct SolidBody {};
}  // namespace standin::internal

AcDb3dSolid::AcDb3dSolid() = default;
AcDb3dSolid::~AcDb3dSolid() = default;

namespace {
Acad::ErrorStatus check_lengths(std::initializer_list<double> lengths) {
  for (double l : lengths)
    if (!(l > 0.0)) return Acad::eInvalidInput;
  return Acad::eNotImplementedYet;
}
Acad::ErrorStatus unavailable(const std::string& modelerData) {
  return modelerData.empty() ? Acad::eDegenerateGeometry : Acad::eNotImplementedYet;
}
}  // namespace

Acad::ErrorStatus AcDb3dSolid::createBox(double x, double y, double z) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  return check_lengths({x, y, z});
}
Acad::ErrorStatus AcDb3dSolid::createWedge(double x, double y, double z) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  return check_lengths({x, y, z});
}
Acad::ErrorStatus AcDb3dSolid::createFrustum(double height, double xRadius, double yRadius, double topXRadius) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (topXRadius < 0.0) return Acad::eInvalidInput;
  return check_lengths({height, xRadius, yRadius});
}
Acad::ErrorStatus AcDb3dSolid::createSphere(double radius) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  return check_lengths({radius});
}
Acad::ErrorStatus AcDb3dSolid::createTorus(double majorRadius, double minorRadius) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(majorRadius > minorRadius)) return Acad::eInvalidInput;
  return check_lengths({majorRadius, minorRadius});
}
Acad::ErrorStatus AcDb3dSolid::extrude(const AcDbRegion* region, double height, double) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (region == nullptr || height == 0.0) return Acad::eInvalidInput;
  return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDb3dSolid::getMassProp(double&, AcGePoint3d&, double[3], double[3], double[3], AcGeVector3d[3],
                                           double[3], AcDbExtents&) const {
  return unavailable(m_modelerData);
}
Acad::ErrorStatus AcDb3dSolid::getArea(double&) const { return unavailable(m_modelerData); }
bool AcDb3dSolid::isNull() const { return m_body == nullptr && m_modelerData.empty(); }
Acad::ErrorStatus AcDb3dSolid::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }
Acad::ErrorStatus AcDb3dSolid::transformBy(const AcGeMatrix3d&) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  return Acad::eNotImplementedYet;
}
void AcDb3dSolid::standinOutline(standin::EntityOutline&) const {}
void AcDb3dSolid::standinSetModelerData(std::string satText) { m_modelerData = std::move(satText); }

Acad::ErrorStatus AcDb3dSolid::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbModelerGeometry");
  filer->writeInt16(70, 1);
  return filer->writeSubclassMarker("AcDb3dSolid");
}

Acad::ErrorStatus AcDb3dSolid::dxfInFields(AcDbDxfFiler*) { return Acad::eNotImplementedYet; }
