// AcDbObjectIterator over owned sub-entities.
#include "cad/db/object_iterator.h"

#include "cad/db/entities/entity.h"
#include "cad/db/internal/object_slot.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObjectIterator, AcRxObject)

AcDbObjectIterator::AcDbObjectIterator(std::vector<AcDbObjectId> ids) : m_ids(std::move(ids)) { start(); }
AcDbObjectIterator::~AcDbObjectIterator() = default;

bool AcDbObjectIterator::done() const { return m_index < 0 || m_index >= static_cast<int>(m_ids.size()); }

void AcDbObjectIterator::skipErased(bool backwards) {
  while (!done() && m_ids[static_cast<std::size_t>(m_index)].isErased()) m_index += backwards ? -1 : 1;
}

void AcDbObjectIterator::start(bool atEnd) {
  m_index = atEnd ? static_cast<int>(m_ids.size()) - 1 : 0;
  skipErased(atEnd);
}

void AcDbObjectIterator::step(bool backwards, bool skipDeleted) {
  if (done()) return;
  m_index += backwards ? -1 : 1;
  if (skipDeleted) skipErased(backwards);
}

AcDbObjectId AcDbObjectIterator::objectId() const {
  return done() ? AcDbObjectId() : m_ids[static_cast<std::size_t>(m_index)];
}

AcDbEntity* AcDbObjectIterator::entity() {
  const AcDbObjectId id = objectId();
  if (id.isNull() || !id.isValid()) return nullptr;
  const standin::internal::ObjectSlot* slot = id.slot();
  if (slot->readers == 0 && !slot->openForWrite) return nullptr;
  return AcDbEntity::cast(slot->object.get());
}

bool AcDbObjectIterator::setPosition(AcDbObjectId id) {
  for (int i = 0; i < static_cast<int>(m_ids.size()); ++i) {
    if (m_ids[static_cast<std::size_t>(i)] == id) {
      m_index = i;
      return true;
    }
  }
  return false;
}

bool AcDbObjectIterator::setPosition(AcDbEntity* entity) {
  return entity != nullptr && setPosition(entity->objectId());
}
