// AcDbViewport.
#include "cad/db/entities/viewport.h"

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/ocs.h"

// Keeps a paper rectangle, given by centre, width and height, together with the view shown in it,
// and exchanges both with DXF. Switches such as perspective, locking and hidden lines are bits of
// one status word. Being on is held twice, as a flag and as an inverted status bit, so setOn and
// setOff change both. The outline and the extents derive from the same centre and sizes.
ACRX_DXF_DEFINE_MEMBERS(AcDbViewport, AcDbEntity, "VIEWPORT", "")

using namespace standin::internal;

AcDbViewport::AcDbViewport() = default;
AcDbViewport::~AcDbViewport() = default;

// For fields where any value is accepted; the sizes and the view direction are checked by hand
// below.
#define VP_SETTER(NAME, FIELD, TYPE)                    \
  Acad::ErrorStatus AcDbViewport::NAME(TYPE value) {    \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite; \
    FIELD = value;                                      \
    return Acad::eOk;                                   \
  }
// Sets or clears one bit and leaves the others alone: with a status of 1, setLocked gives 16385
// and setUnlocked gives 1 again.
#define VP_BIT(NAME, BIT, ON)                           \
  Acad::ErrorStatus AcDbViewport::NAME() {              \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite; \
    m_status = ON ? (m_status | BIT) : (m_status & ~BIT); \
    return Acad::eOk;                                   \
  }

VP_SETTER(setCenterPoint, m_center, const AcGePoint3d&)
VP_SETTER(setViewCenter, m_viewCenter, const AcGePoint2d&)
VP_SETTER(setViewTarget, m_viewTarget, const AcGePoint3d&)
VP_SETTER(setTwistAngle, m_twist, double)
VP_SETTER(setLensLength, m_lens, double)
VP_BIT(setPerspectiveOn, 1, true)
VP_BIT(setPerspectiveOff, 1, false)
VP_BIT(setLocked, 16384, true)
VP_BIT(setUnlocked, 16384, false)
VP_BIT(removeHiddenLines, 2048, true)
VP_BIT(showHiddenLines, 2048, false)

Acad::ErrorStatus AcDbViewport::setHeight(double height) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // The negated form refuses NaN as well as zero and negatives.
  if (!(height > 0.0)) return Acad::eInvalidInput;
  m_height = height;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbViewport::setWidth(double width) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(width > 0.0)) return Acad::eInvalidInput;
  m_width = width;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbViewport::setViewHeight(double height) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(height > 0.0)) return Acad::eInvalidInput;
  m_viewHeight = height;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbViewport::setViewDirection(const AcGeVector3d& direction) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // A zero vector gives no direction to look along. Other vectors are kept at the length given,
  // not normalised.
  if (direction.isZeroLength()) return Acad::eInvalidInput;
  m_viewDirection = direction;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbViewport::setOn() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_on = true;
  // This bit means off, so it is cleared here and set in setOff. Changing only one of the pair
  // would make groups 68 and 90 disagree in the file.
  m_status &= ~131072;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbViewport::setOff() {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_on = false;
  m_status |= 131072;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  // The rectangle lies parallel to the world XY plane whatever the view direction is, since that
  // belongs to the view inside.
  plane = AcGePlane(m_center, AcGeVector3d::kZAxis);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

void AcDbViewport::standinOutline(standin::EntityOutline& outline) const {
  // Half sizes, because the stored point is the middle: a 4 by 2 viewport at (10, 5) has corners
  // (8, 4), (12, 4), (12, 6) and (8, 6).
  const AcGeVector3d dx(m_width / 2.0, 0.0, 0.0), dy(0.0, m_height / 2.0, 0.0);
  outline.addPath({m_center - dx - dy, m_center + dx - dy, m_center + dx + dy, m_center - dx + dy}, true);
}

Acad::ErrorStatus AcDbViewport::getGeomExtents(AcDbExtents& extents) const {
  // Z is zero, so the box is flat at the height of the centre.
  const AcGeVector3d half(m_width / 2.0, m_height / 2.0, 0.0);
  extents = AcDbExtents(m_center - half, m_center + half);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbViewport");
  filer->writePoint3d(10, m_center);
  filer->writeDouble(40, m_width);
  filer->writeDouble(41, m_height);
  // Zero stands for off, so a viewport that is on but has no positive number writes 1; one
  // numbered 3 writes 3.
  filer->writeInt16(68, static_cast<Adesk::Int16>(isOn() ? (m_number > 0 ? m_number : 1) : 0));
  filer->writeInt16(69, static_cast<Adesk::Int16>(m_number));
  filer->writePoint2d(12, m_viewCenter);
  filer->writeVector3d(16, m_viewDirection);
  filer->writePoint3d(17, m_viewTarget);
  filer->writeDouble(42, m_lens);
  filer->writeDouble(45, m_viewHeight);
  filer->writeAngle(51, m_twist);
  // The whole status word goes out, including bits that no setter here touches. Its write status
  // is the one returned.
  return filer->writeInt32(90, m_status);
}

Acad::ErrorStatus AcDbViewport::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbViewport")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 10: m_center = point_of(rb); break;
      case 40:
      case 41:
        // Both sizes share this check; a refused one ends the reading and leaves the earlier
        // groups assigned.
        if (!(rb.resval.rreal > 0.0)) return Acad::eInvalidInput;
        (rb.restype == 40 ? m_width : m_height) = rb.resval.rreal;
        break;
      // Any nonzero value, negative ones included, counts as on. The number itself is taken from
      // group 69.
      case 68: m_on = rb.resval.rint != 0; break;
      case 69: m_number = rb.resval.rint; break;
      case 12: m_viewCenter.set(rb.resval.rpoint[0], rb.resval.rpoint[1]); break;
      case 16: take_normal(rb, m_viewDirection); break;
      case 17: m_viewTarget = point_of(rb); break;
      case 42: m_lens = rb.resval.rreal; break;
      case 45:
        if (!(rb.resval.rreal > 0.0)) return Acad::eInvalidInput;
        m_viewHeight = rb.resval.rreal;
        break;
      // The file holds degrees, the field radians: 45 becomes about 0.7854.
      case 51: m_twist = rb.resval.rreal * 0.017453292519943295769; break;
      // Replaces the whole word, so every switch takes its state from the file.
      case 90: m_status = rb.resval.rlong; break;
      default: break;
    }
  }
  return Acad::eOk;
}
