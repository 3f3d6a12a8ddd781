// AcDbLayerTable and AcDbLayerTableRecord.
#include "cad/db/tables/layer_table.h"

#include <string>

#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/rx/rx_class.h"
#include "cad/db/tables/linetype_table.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord, "LAYER", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbLayerTable, AcDbSymbolTable, "TABLE", "")

AcDbLayerTableRecord::AcDbLayerTableRecord() { m_color.setColorIndex(7); }
AcDbLayerTableRecord::~AcDbLayerTableRecord() = default;

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_frozen = frozen;
  return Acad::eOk;
}
void AcDbLayerTableRecord::setIsOff(bool off) { m_off = off; }
void AcDbLayerTableRecord::setIsLocked(bool locked) { m_locked = locked; }
void AcDbLayerTableRecord::setVPDFLT(bool frozen) { m_frozenInNewViewports = frozen; }

Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool plottable) {
  m_plottable = plottable;
  return Acad::eOk;
}

void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
  if (color.isByLayer() || color.isByBlock() || color.isNone()) return;
  m_color = color;
}

Acad::ErrorStatus AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (id.isNull() || !id.isValid()) return Acad::eNullObjectId;
  if (id.objectClass() == nullptr || !id.objectClass()->isDerivedFrom(AcDbLinetypeTableRecord::desc()))
    return Acad::eWrongObjectType;
  m_linetype = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight weight) {
  if (weight == AcDb::kLnWtByLayer || weight == AcDb::kLnWtByBlock) return Acad::eInvalidInput;
  m_lineWeight = weight;
  return Acad::eOk;
}

ACHAR* AcDbLayerTableRecord::plotStyleName() const { return acutNewString(m_plotStyleName.c_str()); }

Acad::ErrorStatus AcDbLayerTableRecord::setPlotStyleName(const ACHAR* newName) {
  if (newName == nullptr || *newName == '\0') return Acad::eInvalidInput;
  m_plotStyleName = newName;
  return Acad::eOk;
}

Adesk::Int16 AcDbLayerTableRecord::recordFlags() const {
  return static_cast<Adesk::Int16>((m_frozen ? 1 : 0) | (m_frozenInNewViewports ? 2 : 0) | (m_locked ? 4 : 0));
}

void AcDbLayerTableRecord::setRecordFlags(Adesk::Int16 flags) {
  m_frozen = (flags & 1) != 0;
  m_frozenInNewViewports = (flags & 2) != 0;
  m_locked = (flags & 4) != 0;
}

void AcDbLayerTableRecord::standinAddedToDatabase() {
  if (m_linetype.isNull() && database() != nullptr) m_linetype = database()->continuousLinetype();
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbLayerTableRecord");
  outNameAndFlags(filer);
  // An off layer stores its colour negated.
  const int index = m_color.colorIndex();
  filer->writeInt16(62, static_cast<Adesk::Int16>(m_off ? -index : index));
  if (m_color.isByColor()) filer->writeInt32(420, static_cast<Adesk::Int32>(m_color.rgb()));
  if (const std::string names = m_color.standinDxfNames(); !names.empty()) filer->writeString(430, names);
  AcDbLinetypeTableRecord* linetype = nullptr;
  if (acdbOpenObject(linetype, m_linetype, AcDb::kForRead) == Acad::eOk) {
    const ACHAR* name = nullptr;
    linetype->getName(name);
    filer->writeString(6, name);
    linetype->close();
  }
  filer->writeBool(290, m_plottable);
  filer->writeInt16(370, static_cast<Adesk::Int16>(m_lineWeight));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  AcDbSymbolTableRecord::dxfInFields(filer);
  if (Acad::ErrorStatus es = enterRecordLevel(filer, "AcDbLayerTableRecord"); es != Acad::eOk) return es;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    if (inNameOrFlags(rb)) continue;
    switch (rb.restype) {
      case 62: {
        const int index = rb.resval.rint;
        m_off = index < 0;
        const int aci = index < 0 ? -index : index;
        if (aci < 1 || aci > 255) return Acad::eInvalidInput;
        if (!m_color.isByColor()) m_color.setColorIndex(static_cast<Adesk::UInt16>(aci));
        break;
      }
      case 420:
        m_color.setRGB(static_cast<Adesk::UInt8>(rb.resval.rlong >> 16), static_cast<Adesk::UInt8>(rb.resval.rlong >> 8),
                       static_cast<Adesk::UInt8>(rb.resval.rlong));
        break;
      case 430:
        m_color.standinSetDxfNames(rb.resval.rstring);
        break;
      case 6: {
        AcDbLinetypeTable* table = nullptr;
        AcDbDatabase* db = filer->database();
        if (db == nullptr || db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return Acad::eMissingSymbolTable;
        AcDbObjectId id;
        const Acad::ErrorStatus es = table->getAt(rb.resval.rstring, id);
        table->close();
        if (es != Acad::eOk) return Acad::eMissingSymbolTableRec;
        m_linetype = id;
        break;
      }
      case 290:
        m_plottable = rb.resval.rint != 0;
        break;
      case 370:
        m_lineWeight = static_cast<AcDb::LineWeight>(rb.resval.rint);
        break;
      default:
        break;
    }
  }
  return Acad::eOk;
}

AcDbLayerTable::AcDbLayerTable() = default;
AcDbLayerTable::~AcDbLayerTable() = default;

Acad::ErrorStatus AcDbLayerTable::newIterator(AcDbLayerTableIterator*& pIterator, bool atBeginning,
                                              bool skipDeleted) const {
  pIterator = new AcDbLayerTableIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}
