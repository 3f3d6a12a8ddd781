// AcDbBlockTable and AcDbBlockTableRecord: the drawing's blocks, including
// model space ("*Model_Space"), paper space ("*Paper_Space"), anonymous
// blocks ("*D..", "*T..", "*U..") and external references; a block record
// owns the entities it contains.
//
//   AcDbBlockTableRecord* space = nullptr;
//   acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
//   AcDbObjectId lineId;
//   space->appendAcDbEntity(lineId, new AcDbLine(a, b));   // the line is open for write
//   ...close the line, then the space...
#pragma once

#include <vector>

#include "cad/db/tables/symbol_table.h"
#include "cad/ge/point3d.h"

class AcDbEntity;
class AcDbBlockTableRecordIterator;

// The names of the two layout blocks every drawing has.
#define ACDB_MODEL_SPACE "*Model_Space"
#define ACDB_PAPER_SPACE "*Paper_Space"

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord);
  AcDbBlockTableRecord();
  ~AcDbBlockTableRecord() override;

  // Adds the entity to the block: it joins the block's database when it is
  // not in one (then it stays open for write until the caller closes it),
  // its owner becomes this block, and the properties it has not been given
  // take the database's defaults (layer CLAYER, linetype CELTYPE). The
  // block must be open for write and in a database. Success: eOk and
  // outputId. Failure: eNotOpenForWrite, eNoDatabase, eNullEntityPointer,
  // eAlreadyInDb (the entity belongs to another block), eWrongDatabase;
  // nothing changed, the caller keeps the entity.
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& outputId, AcDbEntity* entity);
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);

  // A new iterator over the block's entities in the order they were added
  // (erased ones skipped when skipDeleted); the caller deletes it.
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& pIterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

  AcGePoint3d origin() const { return m_origin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
  // The description as a heap copy the caller frees with acutDelString.
  Acad::ErrorStatus comments(ACHAR*& pString) const;
  Acad::ErrorStatus setComments(const ACHAR* pString);

  // The path of an external reference as stored in the drawing, as a heap
  // copy the caller frees with acutDelString ("" for an ordinary block).
  Acad::ErrorStatus pathName(ACHAR*& pPath) const;
  // Sets the path; a non-empty path makes the block an external reference.
  Acad::ErrorStatus setPathName(const ACHAR* pathName);
  // True for an external reference, attached or overlaid (DXF flag 4).
  bool isFromExternalReference() const { return (m_blockFlags & 4) != 0; }
  // True for an external reference that is an overlay (DXF flag 8).
  bool isFromOverlayReference() const { return (m_blockFlags & 8) != 0; }
  // Makes an external reference an overlay or an attachment. Failure:
  // eNotApplicable for a block that is not an external reference.
  Acad::ErrorStatus setIsFromOverlayReference(bool overlay);
  // A name starting with '*' (DXF flag 1).
  bool isAnonymous() const;
  // "*Model_Space" or a "*Paper_Space..." block.
  bool isLayout() const;
  bool hasAttributeDefinitions() const;
  // The layout whose space this block is (model space and the paper-space
  // blocks); null for an ordinary block.
  AcDbObjectId getLayoutId() const { return m_layoutId; }
  // Failure: eNotOpenForWrite, nothing changed.
  Acad::ErrorStatus setLayoutId(AcDbObjectId layoutId);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

  // Platform internal: the entities' ids in order, erased ones included.
  const std::vector<AcDbObjectId>& standinEntityIds() const { return m_entities; }
  // Platform internal: records an entity that already is in the database
  // and names this block as its owner (the drawing reader).
  void standinAddEntityId(AcDbObjectId id) { m_entities.push_back(id); }
  // Platform internal: the DXF BLOCK flags 1, 2, 4, 8 as read.
  Adesk::Int16 standinBlockFlags() const { return m_blockFlags; }
  void standinSetBlockFlags(Adesk::Int16 flags) { m_blockFlags = flags; }

 protected:
  bool acceptsStarNames() const override { return true; }

 private:
  friend struct BlockRecordFields;
  AcGePoint3d m_origin;
  std::string m_comments;
  std::string m_pathName;
  Adesk::Int16 m_blockFlags = 0;
  AcDbObjectId m_layoutId;
  std::vector<AcDbObjectId> m_entities;
};

class AcDbBlockTableRecordIterator {
 public:
  ~AcDbBlockTableRecordIterator();
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  // Failure: eIteratorDone, entityId untouched.
  Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const;
  // Opens the current entity. Failure: eIteratorDone, or as
  // acdbOpenAcDbEntity; pEntity nullptr.
  Acad::ErrorStatus getEntity(AcDbEntity*& pEntity, AcDb::OpenMode openMode,
                              bool openErasedEntity = false) const;
  AcDbBlockTableRecord* blockTableRecord() const { return m_block; }

 private:
  friend class AcDbBlockTableRecord;
  explicit AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* block);
  void skip(bool forward, bool skipDeleted);
  AcDbBlockTableRecord* m_block;
  std::vector<AcDbObjectId> m_ids;
  int m_index = 0;
};

class AcDbBlockTableIterator : public AcDbSymbolTableIterator {
 public:
  STANDIN_SYMBOL_ITERATOR_MEMBERS(AcDbBlockTableIterator, AcDbBlockTableRecord)

 private:
  friend class AcDbBlockTable;
  using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
};

class AcDbBlockTable : public AcDbSymbolTable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockTable);
  AcDbBlockTable();
  ~AcDbBlockTable() override;
  STANDIN_SYMBOL_TABLE_MEMBERS(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator)
};
