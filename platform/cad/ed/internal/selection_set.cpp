// Selection sets and the table of open ones.
#include "cad/ed/internal/selection_set.h"

#include "cad/ed/internal/pick_objects.h"

#include "cad/db/database.h"
#include "cad/db/entities/entity.h"
#include "cad/db/objects/object.h"

#include <algorithm>
#include <cstdint>

namespace standin::internal {

namespace {

// Sets this large look members up in a hash set rather than walking them.
constexpr std::size_t kLookupFrom = 32;

struct Slot {
  std::intptr_t generation = 1;
  std::unique_ptr<SelectionSet> set;  // null while free
};

struct SetTable {
  std::vector<Slot> slots;
  std::size_t open = 0;
};

SetTable& table() {
  static auto* s_table = new SetTable();
  return *s_table;
}

}  // namespace

const PickRecord* SelectionSet::pickOf(std::size_t i) const {
  for (const Picked& p : m_picks)
    if (p.member == i) return &p.record;
  return nullptr;
}

bool SelectionSet::contains(AcDbObjectId id) const {
  if (m_ids.size() < kLookupFrom) return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
  if (m_lookup == nullptr) m_lookup = std::make_unique<std::unordered_set<AcDbObjectId>>(m_ids.begin(), m_ids.end());
  return m_lookup->count(id) != 0;
}

bool SelectionSet::add(AcDbObjectId id) {
  if (contains(id)) return false;
  m_ids.push_back(id);
  if (m_lookup != nullptr) m_lookup->insert(id);
  return true;
}

bool SelectionSet::addPicked(AcDbObjectId id, PickRecord record) {
  if (!add(id)) return false;
  m_picks.push_back({m_ids.size() - 1, std::move(record)});
  return true;
}

void SelectionSet::keepLive() {
  std::vector<AcDbObjectId> kept;
  std::vector<Picked> picks;
  kept.reserve(m_ids.size());
  for (std::size_t i = 0; i < m_ids.size(); ++i) {
    if (!is_live_entity(m_ids[i])) continue;
    if (const PickRecord* record = pickOf(i)) picks.push_back({kept.size(), *record});
    kept.push_back(m_ids[i]);
  }
  if (kept.size() == m_ids.size()) return;
  m_ids = std::move(kept);
  m_picks = std::move(picks);
  m_lookup.reset();
}

bool is_live_entity(AcDbObjectId id) {
  // Only a name that a drawing still open knows may be followed.
  ads_name name = {id.asOldId(), 0};
  AcDbObjectId checked;
  if (id.isNull() || acdbGetObjectId(checked, name) != Acad::eOk) return false;
  return peek_object<AcDbEntity>(checked) != nullptr;
}

SelectionSet* find_selection_set(const ads_name name) {
  if (name == nullptr) return nullptr;
  SetTable& t = table();
  if (name[0] < 1 || static_cast<std::size_t>(name[0]) > t.slots.size()) return nullptr;
  Slot& slot = t.slots[static_cast<std::size_t>(name[0] - 1)];
  return slot.set != nullptr && slot.generation == name[1] ? slot.set.get() : nullptr;
}

SelectionSet* new_selection_set(ads_name name) {
  SetTable& t = table();
  if (t.open >= kMaxOpenSets || name == nullptr) return nullptr;
  auto free = std::find_if(t.slots.begin(), t.slots.end(), [](const Slot& s) { return s.set == nullptr; });
  if (free == t.slots.end()) free = t.slots.insert(t.slots.end(), Slot{});
  free->set = std::make_unique<SelectionSet>();
  ++t.open;
  name[0] = static_cast<std::intptr_t>(free - t.slots.begin()) + 1;
  name[1] = free->generation;
  return free->set.get();
}

bool free_selection_set(const ads_name name) {
  if (find_selection_set(name) == nullptr) return false;
  SetTable& t = table();
  Slot& slot = t.slots[static_cast<std::size_t>(name[0] - 1)];
  slot.set.reset();
  ++slot.generation;
  --t.open;
  return true;
}

std::size_t open_selection_set_count() { return table().open; }

}  // namespace standin::internal
