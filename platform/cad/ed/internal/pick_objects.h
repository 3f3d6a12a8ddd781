// How the editor reads objects without opening them: a pick measures
// entities that may be open elsewhere, as the host's display does.
#pragma once

#include "cad/db/internal/object_slot.h"
#include "cad/db/object_id.h"

namespace standin::internal {

// The object of id when it exists, is not erased and is of class T (or
// derived); else nullptr. The id must come from a drawing that is open:
// from its blocks, tables and objects, or checked by acdbGetObjectId.
template <class T>
const T* peek_object(AcDbObjectId id) {
  const ObjectSlot* slot = id.slot();
  if (slot == nullptr || slot->object == nullptr || slot->erased) return nullptr;
  return T::cast(slot->object.get());
}

}  // namespace standin::internal
