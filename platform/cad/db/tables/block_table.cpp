// AcDbBlockTable, AcDbBlockTableRecord and the block iterator.
#include "cad/db/tables/block_table.h"

#include <strings.h>

#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/rx/rx_class.h"
#include "cad/db/entities/attribute_definition.h"
#include "cad/db/entities/entity.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord, "BLOCK_RECORD", "")
ACRX_DXF_DEFINE_MEMBERS(AcDbBlockTable, AcDbSymbolTable, "TABLE", "")

struct BlockRecordFields {
  using R = AcDbBlockTableRecord;
  static constexpr standin::DxfField<R> kFields[] = {
      standin::dxf::objectId<&R::m_layoutId>(340),
  };
};

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;
AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
  AcDbObjectId ignored;
  return appendAcDbEntity(ignored, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& outputId, AcDbEntity* entity) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbDatabase* db = database();
  if (db == nullptr) return Acad::eNoDatabase;
  if (entity == nullptr) return Acad::eNullEntityPointer;
  if (entity->database() != nullptr && entity->database() != db) return Acad::eWrongDatabase;
  if (!entity->ownerId().isNull()) return Acad::eAlreadyInDb;
  AcDbObjectId id = entity->objectId();
  const bool wasResident = entity->database() != nullptr;
  if (!wasResident) {
    if (Acad::ErrorStatus es = db->addAcDbObject(id, entity); es != Acad::eOk) return es;
  }
  entity->setOwnerId(objectId());
  // Properties never given take the drawing's current ones.
  if (entity->layerId().isNull()) entity->standinSetLayerId(db->clayer());
  m_entities.push_back(id);
  if (!wasResident) entity->standinAddedToDatabase();
  outputId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& pIterator, bool atBeginning,
                                                    bool skipDeleted) const {
  pIterator = new AcDbBlockTableRecordIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_origin = origin;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::comments(ACHAR*& pString) const {
  ACHAR* copy = acutNewString(m_comments.c_str());
  if (copy == nullptr) return Acad::eOutOfMemory;
  pString = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setComments(const ACHAR* pString) {
  m_comments = pString != nullptr ? pString : "";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::pathName(ACHAR*& pPath) const {
  ACHAR* copy = acutNewString(m_pathName.c_str());
  if (copy == nullptr) return Acad::eOutOfMemory;
  pPath = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const ACHAR* pathName) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_pathName = pathName != nullptr ? pathName : "";
  if (m_pathName.empty())
    m_blockFlags = static_cast<Adesk::Int16>(m_blockFlags & ~(4 | 8));
  else
    m_blockFlags = static_cast<Adesk::Int16>(m_blockFlags | 4);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setIsFromOverlayReference(bool overlay) {
  if (!isFromExternalReference()) return Acad::eNotApplicable;
  m_blockFlags = static_cast<Adesk::Int16>(overlay ? (m_blockFlags | 8) : (m_blockFlags & ~8));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setLayoutId(AcDbObjectId layoutId) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_layoutId = layoutId;
  return Acad::eOk;
}

bool AcDbBlockTableRecord::isAnonymous() const {
  const ACHAR* name = nullptr;
  getName(name);
  return name != nullptr && name[0] == '*' && !isLayout();
}

bool AcDbBlockTableRecord::isLayout() const {
  const ACHAR* name = nullptr;
  getName(name);
  return name != nullptr && (strcasecmp(name, ACDB_MODEL_SPACE) == 0 || strncasecmp(name, ACDB_PAPER_SPACE, 12) == 0);
}

bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
  for (AcDbObjectId id : m_entities) {
    if (id.isErased()) continue;
    AcRxClass* c = id.objectClass();
    if (c != nullptr && c->isDerivedFrom(AcDbAttributeDefinition::desc())) return true;
  }
  return false;
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbSymbolTableRecord::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbBlockTableRecord");
  const ACHAR* name = nullptr;
  getName(name);
  filer->writeString(2, name);
  const Adesk::Int16 flags =
      static_cast<Adesk::Int16>((m_blockFlags & ~1) | (isAnonymous() ? 1 : 0) | (hasAttributeDefinitions() ? 2 : 0));
  filer->writeInt16(70, flags);
  filer->writePoint3d(10, m_origin);
  if (isFromExternalReference()) filer->writeString(1, m_pathName);
  if (!m_comments.empty()) filer->writeString(4, m_comments);
  standin::dxfOutTable(*this, *filer, BlockRecordFields::kFields);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfInFields(AcDbDxfFiler* filer) {
  AcDbSymbolTableRecord::dxfInFields(filer);
  if (Acad::ErrorStatus es = enterRecordLevel(filer, "AcDbBlockTableRecord"); es != Acad::eOk) return es;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 2:
        standinSetName(rb.resval.rstring);
        break;
      case 70:
        m_blockFlags = static_cast<Adesk::Int16>(rb.resval.rint & (1 | 2 | 4 | 8 | 16 | 32 | 64));
        break;
      case 10:
        m_origin.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        break;
      case 1:
        m_pathName = rb.resval.rstring != nullptr ? rb.resval.rstring : "";
        break;
      case 4:
        m_comments = rb.resval.rstring != nullptr ? rb.resval.rstring : "";
        break;
      default: {
        Acad::ErrorStatus es = Acad::eOk;
        if (standin::dxfInTable(*this, rb, BlockRecordFields::kFields, es) && es != Acad::eOk) return es;
        break;
      }
    }
  }
  return Acad::eOk;
}

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* block)
    : m_block(const_cast<AcDbBlockTableRecord*>(block)), m_ids(block->standinEntityIds()) {}

AcDbBlockTableRecordIterator::~AcDbBlockTableRecordIterator() = default;

void AcDbBlockTableRecordIterator::skip(bool forward, bool skipDeleted) {
  if (!skipDeleted) return;
  while (!done() && m_ids[static_cast<std::size_t>(m_index)].isErased()) m_index += forward ? 1 : -1;
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  m_index = atBeginning ? 0 : static_cast<int>(m_ids.size()) - 1;
  skip(atBeginning, skipDeleted);
}

bool AcDbBlockTableRecordIterator::done() const { return m_index < 0 || m_index >= static_cast<int>(m_ids.size()); }

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
  if (done()) return;
  m_index += forward ? 1 : -1;
  skip(forward, skipDeleted);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& entityId) const {
  if (done()) return Acad::eIteratorDone;
  entityId = m_ids[static_cast<std::size_t>(m_index)];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& pEntity, AcDb::OpenMode openMode,
                                                          bool openErasedEntity) const {
  pEntity = nullptr;
  AcDbObjectId id;
  if (Acad::ErrorStatus es = getEntityId(id); es != Acad::eOk) return es;
  return acdbOpenAcDbEntity(pEntity, id, openMode, openErasedEntity);
}

AcDbBlockTable::AcDbBlockTable() = default;
AcDbBlockTable::~AcDbBlockTable() = default;

Acad::ErrorStatus AcDbBlockTable::newIterator(AcDbBlockTableIterator*& pIterator, bool atBeginning,
                                              bool skipDeleted) const {
  pIterator = new AcDbBlockTableIterator(this);
  pIterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}
