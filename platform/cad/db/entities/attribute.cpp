// AcDbAttribute.
#include "cad/db/entities/attribute.h"

#include <cstring>

#include "cad/db/dxf_filer.h"
#include "cad/db/entities/attribute_definition.h"

// Holds a tagged text entity and its DXF form: the text properties stay in AcDbText, and this
// class adds a tag, four flag bits and a field length. The setters refuse to run unless the object
// is open for write. setAttributeFromBlock fills the object from a definition and then moves it
// into place. dxfOutFields and dxfInFields must agree on the order of levels: entity, then text,
// then attribute.
ACRX_DXF_DEFINE_MEMBERS(AcDbAttribute, AcDbText, "ATTRIB", "")

namespace {
// The null test has to come first because the later ones read the string. Only the space character
// is searched for, so "PART_NO" passes and "PART NO" fails.
bool is_valid_tag(const ACHAR* tag) { return tag != nullptr && *tag != '\0' && std::strchr(tag, ' ') == nullptr; }
// Leaves the other bits as they are: flags 5 with bit 4 turned off gives 1, and with bit 2 turned
// on gives 7.
Adesk::Int16 with_bit(Adesk::Int16 flags, int bit, bool on) {
  return static_cast<Adesk::Int16>(on ? (flags | bit) : (flags & ~bit));
}
}  // namespace

AcDbAttribute::AcDbAttribute() = default;
AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag, AcDbObjectId style)
    : AcDbText(position, text, style), m_tag(tag != nullptr ? tag : "") {}
AcDbAttribute::~AcDbAttribute() = default;

Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* tag) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!is_valid_tag(tag)) return Acad::eInvalidInput;
  m_tag = tag;
  return Acad::eOk;
}
#define ATTRIB_FLAG(NAME, BIT)                              \
  Acad::ErrorStatus AcDbAttribute::NAME(bool value) {       \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;   \
    m_flags = with_bit(m_flags, BIT, value);                \
    return Acad::eOk;                                       \
  }
// These bits must match the getters in the header, the packing in setAttributeFromBlock and the
// mask 15 in dxfInFields.
ATTRIB_FLAG(setInvisible, 1)
ATTRIB_FLAG(setConstant, 2)
ATTRIB_FLAG(setVerifiable, 4)
ATTRIB_FLAG(setPreset, 8)

Acad::ErrorStatus AcDbAttribute::setFieldLength(Adesk::UInt16 length) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_fieldLength = length;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcDbAttributeDefinition* definition,
                                                       const AcGeMatrix3d& blockTransform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (definition == nullptr) return Acad::eNullObjectPointer;
  m_tag = definition->tag();
  m_flags = static_cast<Adesk::Int16>((definition->isInvisible() ? 1 : 0) | (definition->isConstant() ? 2 : 0) |
                                      (definition->isVerifiable() ? 4 : 0) | (definition->isPreset() ? 8 : 0));
  m_fieldLength = definition->fieldLength();
  setTextString(definition->textString());
  setTextStyle(definition->textStyle());
  setHeight(definition->height());
  setWidthFactor(definition->widthFactor());
  setOblique(definition->oblique());
  setRotation(definition->rotation());
  setNormal(definition->normal());
  setHorizontalMode(definition->horizontalMode());
  setVerticalMode(definition->verticalMode());
  setPosition(definition->position());
  setAlignmentPoint(definition->alignmentPoint());
  // Must come after the copies: it moves the position and alignment point just taken from the
  // definition, which are in block coordinates. A failure here does not undo the values already
  // copied.
  const Acad::ErrorStatus es = transformBy(blockTransform);
  return es == Acad::eNotImplementedYet ? Acad::eOk : es;
}

Acad::ErrorStatus AcDbAttribute::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbText");
  outTextFields(filer, false);
  filer->writeSubclassMarker("AcDbAttribute");
  filer->writeString(2, m_tag);
  filer->writeInt16(70, m_flags);
  if (m_fieldLength != 0) filer->writeInt16(73, static_cast<Adesk::Int16>(m_fieldLength));
  // Group 73 carries the field length at this level, so the vertical mode goes out as 74; the
  // reader relies on the same split.
  if (verticalMode() != AcDb::kTextBase) filer->writeInt16(74, static_cast<Adesk::Int16>(verticalMode()));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbAttribute::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = inTextLevel(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbAttribute")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 2:
        if (!is_valid_tag(rb.resval.rstring)) return Acad::eInvalidInput;
        m_tag = rb.resval.rstring;
        break;
      // Keeps the four known flags and drops higher bits: 21 (16 + 4 + 1) is stored as 5.
      case 70: m_flags = static_cast<Adesk::Int16>(rb.resval.rint & 15); break;
      case 73: m_fieldLength = static_cast<Adesk::UInt16>(rb.resval.rint); break;
      case 74:
        if (setVerticalFromDxf(rb.resval.rint) != Acad::eOk) return Acad::eInvalidInput;
        break;
      default: break;
    }
  }
  // A level without group 2 leaves m_tag untouched, so a freshly made object still has an empty
  // tag and the read fails.
  return m_tag.empty() ? Acad::eInvalidInput : Acad::eOk;
}
