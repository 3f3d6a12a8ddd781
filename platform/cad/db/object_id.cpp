// Object ids and handles.
#include "cad/db/object_id.h"

#include <cstdio>
#include <cstdlib>

#include "cad/db/internal/object_slot.h"
#include "cad/db/internal/slot_blocks.h"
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

standin::internal::ObjectSlot* AcDbObjectId::slot() const { return standin::internal::slot_of_value(m_value); }

bool AcDbObjectId::isValid() const {
  const standin::internal::ObjectSlot* live = standin::internal::live_slot(*this);
  return live != nullptr && live->object != nullptr;
}

bool AcDbObjectId::isErased() const {
  const standin::internal::ObjectSlot* live = standin::internal::live_slot(*this);
  return live != nullptr && live->erased;
}

AcDbDatabase* AcDbObjectId::database() const {
  const standin::internal::ObjectSlot* live = standin::internal::live_slot(*this);
  return live != nullptr ? standin::internal::database_of(live) : nullptr;
}

AcDbHandle AcDbObjectId::handle() const {
  const standin::internal::ObjectSlot* live = standin::internal::live_slot(*this);
  return live != nullptr ? live->handle : AcDbHandle();
}

AcRxClass* AcDbObjectId::objectClass() const {
  const standin::internal::ObjectSlot* live = standin::internal::live_slot(*this);
  return live != nullptr && live->object != nullptr ? live->object->isA() : nullptr;
}

AcDbObjectId& AcDbObjectId::setFromOldId(std::intptr_t oldId) {
  m_value = static_cast<std::uint64_t>(oldId);
  return *this;
}
