// The selection history of each drawing, dropped when the drawing goes.
#include "cad/ed/internal/selection_set_history.h"

#include "cad/db/database.h"
#include "cad/db/database_reactor.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace standin::internal {

namespace {

struct Entry;

struct Histories {
  std::unordered_map<const AcDbDatabase*, std::unique_ptr<Entry>> byDatabase;
  // Entries of drawings gone, kept until no callback of theirs runs.
  std::vector<std::unique_ptr<Entry>> retired;
};

Histories& histories() {
  static auto* s_histories = new Histories();
  return *s_histories;
}

// Forgets the drawing's history when the drawing is destroyed, so that a
// drawing made later at the same address starts with none.
class HistoryReactor : public AcDbDatabaseReactor {
 public:
  void goodbye(const AcDbDatabase* db) noexcept override {
    Histories& all = histories();
    auto it = all.byDatabase.find(db);
    if (it == all.byDatabase.end()) return;
    try {
      all.retired.push_back(std::move(it->second));
    } catch (...) {
      // Out of memory: this reactor outlives the call by being kept forever.
      (void)it->second.release();
    }
    all.byDatabase.erase(it);
  }
};

struct Entry {
  SelectionHistory history;
  HistoryReactor reactor;
};

}  // namespace

SelectionHistory& selection_history(AcDbDatabase& db) {
  histories().retired.clear();
  std::unique_ptr<Entry>& entry = histories().byDatabase[&db];
  if (entry == nullptr) {
    entry = std::make_unique<Entry>();
    db.addReactor(&entry->reactor);
  }
  return entry->history;
}

SelectionHistory* find_selection_history(const AcDbDatabase* db) {
  histories().retired.clear();
  auto it = histories().byDatabase.find(db);
  return it == histories().byDatabase.end() ? nullptr : &it->second->history;
}

}  // namespace standin::internal
