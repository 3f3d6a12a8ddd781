// The database's record of one object: what an AcDbObjectId names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "cad/db/db_types.h"
#include "cad/db/object_id.h"

namespace standin::internal {

// Slots live in blocks of their database (slot_blocks.h); a block's header
// names the database, so a slot does not store it.
struct ObjectSlot {
  AcDbHandle handle;
  std::unique_ptr<AcDbObject> object;
  // Open state: readers count while open for read; a writer excludes all;
  // while reactors are told of a closed write the object is open for notify.
  std::uint16_t readers = 0;
  bool erased = false;
  bool openForWrite = false;
  bool openForNotify = false;
  // What the close of a write reports: the object has not been closed since
  // it was added to the database, and its erase state when opened for write.
  bool isNew = false;
  bool erasedAtOpen = false;
};
static_assert(sizeof(ObjectSlot) <= 24, "a slot is part of every object's memory");

}  // namespace standin::internal
