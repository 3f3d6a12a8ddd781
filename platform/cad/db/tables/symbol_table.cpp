// AcDbSymbolTable, AcDbSymbolTableRecord and the table iterator.
#include "cad/db/tables/symbol_table.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/db/internal/object_slot.h"
#include "cad/db/tables/name_key.h"

// Implements named records, the tables that own them and the iterator that walks a table. A table
// keeps its record ids in order, with two indexes beside them: the position of each id and the ids
// under each case-folded name. Lookups go through the name index, so add, standinAddRecordId and a
// record's rename must all keep it in step. A name change therefore travels from the record to its
// owning table, whether it comes from setName, the drawing reader or DXF input. Erased records
// stay in the list and the indexes, and lookups and iterators filter them when they run.
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)

namespace {

// With starAllowed "*Model_Space" passes and "A*B" still fails; without it both fail. The test for
// an empty name comes first because name + 1 below needs at least one character.
bool is_valid_symbol_name(const ACHAR* name, bool starAllowed) {
  if (name == nullptr || *name == '\0') return false;
  if (!starAllowed && name[0] == '*') return false;
  if (std::strpbrk(name, "<>/\\\":;?|,=`") != nullptr) return false;
  // '*' only as the first character of a block name.
  return std::strchr(name + 1, '*') == nullptr && (starAllowed || std::strchr(name, '*') == nullptr);
}

// The record at id when it is in memory, without opening it.
AcDbSymbolTableRecord* resident_record(AcDbObjectId id) {
  // Gives null for an id without a slot, for an object that is not in memory and for an object of
  // another class, so callers must test the result.
  AcDbObject* obj = id.slot() != nullptr ? id.slot()->object.get() : nullptr;
  return AcDbSymbolTableRecord::cast(obj);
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
    // The record's own id is passed along so that a change of case alone, "Walls" to "WALLS", does
    // not count as a clash with itself.
    const bool taken = table->standinNameTaken(pName, objectId());
    table->close();
    if (taken) return Acad::eDuplicateRecordName;
  }
  rename(pName);
  return Acad::eOk;
}

// The name comes by value, so a pointer into the present m_name is still good input. The
// comparison is exact: a change of case is stored and reported to the owner although the folded
// key stays the same.
void AcDbSymbolTableRecord::rename(std::string name) {
  if (name == m_name) return;
  std::string old = std::exchange(m_name, std::move(name));
  // The owner is told without being opened: it may be open already (the
  // reader binds records to open tables) and a rename must not fail on that.
  AcDbObject* owner = ownerId().slot() != nullptr ? ownerId().slot()->object.get() : nullptr;
  if (auto* table = AcDbSymbolTable::cast(owner)) table->standinRecordRenamed(objectId(), old, m_name);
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
  // The base owns bits 16, 32 and 64 and the derived class supplies the rest. The mask is needed
  // here because standinSetFlags stores its value unmasked.
  return filer->writeInt16(70, static_cast<Adesk::Int16>((m_flags & (16 | 32 | 64)) | recordFlags()));
}

bool AcDbSymbolTableRecord::inNameOrFlags(const resbuf& rb) {
  if (rb.restype == 2) {
    // Going through rename keeps the owner's name index right even when the record joined its
    // table before its name was read.
    rename(rb.resval.rstring != nullptr ? rb.resval.rstring : "");
    return true;
  }
  if (rb.restype == 70) {
    // The value is split between base and derived class: for a text style, 68 leaves 64 here and
    // hands the full 68 to setRecordFlags, which picks out its own bit 4.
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
  // With openErasedRec false, a name borne by erased records alone ends here with eKeyNotFound.
  if (Acad::ErrorStatus es = getAt(entryName, id, openErasedRec); es != Acad::eOk) return es;
  AcDbObject* obj = nullptr;
  if (Acad::ErrorStatus es = acdbOpenAcDbObject(obj, id, openMode, openErasedRec); es != Acad::eOk) return es;
  pRec = AcDbSymbolTableRecord::cast(obj);
  if (pRec == nullptr) {
    // The object was opened above and the caller gets no pointer to it, so it has to be closed
    // here or it would stay open.
    obj->close();
    return Acad::eWrongObjectType;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* entryName, AcDbObjectId& recordId,
                                         bool getErasedRecord) const {
  if (entryName == nullptr) return Acad::eKeyNotFound;
  auto bucket = m_byName.find(standin::internal::fold_name(entryName));
  if (bucket == m_byName.end()) return Acad::eKeyNotFound;
  // A live record wins over an erased one of the same name.
  AcDbObjectId erased;
  // Suppose the bucket holds an erased "Walls" followed by a live "WALLS": the loop remembers the
  // first and returns the second. The erased one is given out after the loop, if the caller asked
  // for it and no live record turned up.
  for (AcDbObjectId id : bucket->second) {
    auto* rec = resident_record(id);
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
  return m_positions.find(id) != m_positions.end() && !id.isErased();
}

void AcDbSymbolTable::standinAddRecordId(AcDbObjectId id) {
  // The id must be in m_records before indexRecord runs, since that takes the last place as the
  // record's position: a third record gets 3 - 1 = 2.
  m_records.push_back(id);
  indexRecord(id);
}

void AcDbSymbolTable::indexRecord(AcDbObjectId id) {
  // A repeated id keeps its first place; it is indexed once.
  if (!m_positions.emplace(id, m_records.size() - 1).second) return;
  // A record that is not in memory gets a position but no name entry, so getAt cannot find it by
  // name.
  if (auto* rec = resident_record(id)) {
    const ACHAR* name = nullptr;
    rec->getName(name);
    indexName(id, name);
  }
}

// The id must already have a position, otherwise at() throws. With positions 1 and 6 in the
// bucket, a record at position 3 goes between them, so a rename does not disturb table order.
void AcDbSymbolTable::indexName(AcDbObjectId id, const std::string& name) {
  std::vector<AcDbObjectId>& ids = m_byName[standin::internal::fold_name(name)];
  const std::size_t at = m_positions.at(id);
  // Kept in table order so the first match is the one a scan would find.
  auto place = std::upper_bound(ids.begin(), ids.end(), at,
                                [this](std::size_t pos, AcDbObjectId other) { return pos < m_positions.at(other); });
  ids.insert(place, id);
}

void AcDbSymbolTable::unindexName(AcDbObjectId id, const std::string& name) {
  auto bucket = m_byName.find(standin::internal::fold_name(name));
  if (bucket == m_byName.end()) return;
  std::vector<AcDbObjectId>& ids = bucket->second;
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  if (ids.empty()) m_byName.erase(bucket);
}

void AcDbSymbolTable::standinRecordRenamed(AcDbObjectId id, const std::string& oldName, const std::string& newName) {
  if (m_positions.find(id) == m_positions.end()) return;
  // The old entry must go before the new one is made. If both names fold to the same key, the
  // reverse order would remove the fresh entry too, because unindexName drops every occurrence of
  // the id.
  unindexName(id, oldName);
  indexName(id, newName);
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
  // The checks above come first so that a refused record has not been touched. Past this call no
  // step returns a failure, and recordId is written at the very end.
  if (Acad::ErrorStatus es = db->addAcDbObject(id, pRecord); es != Acad::eOk) return es;
  pRecord->setOwnerId(objectId());
  m_records.push_back(id);
  indexRecord(id);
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

// The ids are copied, so records added to the table later do not show up in a running iteration.
AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbSymbolTable* table)
    : m_ids(table->standinRecordIds()) {}

AcDbSymbolTableIterator::~AcDbSymbolTableIterator() = default;

void AcDbSymbolTableIterator::skip(bool forward, bool skipDeleted) {
  if (!skipDeleted) return;
  while (!done() && m_ids[static_cast<std::size_t>(m_index)].isErased()) m_index += forward ? 1 : -1;
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  // In an empty table this gives 0 or -1, and done() is true for both. Walking backward ends at
  // -1, which is why the index is signed.
  m_index = atBeginning ? 0 : static_cast<int>(m_ids.size()) - 1;
  skip(atBeginning, skipDeleted);
}

bool AcDbSymbolTableIterator::done() const { return m_index < 0 || m_index >= static_cast<int>(m_ids.size()); }

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  // Once past either end the iterator stays there, even if the direction changes; start is the way
  // back in.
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
