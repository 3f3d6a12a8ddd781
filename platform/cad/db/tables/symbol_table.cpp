// AcDbSymbolTable, AcDbSymbolTableRecord and the table iterator.
#include "cad/db/tables/symbol_table.h"

#include <strings.h>

#include <cstring>

#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/db/internal/object_slot.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)

namespace {

bool is_valid_symbol_name(const ACHAR* name, bool starAllowed) {
  if (name == nullptr || *name == '\0') return false;
  if (!starAllowed && name[0] == '*') return false;
  if (std::strpbrk(name, "<>/\\\":;?|,=`") != nullptr) return false;
  // '*' only as the first character of a block name.
  return std::strchr(name + 1, '*') == nullptr && (starAllowed || std::strchr(name, '*') == nullptr);
}

}  // namespace

AcDbSymbolTableRecord::~AcDbSymbolTableRecord() = default;

Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& pName) const {
  ACHAR* copy = acutNewString(m_name.c_str());
  if (copy == nullptr) return Acad::eOutOfMemory;
  pName = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& pName) const {
  pName = m_name.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* pName) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!is_valid_symbol_name(pName, acceptsStarNames())) return Acad::eInvalidInput;
  // Another record of the owning table with the name?
  AcDbSymbolTable* table = nullptr;
  if (!ownerId().isNull() && acdbOpenObject(table, ownerId(), AcDb::kForRead) == Acad::eOk) {
    const bool taken = table->standinNameTaken(pName, objectId());
    table->close();
    if (taken) return Acad::eDuplicateRecordName;
  }
  m_name = pName;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  return filer->writeSubclassMarker("AcDbSymbolTableRecord");
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  AcDbObject::dxfInFields(filer);
  if (!filer->atSubclassData("AcDbSymbolTableRecord")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) inNameOrFlags(rb);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::outNameAndFlags(AcDbDxfFiler* filer) const {
  filer->writeString(2, m_name);
  return filer->writeInt16(70, static_cast<Adesk::Int16>((m_flags & (16 | 32 | 64)) | recordFlags()));
}

bool AcDbSymbolTableRecord::inNameOrFlags(const resbuf& rb) {
  if (rb.restype == 2) {
    m_name = rb.resval.rstring != nullptr ? rb.resval.rstring : "";
    return true;
  }
  if (rb.restype == 70) {
    m_flags = static_cast<Adesk::Int16>(rb.resval.rint & (16 | 32 | 64));
    setRecordFlags(rb.resval.rint);
    return true;
  }
  return false;
}

Acad::ErrorStatus AcDbSymbolTableRecord::enterRecordLevel(AcDbDxfFiler* filer, const ACHAR* className) {
  return filer->atSubclassData(className) ? Acad::eOk : Acad::eBadDxfSequence;
}

AcDbSymbolTable::~AcDbSymbolTable() = default;

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* entryName, AcDbSymbolTableRecord*& pRec,
                                         AcDb::OpenMode openMode, bool openErasedRec) const {
  pRec = nullptr;
  AcDbObjectId id;
  if (Acad::ErrorStatus es = getAt(entryName, id, openErasedRec); es != Acad::eOk) return es;
  AcDbObject* obj = nullptr;
  if (Acad::ErrorStatus es = acdbOpenAcDbObject(obj, id, openMode, openErasedRec); es != Acad::eOk) return es;
  pRec = AcDbSymbolTableRecord::cast(obj);
  if (pRec == nullptr) {
    obj->close();
    return Acad::eWrongObjectType;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* entryName, AcDbObjectId& recordId,
                                         bool getErasedRecord) const {
  if (entryName == nullptr) return Acad::eKeyNotFound;
  // A live record wins over an erased one of the same name.
  AcDbObjectId erased;
  for (AcDbObjectId id : m_records) {
    AcDbObject* obj = id.slot() != nullptr ? id.slot()->object.get() : nullptr;
    auto* rec = AcDbSymbolTableRecord::cast(obj);
    if (rec == nullptr) continue;
    const ACHAR* name = nullptr;
    rec->getName(name);
    if (strcasecmp(name, entryName) != 0) continue;
    if (!id.isErased()) {
      recordId = id;
      return Acad::eOk;
    }
    if (erased.isNull()) erased = id;
  }
  if (getErasedRecord && !erased.isNull()) {
    recordId = erased;
    return Acad::eOk;
  }
  return Acad::eKeyNotFound;
}

bool AcDbSymbolTable::has(const ACHAR* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const {
  for (AcDbObjectId record : m_records)
    if (record == id) return !id.isErased();
  return false;
}

bool AcDbSymbolTable::standinNameTaken(const ACHAR* name, AcDbObjectId self) const {
  AcDbObjectId found;
  return getAt(name, found) == Acad::eOk && found != self;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning,
                                               bool skipDeleted) const {
  pIterator = new AcDbSymbolTableIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* pRecord) {
  AcDbObjectId ignored;
  return add(ignored, pRecord);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbDatabase* db = database();
  if (db == nullptr) return Acad::eNoDatabase;
  if (pRecord == nullptr) return Acad::eNullObjectPointer;
  if (!pRecord->isKindOf(recordClass())) return Acad::eWrongObjectType;
  if (pRecord->database() != nullptr) return Acad::eAlreadyInDb;
  const ACHAR* name = nullptr;
  pRecord->getName(name);
  if (name == nullptr || *name == '\0') return Acad::eInvalidInput;
  if (has(name)) return Acad::eDuplicateRecordName;
  AcDbObjectId id;
  if (Acad::ErrorStatus es = db->addAcDbObject(id, pRecord); es != Acad::eOk) return es;
  pRecord->setOwnerId(objectId());
  m_records.push_back(id);
  pRecord->standinAddedToDatabase();
  recordId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbSymbolTable");
  int live = 0;
  for (AcDbObjectId id : m_records)
    if (!id.isErased()) ++live;
  return filer->writeInt16(70, static_cast<Adesk::Int16>(live));
}

AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbSymbolTable* table)
    : m_ids(table->standinRecordIds()) {}

AcDbSymbolTableIterator::~AcDbSymbolTableIterator() = default;

void AcDbSymbolTableIterator::skip(bool forward, bool skipDeleted) {
  if (!skipDeleted) return;
  while (!done() && m_ids[static_cast<std::size_t>(m_index)].isErased()) m_index += forward ? 1 : -1;
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  m_index = atBeginning ? 0 : static_cast<int>(m_ids.size()) - 1;
  skip(atBeginning, skipDeleted);
}

bool AcDbSymbolTableIterator::done() const { return m_index < 0 || m_index >= static_cast<int>(m_ids.size()); }

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  if (done()) return;
  m_index += forward ? 1 : -1;
  skip(forward, skipDeleted);
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
  if (done()) return Acad::eIteratorDone;
  id = m_ids[static_cast<std::size_t>(m_index)];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& pRecord, AcDb::OpenMode openMode,
                                                     bool openErasedRec) const {
  pRecord = nullptr;
  AcDbObjectId id;
  if (Acad::ErrorStatus es = getRecordId(id); es != Acad::eOk) return es;
  return acdbOpenObject(pRecord, id, openMode, openErasedRec);
}
