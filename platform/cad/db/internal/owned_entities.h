// Sub-entities an entity owns (vertices, attributes): appended while the
// owner is in a database or kept until it joins one.
#pragma once

#include <memory>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/entities/entity.h"

namespace standin::internal {

template <class Sub>
Acad::ErrorStatus append_owned(AcDbEntity& owner, std::vector<AcDbObjectId>& ids,
                               std::vector<std::unique_ptr<Sub>>& pending, AcDbObjectId& outId, Sub* sub) {
  if (!owner.isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (sub == nullptr) return Acad::eNullEntityPointer;
  if (sub->database() != nullptr || !sub->ownerId().isNull()) return Acad::eAlreadyInDb;
  for (const auto& p : pending)
    if (p.get() == sub) return Acad::eAlreadyInDb;
  AcDbDatabase* db = owner.database();
  if (db == nullptr) {
    pending.emplace_back(sub);
    outId = AcDbObjectId();
    return Acad::eOk;
  }
  AcDbObjectId id;
  if (Acad::ErrorStatus es = db->addAcDbObject(id, sub); es != Acad::eOk) return es;
  sub->setOwnerId(owner.objectId());
  if (sub->layerId().isNull()) sub->standinSetLayerId(owner.layerId());
  sub->standinAddedToDatabase();
  ids.push_back(id);
  outId = id;
  return Acad::eOk;
}

// Opens one of the owner's sub-entities; eInvalidInput for an id it does
// not own.
template <class Sub>
Acad::ErrorStatus open_owned(const std::vector<AcDbObjectId>& ids, Sub*& sub, AcDbObjectId id, AcDb::OpenMode mode,
                             bool openErased) {
  sub = nullptr;
  bool mine = false;
  for (AcDbObjectId owned : ids) mine = mine || owned == id;
  if (!mine) return Acad::eInvalidInput;
  return acdbOpenObject(sub, id, mode, openErased);
}

// Moves the pending sub-entities into the owner's database (closed).
template <class Sub>
void adopt_pending(AcDbEntity& owner, std::vector<AcDbObjectId>& ids, std::vector<std::unique_ptr<Sub>>& pending) {
  AcDbDatabase* db = owner.database();
  if (db == nullptr) return;
  for (auto& p : pending) {
    Sub* sub = p.release();
    AcDbObjectId id;
    if (db->addAcDbObject(id, sub) != Acad::eOk) {
      delete sub;
      continue;
    }
    sub->setOwnerId(owner.objectId());
    if (sub->layerId().isNull()) sub->standinSetLayerId(owner.layerId());
    sub->standinAddedToDatabase();
    sub->close();
    ids.push_back(id);
  }
  pending.clear();
}

// Every sub-entity of an owner, open for write for as long as this lives:
// those in the database (erased ones too, so that they stay in step) and
// those still pending.
template <class Sub>
class OwnedForWrite {
 public:
  OwnedForWrite() = default;
  OwnedForWrite(const OwnedForWrite&) = delete;
  OwnedForWrite& operator=(const OwnedForWrite&) = delete;
  ~OwnedForWrite() {
    for (Sub* s : m_opened) s->close();
  }
  // Failure: the status of the first open that fails (a sub-entity open
  // elsewhere); those opened so far are closed again with this object.
  Acad::ErrorStatus open(const std::vector<AcDbObjectId>& ids, const std::vector<std::unique_ptr<Sub>>& pending) {
    for (AcDbObjectId id : ids) {
      Sub* sub = nullptr;
      if (Acad::ErrorStatus es = acdbOpenObject(sub, id, AcDb::kForWrite, true); es != Acad::eOk) return es;
      m_opened.push_back(sub);
      m_all.push_back(sub);
    }
    for (const auto& p : pending) m_all.push_back(p.get());
    return Acad::eOk;
  }
  const std::vector<Sub*>& all() const { return m_all; }

 private:
  std::vector<Sub*> m_opened;
  std::vector<Sub*> m_all;
};

}  // namespace standin::internal
