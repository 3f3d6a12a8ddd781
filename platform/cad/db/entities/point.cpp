// AcDbPoint.
#include "cad/db/entities/point.h"

#include "cad/db/dxf_filer.h"

// Stores a single position with a thickness, a unit normal and a display angle, and reports itself
// as a box of no size and a one-point outline. A single field table drives both DXF directions, so
// the groups written and the groups read cannot drift apart. The setters demand write access
// first, and setNormal and transformBy keep the normal at unit length.
ACRX_DXF_DEFINE_MEMBERS(AcDbPoint, AcDbEntity, "POINT", "")

struct PointFields {
  using T = AcDbPoint;
  // A new stored field needs an entry here to be written and read; the table reaches the private
  // members through the friend declaration in the class.
  static constexpr standin::DxfField<T> kFields[] = {
      standin::dxf::point<&T::m_position>(10),
      standin::dxf::real<&T::m_thickness, 0.0>(39),
      standin::dxf::vector<&T::m_normal>(210),
      standin::dxf::angle<&T::m_ecsRotation, 0.0>(50),
  };
};

AcDbPoint::AcDbPoint() = default;
AcDbPoint::AcDbPoint(const AcGePoint3d& position) : m_position(position) {}
AcDbPoint::~AcDbPoint() = default;

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& position) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_position = position;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::setThickness(double thickness) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_thickness = thickness;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::setEcsRotation(double rotation) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_ecsRotation = rotation;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_position, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents(m_position, m_position);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_position.transformBy(xform);
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  // Scaling by 2 turns (0, 0, 1) into (0, 0, 2), so the length is brought back to 1. A matrix that
  // flattens the normal to zero leaves the old one in place.
  if (!n.isZeroLength()) m_normal = n.normal();
  return Acad::eOk;
}

void AcDbPoint::standinOutline(standin::EntityOutline& outline) const { outline.addPath({m_position}, false); }

Acad::ErrorStatus AcDbPoint::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbPoint");
  standin::dxfOutTable(*this, *filer, PointFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbPoint")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    // Groups that the table does not claim are passed over; a claimed group with an error ends the
    // reading, with earlier fields already stored.
    if (standin::dxfInTable(*this, rb, PointFields::kFields, es) && es != Acad::eOk) return es;
  }
  return Acad::eOk;
}
