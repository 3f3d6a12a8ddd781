// What the editor remembers of selections per drawing: the 'Previous' set,
// the pickfirst (implied) set and the entities shown highlighted and
// gripped. A drawing starts with none of them, and they go with it.
#pragma once

#include <vector>

#include "cad/db/object_id.h"
#include "cad/ed/internal/selection_set.h"

class AcDbDatabase;

namespace standin::internal {

struct SelectionHistory {
  // Members are kept as selected; readers drop the erased ones.
  bool hasPrevious = false;
  SelectionSet previous;
  SelectionSet pickfirst;
  std::vector<AcDbObjectId> highlighted;
  std::vector<AcDbObjectId> gripped;
};

// The history of db, made empty on first use.
SelectionHistory& selection_history(AcDbDatabase& db);
// The history of db when it has one, else nullptr.
SelectionHistory* find_selection_history(const AcDbDatabase* db);

}  // namespace standin::internal
