// AcDbDimStyleTable and AcDbDimStyleTableRecord.
#include "cad/db/tables/dim_style_table.h"

#include "cad/db/dxf_filer.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbDimStyleTableRecord, AcDbSymbolTableRecord, "DIMSTYLE", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbDimStyleTable, AcDbSymbolTable, "TABLE", "")

struct DimStyleFields {
  using R = AcDbDimStyleTableRecord;
  static constexpr standin::DxfField<R> kFields[] = {
      standin::dxf::string<&R::m_dimpost, true>(3),
      standin::dxf::real<&R::m_dimscale>(40),
      standin::dxf::real<&R::m_dimasz>(41),
      standin::dxf::real<&R::m_dimtxt>(140),
      standin::dxf::int16<&R::m_dimzin>(78),
      standin::dxf::int16<&R::m_dimdec>(271),
      standin::dxf::int16<&R::m_dimaunit>(275),
      standin::dxf::int16<&R::m_dimlunit>(277),
      standin::dxf::objectId<&R::m_dimtxsty>(340),
  };
};

AcDbDimStyleTableRecord::AcDbDimStyleTableRecord() = default;
AcDbDimStyleTableRecord::~AcDbDimStyleTableRecord() = default;

namespace {
Acad::ErrorStatus set_positive(double& field, double value) {
  if (!(value > 0.0)) return Acad::eInvalidInput;
  field = value;
  return Acad::eOk;
}
Acad::ErrorStatus set_range(int& field, int value, int lo, int hi) {
  if (value < lo || value > hi) return Acad::eInvalidInput;
  field = value;
  return Acad::eOk;
}
}  // namespace

Acad::ErrorStatus AcDbDimStyleTableRecord::setDimscale(double value) {
  if (value < 0.0) return Acad::eInvalidInput;
  m_dimscale = value;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimasz(double value) { return set_positive(m_dimasz, value); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimtxt(double value) { return set_positive(m_dimtxt, value); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimdec(int value) { return set_range(m_dimdec, value, 0, 8); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimzin(int value) { return set_range(m_dimzin, value, 0, 15); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimlunit(int value) { return set_range(m_dimlunit, value, 1, 6); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimaunit(int value) { return set_range(m_dimaunit, value, 0, 4); }
ACHAR* AcDbDimStyleTableRecord::dimpost() const { return acutNewString(m_dimpost.c_str()); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimpost(const ACHAR* value) {
  m_dimpost = value != nullptr ? value : "";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimtxsty(AcDbObjectId id) {
  m_dimtxsty = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDimStyleTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbDimStyleTableRecord");
  outNameAndFlags(filer);
  standin::dxfOutTable(*this, *filer, DimStyleFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDimStyleTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  AcDbSymbolTableRecord::dxfInFields(filer);
  if (Acad::ErrorStatus es = enterRecordLevel(filer, "AcDbDimStyleTableRecord"); es != Acad::eOk) return es;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (inNameOrFlags(rb)) continue;
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(*this, rb, DimStyleFields::kFields, es) && es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

AcDbDimStyleTable::AcDbDimStyleTable() = default;
AcDbDimStyleTable::~AcDbDimStyleTable() = default;

Acad::ErrorStatus AcDbDimStyleTable::newIterator(AcDbDimStyleTableIterator*& pIterator, bool atBeginning,
                                                 bool skipDeleted) const {
  pIterator = new AcDbDimStyleTableIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}
