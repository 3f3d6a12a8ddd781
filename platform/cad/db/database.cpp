// The drawing database: object slots by handle, and the current drawing.
#include "cad/db/database.h"

#include <algorithm>

#include "cad/db/internal/database_registry.h"
#include "cad/db/internal/object_slot.h"
#include "cad/db/objects/object.h"

namespace standin::internal {

namespace {
std::vector<AcDbDatabase*>& live_databases() {
  static auto* databases = new std::vector<AcDbDatabase*>();
  return *databases;
}
AcDbDatabase* s_current = nullptr;
}  // namespace

const std::vector<AcDbDatabase*>& all_databases() { return live_databases(); }

}  // namespace standin::internal

AcDbDatabase::AcDbDatabase() { standin::internal::live_databases().push_back(this); }

AcDbDatabase::~AcDbDatabase() {
  auto& all = standin::internal::live_databases();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  if (standin::internal::s_current == this) standin::internal::s_current = nullptr;
  // Objects may refer to each other while they go; none is open by then.
  for (auto& [handle, slot] : m_slotsByHandle) slot->object.reset();
}

standin::internal::ObjectSlot* AcDbDatabase::newSlot(AcDbHandle handle) {
  auto slot = std::make_unique<standin::internal::ObjectSlot>();
  slot->database = this;
  slot->handle = handle;
  standin::internal::ObjectSlot* raw = slot.get();
  m_slots.insert(raw);
  m_slotsByHandle.emplace(handle, std::move(slot));
  if (handle.value() >= m_nextHandle) m_nextHandle = handle.value() + 1;
  return raw;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object) {
  while (m_slotsByHandle.count(AcDbHandle(m_nextHandle)) != 0) ++m_nextHandle;
  return addAcDbObjectWithHandle(id, object, AcDbHandle(m_nextHandle));
}

Acad::ErrorStatus AcDbDatabase::addAcDbObjectWithHandle(AcDbObjectId& id, AcDbObject* object,
                                                        AcDbHandle handle) {
  if (object == nullptr) return Acad::eNullObjectPointer;
  if (object->standinSlot() != nullptr) return Acad::eAlreadyInDb;
  if (handle.isNull()) return Acad::eInvalidInput;
  if (m_slotsByHandle.count(handle) != 0) return Acad::eDuplicateKey;
  standin::internal::ObjectSlot* slot = newSlot(handle);
  slot->object.reset(object);
  slot->openForWrite = true;
  object->standinAttach(slot);
  id = AcDbObjectId(slot);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool,
                                                const AcDbHandle& handle) const {
  auto it = m_slotsByHandle.find(handle);
  if (it == m_slotsByHandle.end()) return Acad::eKeyNotFound;
  id = AcDbObjectId(it->second.get());
  return Acad::eOk;
}

bool AcDbDatabase::isValidOldId(std::intptr_t oldId) const {
  return m_slots.count(reinterpret_cast<const standin::internal::ObjectSlot*>(oldId)) != 0;
}

std::vector<AcDbObjectId> AcDbDatabase::objectIds() const {
  std::vector<AcDbObjectId> ids;
  ids.reserve(m_slotsByHandle.size());
  for (const auto& [handle, slot] : m_slotsByHandle) ids.emplace_back(slot.get());
  return ids;
}

AcDbDatabase* acdbCurDwg() { return standin::internal::s_current; }

void standin::setCurrentDatabase(AcDbDatabase* db) { standin::internal::s_current = db; }
