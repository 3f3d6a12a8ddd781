// AcDbText.
#include "cad/db/entities/text.h"

#include <cmath>

#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/db/internal/ocs.h"
#include "cad/db/internal/symbol_lookup.h"
#include "cad/db/tables/text_style_table.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbText, AcDbEntity, "TEXT", "")

using namespace standin::internal;

AcDbText::AcDbText() = default;
AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style, double height, double rotation)
    : m_position(position), m_alignment(position), m_rotation(rotation), m_text(text != nullptr ? text : ""),
      m_style(style) {
  if (height > 0.0) m_height = height;
}
AcDbText::~AcDbText() = default;

#define TEXT_SETTER(NAME, FIELD, TYPE)                  \
  Acad::ErrorStatus AcDbText::NAME(TYPE value) {        \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite; \
    FIELD = value;                                      \
    return Acad::eOk;                                   \
  }
TEXT_SETTER(setPosition, m_position, const AcGePoint3d&)
TEXT_SETTER(setAlignmentPoint, m_alignment, const AcGePoint3d&)
TEXT_SETTER(setThickness, m_thickness, double)
TEXT_SETTER(setOblique, m_oblique, double)
TEXT_SETTER(setRotation, m_rotation, double)
TEXT_SETTER(setHorizontalMode, m_horizontal, AcDb::TextHorzMode)
TEXT_SETTER(setVerticalMode, m_vertical, AcDb::TextVertMode)
TEXT_SETTER(setTextStyle, m_style, AcDbObjectId)

bool AcDbText::isDefaultAlignment() const { return m_horizontal == AcDb::kTextLeft && m_vertical == AcDb::kTextBase; }

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  m_normal = normal.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setHeight(double height) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(height > 0.0)) return Acad::eInvalidInput;
  m_height = height;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setWidthFactor(double factor) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(factor > 0.0)) return Acad::eInvalidInput;
  m_widthFactor = factor;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::mirroredInX(bool mirror) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_generation = static_cast<Adesk::Int16>(mirror ? (m_generation | 2) : (m_generation & ~2));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::mirroredInY(bool mirror) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_generation = static_cast<Adesk::Int16>(mirror ? (m_generation | 4) : (m_generation & ~4));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (text == nullptr) return Acad::eInvalidInput;
  m_text = text;
  return Acad::eOk;
}

void AcDbText::standinAddedToDatabase() {
  if (m_style.isNull() && database() != nullptr) m_style = database()->textstyle();
}

void AcDbText::boxCorners(AcGePoint3d corners[4], std::size_t characters) const {
  const double width = 0.6 * m_height * m_widthFactor * static_cast<double>(characters);
  AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis;
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal) * AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis);
  x.transformBy(toWorld);
  y.transformBy(toWorld);
  corners[0] = m_position;
  corners[1] = m_position + x * width;
  corners[2] = m_position + x * width + y * m_height;
  corners[3] = m_position + y * m_height;
}

Acad::ErrorStatus AcDbText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_position, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
  AcGePoint3d corners[4];
  boxCorners(corners);
  AcDbExtents box;
  for (const AcGePoint3d& c : corners) box.addPoint(c);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!is_uniform(xform) || xform.det() < 0.0) return Acad::eNotImplementedYet;
  AcGeVector3d x = AcGeVector3d::kXAxis;
  x.transformBy(AcGeMatrix3d::planeToWorld(m_normal) * AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis));
  x.transformBy(xform);
  AcGeVector3d n = m_normal;
  n.transformBy(xform);
  m_normal = n.normal();
  m_position.transformBy(xform);
  m_alignment.transformBy(xform);
  m_height *= uniform_scale(xform);
  x.transformBy(AcGeMatrix3d::worldToPlane(m_normal));
  m_rotation = std::atan2(x.y, x.x);
  return Acad::eOk;
}

void AcDbText::standinOutline(standin::EntityOutline& outline) const {
  AcGePoint3d corners[4];
  boxCorners(corners);
  outline.addPath({corners[0], corners[1], corners[2], corners[3]}, true, true);
}

Acad::ErrorStatus AcDbText::outTextFields(AcDbDxfFiler* filer, bool verticalInSecondMarker) const {
  if (m_thickness != 0.0) filer->writeDouble(39, m_thickness);
  filer->writePoint3d(10, world_to_ocs(m_position, m_normal));
  filer->writeDouble(40, m_height);
  filer->writeString(1, m_text);
  if (m_rotation != 0.0) filer->writeAngle(50, m_rotation);
  if (m_widthFactor != 1.0) filer->writeDouble(41, m_widthFactor);
  if (m_oblique != 0.0) filer->writeAngle(51, m_oblique);
  const std::string style = record_name_of(m_style);
  if (!style.empty()) filer->writeString(7, style);
  if (m_generation != 0) filer->writeInt16(71, m_generation);
  if (m_horizontal != AcDb::kTextLeft) filer->writeInt16(72, static_cast<Adesk::Int16>(m_horizontal));
  if (!isDefaultAlignment()) filer->writePoint3d(11, world_to_ocs(m_alignment, m_normal));
  filer->writeVector3d(210, m_normal);
  if (verticalInSecondMarker) {
    filer->writeSubclassMarker("AcDbText");
    if (m_vertical != AcDb::kTextBase) filer->writeInt16(73, static_cast<Adesk::Int16>(m_vertical));
  }
  return Acad::eOk;
}

bool AcDbText::inTextField(const resbuf& rb, Acad::ErrorStatus& es) {
  es = Acad::eOk;
  switch (rb.restype) {
    case 39: m_thickness = rb.resval.rreal; return true;
    case 10: m_position = point_of(rb); return true;  // OCS until the normal is known
    case 11: m_alignment = point_of(rb); return true;
    case 40:
      if (!(rb.resval.rreal > 0.0)) es = Acad::eInvalidInput;
      else m_height = rb.resval.rreal;
      return true;
    case 1: m_text = rb.resval.rstring != nullptr ? rb.resval.rstring : ""; return true;
    case 50: m_rotation = rb.resval.rreal * 0.017453292519943295769; return true;
    case 41:
      if (!(rb.resval.rreal > 0.0)) es = Acad::eInvalidInput;
      else m_widthFactor = rb.resval.rreal;
      return true;
    case 51: m_oblique = rb.resval.rreal * 0.017453292519943295769; return true;
    case 71: m_generation = rb.resval.rint; return true;
    case 72:
      if (rb.resval.rint < 0 || rb.resval.rint > 5) es = Acad::eInvalidInput;
      else m_horizontal = static_cast<AcDb::TextHorzMode>(rb.resval.rint);
      return true;
    case 210:
      if (!take_normal(rb, m_normal)) es = Acad::eInvalidInput;
      return true;
    default: return false;
  }
}

Acad::ErrorStatus AcDbText::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbText");
  return outTextFields(filer, true);
}

namespace {
// The text style named by group 7, read by every text class.
Acad::ErrorStatus style_from(const resbuf& rb, AcDbDxfFiler* filer, AcDbObjectId& style) {
  return record_id_by_name<AcDbTextStyleTable>(filer->database(), rb.resval.rstring, style) == Acad::eOk
             ? Acad::eOk
             : Acad::eInvalidInput;
}
}  // namespace

Acad::ErrorStatus AcDbText::setVerticalFromDxf(int value) {
  if (value < 0 || value > 3) return Acad::eInvalidInput;
  m_vertical = static_cast<AcDb::TextVertMode>(value);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::inTextLevel(AcDbDxfFiler* filer) {
  if (!filer->atSubclassData("AcDbText")) return Acad::eBadDxfSequence;
  bool alignmentGiven = false;
  for (int level = 0; level < 2; ++level) {
    if (level == 1 && !filer->atSubclassData("AcDbText")) break;
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
      Acad::ErrorStatus es = Acad::eOk;
      if (rb.restype == 7) {
        if (style_from(rb, filer, m_style) != Acad::eOk) return Acad::eInvalidInput;
        continue;
      }
      if (rb.restype == 73) {
        if (setVerticalFromDxf(rb.resval.rint) != Acad::eOk) return Acad::eInvalidInput;
        continue;
      }
      if (rb.restype == 11) alignmentGiven = true;
      if (inTextField(rb, es) && es != Acad::eOk) return es;
    }
  }
  m_position = ocs_to_world(m_position, m_normal);
  m_alignment = alignmentGiven ? ocs_to_world(m_alignment, m_normal) : m_position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  return inTextLevel(filer);
}
