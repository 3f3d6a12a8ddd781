// Object ids and handles.
#include "cad/db/object_id.h"

#include <cstdio>
#include <cstdlib>

#include "cad/db/internal/object_slot.h"
#include "cad/db/objects/object.h"

const AcDbObjectId AcDbObjectId::kNull;

AcDbHandle::AcDbHandle(const char* hex) {
  if (hex == nullptr || *hex == '\0') return;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(hex, &end, 16);
  if (end != nullptr && *end == '\0') m_value = value;
}

void AcDbHandle::getIntoAsciiBuffer(char* buffer, std::size_t size) const {
  if (buffer == nullptr || size == 0) return;
  std::snprintf(buffer, size, "%llX", static_cast<unsigned long long>(m_value));
}

bool AcDbObjectId::isValid() const { return m_slot != nullptr && m_slot->object != nullptr; }

bool AcDbObjectId::isErased() const { return m_slot != nullptr && m_slot->erased; }

AcDbDatabase* AcDbObjectId::database() const {
  return m_slot != nullptr ? standin::internal::database_of(m_slot) : nullptr;
}

AcDbHandle AcDbObjectId::handle() const { return m_slot != nullptr ? m_slot->handle : AcDbHandle(); }

AcRxClass* AcDbObjectId::objectClass() const {
  return isValid() ? m_slot->object->isA() : nullptr;
}

AcDbObjectId& AcDbObjectId::setFromOldId(std::intptr_t oldId) {
  m_slot = reinterpret_cast<standin::internal::ObjectSlot*>(oldId);
  return *this;
}
