// The database's record of one object: what an AcDbObjectId points at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "cad/db/db_types.h"
#include "cad/db/object_id.h"

namespace standin::internal {

// Slots live in aligned chunks of the database (see database.cpp); a chunk's
// first bytes name the database, so a slot does not store it.
inline constexpr std::size_t kSlotChunkBytes = std::size_t(1) << 16;

struct ObjectSlot {
  AcDbHandle handle;
  std::unique_ptr<AcDbObject> object;
  // Open state: readers count while open for read; a writer excludes all.
  int readers = 0;
  bool erased = false;
  bool openForWrite = false;
  bool openForNotify = false;
};

// The database a slot belongs to.
inline AcDbDatabase* database_of(const ObjectSlot* slot) {
  return *reinterpret_cast<AcDbDatabase* const*>(reinterpret_cast<std::uintptr_t>(slot) & ~(kSlotChunkBytes - 1));
}

}  // namespace standin::internal

namespace standin::internal {

// The object of a live, unerased id of class T without opening it (for
// reading the data of owned sub-objects that may be open elsewhere).
template <class T>
const T* peek(AcDbObjectId id) {
  ObjectSlot* slot = id.slot();
  if (slot == nullptr || slot->object == nullptr || slot->erased) return nullptr;
  return T::cast(slot->object.get());
}

}  // namespace standin::internal
