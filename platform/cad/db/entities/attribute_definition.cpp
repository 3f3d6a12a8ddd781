// AcDbAttributeDefinition.
#include "cad/db/entities/attribute_definition.h"

#include <cstring>

#include "cad/db/dxf_filer.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbAttributeDefinition, AcDbText, "ATTDEF", "")

namespace {
bool is_valid_tag(const ACHAR* tag) { return tag != nullptr && *tag != '\0' && std::strchr(tag, ' ') == nullptr; }
Adesk::Int16 with_bit(Adesk::Int16 flags, int bit, bool on) {
  return static_cast<Adesk::Int16>(on ? (flags | bit) : (flags & ~bit));
}
}  // namespace

AcDbAttributeDefinition::AcDbAttributeDefinition() = default;
AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                                                 const ACHAR* prompt, AcDbObjectId style)
    : AcDbText(position, text, style), m_prompt(prompt != nullptr ? prompt : ""), m_tag(tag != nullptr ? tag : "") {}
AcDbAttributeDefinition::~AcDbAttributeDefinition() = default;

Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const ACHAR* prompt) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_prompt = prompt != nullptr ? prompt : "";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbAttributeDefinition::setTag(const ACHAR* tag) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!is_valid_tag(tag)) return Acad::eInvalidInput;
  m_tag = tag;
  return Acad::eOk;
}
#define ATTDEF_FLAG(NAME, BIT)                                      \
  Acad::ErrorStatus AcDbAttributeDefinition::NAME(bool value) {     \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;           \
    m_flags = with_bit(m_flags, BIT, value);                        \
    return Acad::eOk;                                               \
  }
ATTDEF_FLAG(setInvisible, 1)
ATTDEF_FLAG(setConstant, 2)
ATTDEF_FLAG(setVerifiable, 4)
ATTDEF_FLAG(setPreset, 8)

Acad::ErrorStatus AcDbAttributeDefinition::setFieldLength(Adesk::UInt16 length) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_fieldLength = length;
  return Acad::eOk;
}

void AcDbAttributeDefinition::standinOutline(standin::EntityOutline& outline) const {
  AcGePoint3d corners[4];
  boxCorners(corners, m_tag.size());
  outline.addPath({corners[0], corners[1], corners[2], corners[3]}, true, true);
}

Acad::ErrorStatus AcDbAttributeDefinition::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbText");
  outTextFields(filer, false);
  filer->writeSubclassMarker("AcDbAttributeDefinition");
  filer->writeString(3, m_prompt);
  filer->writeString(2, m_tag);
  filer->writeInt16(70, m_flags);
  if (m_fieldLength != 0) filer->writeInt16(73, static_cast<Adesk::Int16>(m_fieldLength));
  if (verticalMode() != AcDb::kTextBase) filer->writeInt16(74, static_cast<Adesk::Int16>(verticalMode()));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbAttributeDefinition::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = inTextLevel(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbAttributeDefinition")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 3: m_prompt = rb.resval.rstring != nullptr ? rb.resval.rstring : ""; break;
      case 2:
        if (!is_valid_tag(rb.resval.rstring)) return Acad::eInvalidInput;
        m_tag = rb.resval.rstring;
        break;
      case 70: m_flags = static_cast<Adesk::Int16>(rb.resval.rint & 15); break;
      case 73: m_fieldLength = static_cast<Adesk::UInt16>(rb.resval.rint); break;
      case 74:
        if (setVerticalFromDxf(rb.resval.rint) != Acad::eOk) return Acad::eInvalidInput;
        break;
      default: break;
    }
  }
  return m_tag.empty() ? Acad::eInvalidInput : Acad::eOk;
}
