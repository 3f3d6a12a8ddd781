// AcDbSymbolTable and AcDbSymbolTableRecord: the named tables of a drawing
// (layers, linetypes, text and dimension styles, blocks, UCSs, applications,
// views and viewports) and their records.
//
//   AcDbLayerTable* layers = nullptr;
//   db->getSymbolTable(layers, AcDb::kForRead);
//   AcDbLayerTableRecord* layer = nullptr;
//   if (layers->getAt("Walls", layer, AcDb::kForRead) == Acad::eOk) layer->close();
//   layers->close();
//
// Record names compare without regard to case (the host's rule for symbol
// names) and keep the case they were given.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "cad/db/objects/object.h"

class AcDbSymbolTableIterator;

class AcDbSymbolTableRecord : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord);
  ~AcDbSymbolTableRecord() override;

  // The name as a heap copy the caller frees with acutDelString. Always eOk
  // unless memory runs out (eOutOfMemory, pName untouched).
  Acad::ErrorStatus getName(ACHAR*& pName) const;
  // The name inside the record, valid while it is open and not renamed.
  Acad::ErrorStatus getName(const ACHAR*& pName) const;
  // Renames the record (open for write). Failure: eNotOpenForWrite,
  // eInvalidInput for a null or empty name or one with a character the host
  // refuses (<>/\":;?*|,=`) or, outside the block table, a name starting
  // with '*'; eDuplicateRecordName when another record of its table has the
  // name. Nothing changes on failure.
  Acad::ErrorStatus setName(const ACHAR* pName);

  // Dependent on an external reference ("XREF|NAME"): DXF flag 16.
  bool isDependent() const { return (m_flags & 16) != 0; }
  // A dependent record whose reference is resolved: flag 32.
  bool isResolved() const { return (m_flags & 32) != 0; }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // Platform internal: the DXF 70 flags the base class keeps (16, 32, 64)
  // merged with what each record class keeps itself.
  Adesk::Int16 standinFlags() const { return m_flags; }
  void standinSetFlags(Adesk::Int16 flags) { m_flags = flags; }
  // Platform internal: the name without checks (the reader's names were
  // checked by their producer).
  void standinSetName(const ACHAR* name) { rename(name != nullptr ? name : ""); }

 protected:
  AcDbSymbolTableRecord() = default;
  // The record class's own bits of group 70, written and read by the base.
  virtual Adesk::Int16 recordFlags() const { return 0; }
  virtual void setRecordFlags(Adesk::Int16) {}
  // Names a table accepts: the block table allows '*' names (anonymous
  // blocks and the layout blocks).
  virtual bool acceptsStarNames() const { return false; }
  // Writes 2 (name) and 70 (flags) after the derived class's marker.
  Acad::ErrorStatus outNameAndFlags(AcDbDxfFiler* filer) const;
  // Reads 2 and 70; false for any other code.
  bool inNameOrFlags(const resbuf& rb);
  // Enters the derived class's level. eBadDxfSequence when its marker is
  // missing from a list that has markers.
  Acad::ErrorStatus enterRecordLevel(AcDbDxfFiler* filer, const ACHAR* className);

 private:
  // Every change of the name goes through here so the owning table's name
  // index follows it.
  void rename(std::string name);
  std::string m_name;
  Adesk::Int16 m_flags = 0;
};

class AcDbSymbolTable : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSymbolTable);
  ~AcDbSymbolTable() override;

  // Opens the record named entryName. Failure: pRec nullptr and eKeyNotFound
  // (no such record or a null name), eWasErased for an erased record unless
  // openErasedRec, or the failure of acdbOpenAcDbObject.
  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbSymbolTableRecord*& pRec,
                          AcDb::OpenMode openMode, bool openErasedRec = false) const;
  // The record's id. Failure: eKeyNotFound, recordId untouched.
  Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObjectId& recordId,
                          bool getErasedRecord = false) const;
  bool has(const ACHAR* name) const;
  bool has(AcDbObjectId id) const;

  // A new iterator over the records in the order they were added, the
  // caller deletes it. eOk always.
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

  // Adds a record: the table must be open for write and in a database; the
  // record joins the database (open for write until the caller closes it)
  // and is owned by the table. Failure: eNotOpenForWrite, eNoDatabase,
  // eNullObjectPointer, eWrongObjectType (a record of another table's
  // class), eInvalidInput (no name), eDuplicateRecordName; nothing changed
  // and the caller keeps the record.
  Acad::ErrorStatus add(AcDbSymbolTableRecord* pRecord);
  Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // Platform internal: the record class this table holds.
  virtual AcRxClass* recordClass() const = 0;
  // Platform internal: the records' ids in order, erased ones included.
  const std::vector<AcDbObjectId>& standinRecordIds() const { return m_records; }
  // Platform internal: records a record already in the database (the
  // drawing reader adds records with their own handles). The caller sets
  // the record's owner.
  void standinAddRecordId(AcDbObjectId id);
  // Platform internal: true when another live record than self has name.
  bool standinNameTaken(const ACHAR* name, AcDbObjectId self) const;
  // Platform internal: a record of the table changed its name (the record
  // calls this; ids not in the table are ignored).
  void standinRecordRenamed(AcDbObjectId id, const std::string& oldName, const std::string& newName);

 protected:
  AcDbSymbolTable() = default;
  // Typed getAt of the derived tables.
  template <class R>
  Acad::ErrorStatus getTypedAt(const ACHAR* name, R*& rec, AcDb::OpenMode mode, bool openErased) const {
    rec = nullptr;
    AcDbSymbolTableRecord* any = nullptr;
    Acad::ErrorStatus es = getAt(name, any, mode, openErased);
    if (es != Acad::eOk) return es;
    rec = R::cast(any);
    if (rec == nullptr) {
      any->close();
      return Acad::eWrongObjectType;
    }
    return Acad::eOk;
  }

 private:
  // Records the id in the name index under the record's current name.
  void indexRecord(AcDbObjectId id);
  void indexName(AcDbObjectId id, const std::string& name);
  void unindexName(AcDbObjectId id, const std::string& name);

  std::vector<AcDbObjectId> m_records;
  // Position of each record in m_records (first one for a repeated id).
  std::unordered_map<AcDbObjectId, std::size_t> m_positions;
  // Records by case-folded name, in m_records order, so a lookup never
  // walks the table: a drawing with many blocks and references stays linear.
  std::unordered_map<std::string, std::vector<AcDbObjectId>> m_byName;
};

class AcDbSymbolTableIterator {
 public:
  virtual ~AcDbSymbolTableIterator();
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  // The current record. Failure: eIteratorDone (id untouched).
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  // Opens the current record. Failure: eIteratorDone, or as
  // acdbOpenAcDbObject; pRecord nullptr.
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& pRecord, AcDb::OpenMode openMode,
                              bool openErasedRec = false) const;

 protected:
  friend class AcDbSymbolTable;
  explicit AcDbSymbolTableIterator(const AcDbSymbolTable* table);
  template <class R>
  Acad::ErrorStatus getTypedRecord(R*& rec, AcDb::OpenMode mode, bool openErased) const {
    rec = nullptr;
    AcDbSymbolTableRecord* any = nullptr;
    Acad::ErrorStatus es = getRecord(any, mode, openErased);
    if (es != Acad::eOk) return es;
    rec = R::cast(any);
    if (rec == nullptr) {
      any->close();
      return Acad::eWrongObjectType;
    }
    return Acad::eOk;
  }

 private:
  void skip(bool forward, bool skipDeleted);
  std::vector<AcDbObjectId> m_ids;
  int m_index = 0;
};

// Declares the typed members every concrete table and iterator has.
#define STANDIN_SYMBOL_TABLE_MEMBERS(TABLE, RECORD, ITERATOR)                                    \
  using AcDbSymbolTable::getAt;                                                                 \
  Acad::ErrorStatus getAt(const ACHAR* entryName, RECORD*& pRec, AcDb::OpenMode openMode,       \
                          bool openErasedRec = false) const {                                   \
    return getTypedAt(entryName, pRec, openMode, openErasedRec);                                \
  }                                                                                             \
  Acad::ErrorStatus newIterator(ITERATOR*& pIterator, bool atBeginning = true,                  \
                                bool skipDeleted = true) const;                                 \
  AcRxClass* recordClass() const override { return RECORD::desc(); }

#define STANDIN_SYMBOL_ITERATOR_MEMBERS(ITERATOR, RECORD)                                        \
  using AcDbSymbolTableIterator::getRecord;                                                     \
  Acad::ErrorStatus getRecord(RECORD*& pRecord, AcDb::OpenMode openMode,                        \
                              bool openErasedRec = false) const {                               \
    return getTypedRecord(pRecord, openMode, openErasedRec);                                    \
  }
