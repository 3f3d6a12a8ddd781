// AcDbUCSTable and AcDbUCSTableRecord.
#include "cad/db/tables/ucs_table.h"

#include "cad/db/dxf_filer.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbUCSTableRecord, AcDbSymbolTableRecord, "UCS", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbUCSTable, AcDbSymbolTable, "TABLE", "")

struct UcsFields {
  using R = AcDbUCSTableRecord;
  static constexpr standin::DxfField<R> kFields[] = {
      standin::dxf::point<&R::m_origin>(10),
      standin::dxf::vector<&R::m_xAxis>(11),
      standin::dxf::vector<&R::m_yAxis>(12),
  };
};

AcDbUCSTableRecord::AcDbUCSTableRecord() = default;
AcDbUCSTableRecord::~AcDbUCSTableRecord() = default;
void AcDbUCSTableRecord::setOrigin(const AcGePoint3d& origin) { m_origin = origin; }
void AcDbUCSTableRecord::setXAxis(const AcGeVector3d& xAxis) { m_xAxis = xAxis; }
void AcDbUCSTableRecord::setYAxis(const AcGeVector3d& yAxis) { m_yAxis = yAxis; }

Acad::ErrorStatus AcDbUCSTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbUCSTableRecord");
  outNameAndFlags(filer);
  standin::dxfOutTable(*this, *filer, UcsFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbUCSTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  AcDbSymbolTableRecord::dxfInFields(filer);
  if (Acad::ErrorStatus es = enterRecordLevel(filer, "AcDbUCSTableRecord"); es != Acad::eOk) return es;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (inNameOrFlags(rb)) continue;
    Acad::ErrorStatus es = Acad::eOk;
    if (standin::dxfInTable(*this, rb, UcsFields::kFields, es) && es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

AcDbUCSTable::AcDbUCSTable() = default;
AcDbUCSTable::~AcDbUCSTable() = default;

Acad::ErrorStatus AcDbUCSTable::newIterator(AcDbUCSTableIterator*& pIterator, bool atBeginning,
                                            bool skipDeleted) const {
  pIterator = new AcDbUCSTableIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}
