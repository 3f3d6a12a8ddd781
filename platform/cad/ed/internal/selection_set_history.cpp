// The selection history of each drawing, dropped when the drawing goes.
#include "cad/ed/internal/selection_set_history.h"

#include "cad/db/database.h"
#include "cad/db/database_reactor.h"
#include "cad/ed/internal/per_drawing.h"

#include <memory>

namespace standin::internal {

namespace {

struct Entry;

PerDrawing<Entry>& histories() {
  static auto* s_histories = new PerDrawing<Entry>();
  return *s_histories;
}

class HistoryReactor : public AcDbDatabaseReactor {
 public:
  void goodbye(const AcDbDatabase* db) noexcept override { histories().retire(db); }
};

struct Entry {
  SelectionHistory history;
  HistoryReactor reactor;
};

}  // namespace

SelectionHistory& selection_history(AcDbDatabase& db) {
  return histories()
      .get(db,
           [&] {
             auto entry = std::make_unique<Entry>();
             db.addReactor(&entry->reactor);
             return entry;
           })
      .history;
}

SelectionHistory* find_selection_history(const AcDbDatabase* db) {
  Entry* entry = histories().find(db);
  return entry == nullptr ? nullptr : &entry->history;
}

}  // namespace standin::internal
