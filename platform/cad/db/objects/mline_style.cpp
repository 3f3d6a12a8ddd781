// AcDbMlineStyle.
#include "cad/db/objects/mline_style.h"

#include "cad/db/dxf_filer.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbMlineStyle, AcDbObject, "MLINESTYLE", "")

AcDbMlineStyle::AcDbMlineStyle() = default;
AcDbMlineStyle::~AcDbMlineStyle() = default;

Acad::ErrorStatus AcDbMlineStyle::setName(const ACHAR* name) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (name == nullptr || *name == '\0') return Acad::eInvalidInput;
  m_name = name;
  return Acad::eOk;
}

double AcDbMlineStyle::elementOffset(int index) const {
  return index >= 0 && index < numElements() ? m_offsets[static_cast<std::size_t>(index)] : 0.0;
}

Acad::ErrorStatus AcDbMlineStyle::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbMlineStyle");
  filer->writeString(2, m_name);
  filer->writeInt16(70, m_flags);
  filer->writeString(3, m_description);
  filer->writeInt16(71, static_cast<Adesk::Int16>(m_offsets.size()));
  for (double offset : m_offsets) filer->writeDouble(49, offset);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMlineStyle::dxfInFields(AcDbDxfFiler* filer) {
  AcDbObject::dxfInFields(filer);
  if (!filer->atSubclassData("AcDbMlineStyle")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 2: m_name = rb.resval.rstring != nullptr ? rb.resval.rstring : ""; break;
      case 3: m_description = rb.resval.rstring != nullptr ? rb.resval.rstring : ""; break;
      case 70: m_flags = rb.resval.rint; break;
      case 49: m_offsets.push_back(rb.resval.rreal); break;
      default: break;
    }
  }
  return Acad::eOk;
}
