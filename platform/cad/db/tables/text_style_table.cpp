// AcDbTextStyleTable and AcDbTextStyleTableRecord.
#include "cad/db/tables/text_style_table.h"

#include "cad/db/dxf_filer.h"

// Holds a text style's sizes, width scale, slant, font file names and two switches, and moves them
// to and from DXF. Plain values are described once in a field table that both the writer and the
// reader use. The switches travel instead in group 70, through recordFlags and setRecordFlags,
// which the base class calls while it handles name and flags. The table part supplies the typed
// iterator.
ACRX_DXF_DEFINE_MEMBERS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, "STYLE", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbTextStyleTable, AcDbSymbolTable, "TABLE", "")

struct TextStyleFields {
  using R = AcDbTextStyleTableRecord;
  // Each entry ties a member to its group code for both directions, so a new plain value needs one
  // line here. Codes 2 and 70 are taken by the base class before this table is consulted and must
  // not be used in it.
  static constexpr standin::DxfField<R> kFields[] = {
      standin::dxf::real<&R::m_textSize>(40),
      standin::dxf::real<&R::m_xScale>(41),
      standin::dxf::angle<&R::m_oblique>(50),
      standin::dxf::real<&R::m_priorSize>(42),
      standin::dxf::string<&R::m_fileName>(3),
      standin::dxf::string<&R::m_bigFontFileName>(4),
  };
};

namespace {
// The caller's pointer changes on success alone, and an unset file name still yields an allocated
// empty string.
Acad::ErrorStatus copy_out(const std::string& value, ACHAR*& out) {
  ACHAR* copy = acutNewString(value.c_str());
  if (copy == nullptr) return Acad::eOutOfMemory;
  out = copy;
  return Acad::eOk;
}
}  // namespace

AcDbTextStyleTableRecord::AcDbTextStyleTableRecord() = default;
AcDbTextStyleTableRecord::~AcDbTextStyleTableRecord() = default;

Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size) {
  // Zero is accepted as a size, here and in setPriorSize; a refused value leaves the old one in
  // place.
  if (size < 0.0) return Acad::eInvalidInput;
  m_textSize = size;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double scale) {
  // Unlike the sizes, a scale of zero is refused as well.
  if (scale <= 0.0) return Acad::eInvalidInput;
  m_xScale = scale;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setObliquingAngle(double angle) {
  m_oblique = angle;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setPriorSize(double size) {
  if (size < 0.0) return Acad::eInvalidInput;
  m_priorSize = size;
  return Acad::eOk;
}
void AcDbTextStyleTableRecord::setIsShapeFile(bool shape) { m_isShapeFile = shape; }
void AcDbTextStyleTableRecord::setIsVertical(bool vertical) { m_isVertical = vertical; }
Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(ACHAR*& fileName) const { return copy_out(m_fileName, fileName); }
Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const ACHAR* fileName) {
  m_fileName = fileName != nullptr ? fileName : "";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(ACHAR*& fileName) const {
  return copy_out(m_bigFontFileName, fileName);
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const ACHAR* fileName) {
  m_bigFontFileName = fileName != nullptr ? fileName : "";
  return Acad::eOk;
}

Adesk::Int16 AcDbTextStyleTableRecord::recordFlags() const {
  // A vertical shape file gives 1 | 4 = 5, to which the base adds its own bits.
  return static_cast<Adesk::Int16>((m_isShapeFile ? 1 : 0) | (m_isVertical ? 4 : 0));
}
void AcDbTextStyleTableRecord::setRecordFlags(Adesk::Int16 flags) {
  m_isShapeFile = (flags & 1) != 0;
  m_isVertical = (flags & 4) != 0;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbTextStyleTableRecord");
  outNameAndFlags(filer);
  standin::dxfOutTable(*this, *filer, TextStyleFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  AcDbSymbolTableRecord::dxfInFields(filer);
  if (Acad::ErrorStatus es = enterRecordLevel(filer, "AcDbTextStyleTableRecord"); es != Acad::eOk) return es;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (inNameOrFlags(rb)) continue;
    // The status starts afresh for each group. A reported error ends the read at once, and the
    // values taken before it stay in the record.
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(*this, rb, TextStyleFields::kFields, es) && es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

AcDbTextStyleTable::AcDbTextStyleTable() = default;
AcDbTextStyleTable::~AcDbTextStyleTable() = default;

Acad::ErrorStatus AcDbTextStyleTable::newIterator(AcDbTextStyleTableIterator*& pIterator, bool atBeginning,
                                                  bool skipDeleted) const {
  pIterator = new AcDbTextStyleTableIterator(this);
  // Without this call the iterator would stand on the first id even if that record is erased, and
  // atBeginning would have no effect.
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}
