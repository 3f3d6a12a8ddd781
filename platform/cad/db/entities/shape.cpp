// AcDbShape.
#include "cad/db/entities/shape.h"

#include <cmath>

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/ocs.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbShape, AcDbEntity, "SHAPE", "")

struct ShapeFields {
  using T = AcDbShape;
  static constexpr standin::DxfField<T> kFields[] = {
      standin::dxf::real<&T::m_thickness, 0.0>(39),
      standin::dxf::point<&T::m_position>(10),
      standin::dxf::real<&T::m_size>(40),
      standin::dxf::string<&T::m_name>(2),
      standin::dxf::angle<&T::m_rotation, 0.0>(50),
      standin::dxf::real<&T::m_widthFactor, 1.0>(41),
      standin::dxf::angle<&T::m_oblique, 0.0>(51),
      standin::dxf::vector<&T::m_normal>(210),
  };
};

AcDbShape::AcDbShape() = default;
AcDbShape::~AcDbShape() = default;

ACHAR* AcDbShape::name() const { return acutNewString(m_name.c_str()); }

Acad::ErrorStatus AcDbShape::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_position, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbShape::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!standin::internal::is_uniform(xform)) return Acad::eInvalidInput;
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_position.transformBy(xform);
  m_size *= standin::internal::uniform_scale(xform);
  m_normal = n.normal();
  return Acad::eOk;
}

void AcDbShape::standinOutline(standin::EntityOutline& outline) const {
  if (!(m_size > 0.0)) return;
  // The shape's axes in its plane: the plane's X axis (the arbitrary-axis
  // rule of the object coordinate system) turned by the rotation.
  const AcGePoint3d origin = standin::internal::ocs_to_world(AcGePoint3d(), m_normal);
  const AcGeVector3d x0 = standin::internal::ocs_to_world(AcGePoint3d(1, 0, 0), m_normal) - origin;
  const AcGeVector3d y0 = standin::internal::ocs_to_world(AcGePoint3d(0, 1, 0), m_normal) - origin;
  const AcGeVector3d x = (x0 * std::cos(m_rotation) + y0 * std::sin(m_rotation)) * (m_size * m_widthFactor);
  const AcGeVector3d y = (y0 * std::cos(m_rotation) - x0 * std::sin(m_rotation)) * m_size;
  outline.addPath({m_position, m_position + x, m_position + x + y, m_position + y}, true, true);
}

Acad::ErrorStatus AcDbShape::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbShape");
  standin::dxfOutTable(*this, *filer, ShapeFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbShape::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbShape")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(*this, rb, ShapeFields::kFields, es) && es != Acad::eOk) return es;
  }
  return Acad::eOk;
}
