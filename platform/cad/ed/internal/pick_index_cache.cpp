// The spatial index of each picked space, kept in step through database
// reactors.
//
// A reactor per drawing collects the entities that changed (added,
// modified, erased or unerased; a vertex or attribute counts for the entity
// that owns it); the next pick in that space re-measures their boxes.
// A change to a block definition changes every reference to it, so it
// drops the drawing's indexes, to be built again on the next pick. Layer
// states are not in the index: picks check them.
#include "cad/ed/internal/pick_index_cache.h"

#include "cad/ed/internal/per_drawing.h"
#include "cad/ed/internal/pick_objects.h"
#include "cad/ed/internal/spatial_index.h"

#include "cad/db/database.h"
#include "cad/db/database_reactor.h"
#include "cad/db/entities/entity.h"
#include "cad/db/tables/block_table.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace standin::internal {

namespace {

// Changes beyond this many since the last build are cheaper to take in by
// building again.
std::size_t rebuild_threshold(std::size_t built) { return std::max<std::size_t>(1024, built / 16); }

bool is_finite(const ViewBox& box) {
  return std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) && std::isfinite(box.maxY);
}

struct SpaceIndex {
  SpatialIndex index;
  bool built = false;
  std::unordered_set<AcDbObjectId> pending;
};

class DrawingIndexes;

PerDrawing<DrawingIndexes>& cache() {
  static auto* s_cache = new PerDrawing<DrawingIndexes>();
  return *s_cache;
}

class DrawingIndexes : public AcDbDatabaseReactor {
 public:
  void objectAppended(const AcDbDatabase*, const AcDbObject* object) noexcept override { changed(object); }
  void objectModified(const AcDbDatabase*, const AcDbObject* object) noexcept override { changed(object); }
  void objectErased(const AcDbDatabase*, const AcDbObject* object, bool) noexcept override { changed(object); }
  void goodbye(const AcDbDatabase* db) noexcept override { cache().retire(db); }

  bool pick(const AcDbBlockTableRecord& space, const PickQuery& query, PickHit& hit) {
    return pick_indexed(space, current(space), query, hit);
  }

  // The space's index brought up to date.
  const SpatialIndex& current(const AcDbBlockTableRecord& space) {
    SpaceIndex& s = m_spaces[space.objectId()];
    if (s.built) {
      for (AcDbObjectId id : s.pending) measure(s.index, space, id);
      s.pending.clear();
      if (s.index.changeCount() > rebuild_threshold(s.index.builtCount())) s.built = false;
    }
    if (!s.built) build(s, space);
    return s.index;
  }

 private:
  void changed(const AcDbObject* object) noexcept {
    try {
      noteChange(object);
    } catch (...) {
      // A change that cannot be noted costs the indexes.
      dropAll();
    }
  }

  void noteChange(const AcDbObject* object) {
    if (const AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(object)) {
      // A layout's own record changes with every entity added to it; those
      // report themselves.
      if (!block->isLayout()) dropAll();
      return;
    }
    if (AcDbEntity::cast(object) == nullptr) return;
    // Vertices and attributes change the entity that owns them.
    AcDbObjectId id = object->objectId();
    AcDbObjectId owner = object->ownerId();
    while (const AcDbEntity* container = peek_object<AcDbEntity>(owner)) {
      id = owner;
      owner = container->ownerId();
    }
    if (auto it = m_spaces.find(owner); it != m_spaces.end()) {
      SpaceIndex& s = it->second;
      if (!s.built) return;
      s.pending.insert(id);
      if (s.pending.size() > rebuild_threshold(s.index.builtCount())) {
        s.built = false;
        s.pending.clear();
      }
      return;
    }
    const AcDbBlockTableRecord* block = peek_object<AcDbBlockTableRecord>(owner);
    if (block != nullptr && !block->isLayout()) dropAll();
  }

  void dropAll() noexcept {
    for (auto& [id, s] : m_spaces) {
      s.built = false;
      s.pending.clear();
    }
  }

  static void measure(SpatialIndex& index, const AcDbBlockTableRecord& space, AcDbObjectId id) {
    const AcDbEntity* entity = peek_object<AcDbEntity>(id);
    if (entity == nullptr || entity->ownerId() != space.objectId()) {
      index.remove(id);
      return;
    }
    ViewBox box;
    switch (view_extent_of(*entity, box)) {
      case ViewExtentKind::kNone:
        index.remove(id);
        break;
      case ViewExtentKind::kBox:
        if (is_finite(box))
          index.update(id, box, SpatialIndex::kUnknownRank);
        else
          index.updateUnbounded(id, SpatialIndex::kUnknownRank);
        break;
      case ViewExtentKind::kUnbounded:
        index.updateUnbounded(id, SpatialIndex::kUnknownRank);
        break;
    }
  }

  static void build(SpaceIndex& s, const AcDbBlockTableRecord& space) {
    std::vector<SpatialIndex::Entry> bounded, unbounded;
    const std::vector<AcDbObjectId>& ids = space.standinEntityIds();
    bounded.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const AcDbEntity* entity = peek_object<AcDbEntity>(ids[i]);
      if (entity == nullptr) continue;
      const auto rank = static_cast<std::uint32_t>(i);
      ViewBox box;
      switch (view_extent_of(*entity, box)) {
        case ViewExtentKind::kNone:
          break;
        case ViewExtentKind::kBox:
          // A box too far out for the tree is measured on every pick.
          (is_finite(box) ? bounded : unbounded).push_back({ids[i], box, rank});
          break;
        case ViewExtentKind::kUnbounded:
          unbounded.push_back({ids[i], box, rank});
          break;
      }
    }
    s.index.build(std::move(bounded), std::move(unbounded));
    s.pending.clear();
    s.built = true;
  }

  std::unordered_map<AcDbObjectId, SpaceIndex> m_spaces;
};

DrawingIndexes& indexes_of(AcDbDatabase& db) {
  return cache().get(db, [&] {
    auto indexes = std::make_unique<DrawingIndexes>();
    db.addReactor(indexes.get());
    return indexes;
  });
}

}  // namespace

bool pick_in_space(AcDbDatabase& db, AcDbObjectId spaceId, const PickQuery& query, PickHit& hit) {
  const AcDbBlockTableRecord* space = peek_object<AcDbBlockTableRecord>(spaceId);
  if (space == nullptr || space->database() != &db) return false;
  return indexes_of(db).pick(*space, query, hit);
}

std::vector<SpatialIndex::Entry> entities_in_box(AcDbDatabase& db, AcDbObjectId spaceId, const ViewBox& box) {
  std::vector<SpatialIndex::Entry> found;
  const AcDbBlockTableRecord* space = peek_object<AcDbBlockTableRecord>(spaceId);
  if (space == nullptr || space->database() != &db) return found;
  indexes_of(db).current(*space).queryBox(box, [&](const SpatialIndex::Entry& e) { found.push_back(e); });
  // Into draw order; unknown ranks are the largest: what changed since the
  // build draws last. Ranks are places in the space, each held once: a
  // view of much of the space is put in order by place, without comparing.
  const std::size_t places = space->standinEntityIds().size();
  if (found.size() < 4096 || found.size() * 4 < places) {
    std::stable_sort(found.begin(), found.end(),
                     [](const SpatialIndex::Entry& a, const SpatialIndex::Entry& b) { return a.rank < b.rank; });
    return found;
  }
  std::vector<std::uint32_t> at(places, SpatialIndex::kUnknownRank);
  std::vector<SpatialIndex::Entry> ordered, unknown;
  ordered.reserve(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i].rank < places && at[found[i].rank] == SpatialIndex::kUnknownRank)
      at[found[i].rank] = static_cast<std::uint32_t>(i);
    else
      unknown.push_back(found[i]);
  }
  for (const std::uint32_t i : at)
    if (i != SpatialIndex::kUnknownRank) ordered.push_back(found[i]);
  ordered.insert(ordered.end(), unknown.begin(), unknown.end());
  return ordered;
}

}  // namespace standin::internal
