// The editor's selection sets: what each holds, and the table of open sets
// that ads_name values name.
//
// A set's name is {slot number + 1, the slot's generation}: a slot is
// reused after acedSSFree, with the next generation, so a freed name never
// finds the set that follows it. At most kMaxOpenSets are open at once.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

#include "cad/base/ads_types.h"
#include "cad/db/object_id.h"
#include "cad/ge/point3d.h"

class AcDbDatabase;

namespace standin::internal {

inline constexpr std::size_t kMaxOpenSets = 128;

// How a member selected by a point pick was found (what acedSSNameX tells).
struct PickRecord {
  // The pick point in world coordinates.
  AcGePoint3d point;
  // A nested pick inside block references: the references, innermost
  // first, the innermost entity and the pick point in the coordinates that
  // entity is defined in. Empty for a pick that is not nested.
  std::vector<AcDbObjectId> containers;
  AcDbObjectId nested;
  AcGePoint3d nestedPoint;
};

class SelectionSet {
 public:
  SelectionSet() = default;
  SelectionSet(const SelectionSet& other) : m_ids(other.m_ids), m_picks(other.m_picks) {}
  SelectionSet& operator=(const SelectionSet& other) {
    if (this != &other) {
      m_ids = other.m_ids;
      m_picks = other.m_picks;
      m_lookup.reset();
    }
    return *this;
  }
  SelectionSet(SelectionSet&&) = default;
  SelectionSet& operator=(SelectionSet&&) = default;

  std::size_t size() const { return m_ids.size(); }
  const std::vector<AcDbObjectId>& ids() const { return m_ids; }
  AcDbObjectId at(std::size_t i) const { return m_ids[i]; }
  // How member i was picked; nullptr for a member not selected by a pick
  // (method 0: all, filter, previous, implied, added).
  const PickRecord* pickOf(std::size_t i) const;

  bool contains(AcDbObjectId id) const;
  // Adds the entity unless the set holds it; false when it did.
  bool add(AcDbObjectId id);
  bool addPicked(AcDbObjectId id, PickRecord record);
  // Drops the members that are no longer live entities (erased, or of a
  // drawing closed since), keeping the order of the rest.
  void keepLive();

 private:
  std::vector<AcDbObjectId> m_ids;
  struct Picked {
    std::size_t member;
    PickRecord record;
  };
  std::vector<Picked> m_picks;
  // Membership for large sets, made on the first lookup that needs it.
  mutable std::unique_ptr<std::unordered_set<AcDbObjectId>> m_lookup;
};

// True when id names a live entity of a live drawing that is not erased.
// Safe for ids of drawings closed since (nothing of theirs is read).
bool is_live_entity(AcDbObjectId id);

// The open set a name names, or nullptr (null name, never made, freed).
SelectionSet* find_selection_set(const ads_name name);
// A new empty set and its name, or nullptr (name untouched) when
// kMaxOpenSets are open.
SelectionSet* new_selection_set(ads_name name);
// False when the name names no open set.
bool free_selection_set(const ads_name name);
std::size_t open_selection_set_count();

}  // namespace standin::internal
