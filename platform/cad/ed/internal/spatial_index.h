// standin::internal::SpatialIndex: the view-plane boxes of one space's
// entities, so that a pick measures only the few entities near the point.
//
//   SpatialIndex index;
//   index.build(std::move(boxes), std::move(unbounded));   // once, on the first pick
//   index.update(id, box, rank);                           // an entity moved or was added
//   index.remove(id);                                      // erased
//   index.query(x, y, aperture, [&](const SpatialIndex::Candidate& c) { ... });
//
// The built part is a packed R-tree (top-down tiles of 16 per node) that
// is never changed in place: an entity changed since the build is hidden
// there and held in a short list beside it, which every query also walks.
// The owner rebuilds once that list grows (changeCount).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/db/object_id.h"
#include "cad/ed/internal/pick_geometry.h"

namespace standin::internal {

class SpatialIndex {
 public:
  // The entity's place in the space's draw order is not known.
  static constexpr std::uint32_t kUnknownRank = 0xFFFFFFFFu;

  struct Entry {
    AcDbObjectId id;
    ViewBox box;
    std::uint32_t rank = kUnknownRank;
  };
  struct Candidate {
    AcDbObjectId id;
    std::uint32_t rank;
    // No part of the entity is nearer than this (0 for rays and lines).
    double lowerBound;
  };

  // Replaces everything held: entities with a box, and unbounded ones (rays,
  // construction lines) that every query returns.
  void build(std::vector<Entry> bounded, std::vector<Entry> unbounded);
  // Holds the entity's new box (or, unbounded, no box) in place of what was
  // held for it.
  void update(AcDbObjectId id, const ViewBox& box, std::uint32_t rank);
  void updateUnbounded(AcDbObjectId id, std::uint32_t rank);
  // Holds nothing for the entity from now on.
  void remove(AcDbObjectId id);

  // Calls visit(const Candidate&) for every entity held whose box lies
  // within margin of (x, y), each once, in no particular order.
  template <class Visit>
  void query(double x, double y, double margin, Visit&& visit) const;

  // Calls visit(const Entry&) for every entity held whose box meets box
  // (unbounded ones always, with a box of infinite extent), each once, in
  // no particular order: what a view of that part of the plane draws.
  template <class Visit>
  void queryBox(const ViewBox& box, Visit&& visit) const;

  // Entities held in the built tree, and changes recorded since the build.
  std::size_t builtCount() const { return m_entries.size(); }
  std::size_t changeCount() const { return m_hidden.size(); }

 private:
  // Boxes in floats, rounded outwards: half the memory, and a box is only
  // the filter before the exact distance.
  struct CompactBox {
    float minX, minY, maxX, maxY;
    bool meets(const ViewBox& b) const { return minX <= b.maxX && maxX >= b.minX && minY <= b.maxY && maxY >= b.minY; }
    bool isWithin(double x, double y, double margin) const {
      return x >= minX - margin && x <= maxX + margin && y >= minY - margin && y <= maxY + margin;
    }
    ViewBox wide() const { return {minX, minY, maxX, maxY}; }
  };
  struct Stored {
    AcDbObjectId id;
    CompactBox box;
    std::uint32_t rank;
  };
  struct Node {
    CompactBox box;
    std::uint32_t first;  // the first child node, or entry of a leaf
    std::uint32_t count;
    bool leaf;
  };
  static CompactBox compact(const ViewBox& box);
  void buildNode(std::uint32_t node, std::size_t begin, std::size_t end);

  std::vector<Stored> m_entries;  // in tree order: a leaf's entries are adjacent
  std::vector<Node> m_nodes;      // m_nodes[0] is the root
  std::vector<Entry> m_unbounded;
  // Changed since the build: hidden in the tree; the ones still held are in
  // m_changed (their current box) or m_unbounded.
  std::unordered_set<AcDbObjectId> m_hidden;
  std::vector<Entry> m_changed;
  std::unordered_map<AcDbObjectId, std::size_t> m_changedAt;
};

template <class Visit>
void SpatialIndex::query(double x, double y, double margin, Visit&& visit) const {
  for (const Entry& e : m_unbounded) visit(Candidate{e.id, e.rank, 0.0});
  for (const Entry& e : m_changed)
    if (e.box.isWithin(x, y, margin)) visit(Candidate{e.id, e.rank, e.box.distanceTo(x, y)});
  if (m_nodes.empty()) return;
  const bool anyHidden = !m_hidden.empty();
  // Depth-first with an explicit stack: the tree is at most eight levels
  // of at most 19 children for 2^32 entries.
  std::uint32_t stack[256];
  std::size_t top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = m_nodes[stack[--top]];
    if (!node.box.isWithin(x, y, margin)) continue;
    if (node.leaf) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
        const Stored& s = m_entries[i];
        if (!s.box.isWithin(x, y, margin)) continue;
        if (anyHidden && m_hidden.count(s.id) != 0) continue;
        visit(Candidate{s.id, s.rank, s.box.wide().distanceTo(x, y)});
      }
    } else {
      for (std::uint32_t c = node.first; c < node.first + node.count; ++c) stack[top++] = c;
    }
  }
}

template <class Visit>
void SpatialIndex::queryBox(const ViewBox& box, Visit&& visit) const {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (const Entry& e : m_unbounded) visit(Entry{e.id, ViewBox{-kInfinity, -kInfinity, kInfinity, kInfinity}, e.rank});
  for (const Entry& e : m_changed)
    if (e.box.minX <= box.maxX && e.box.maxX >= box.minX && e.box.minY <= box.maxY && e.box.maxY >= box.minY) visit(e);
  if (m_nodes.empty()) return;
  const bool anyHidden = !m_hidden.empty();
  std::uint32_t stack[256];
  std::size_t top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = m_nodes[stack[--top]];
    if (!node.box.meets(box)) continue;
    if (node.leaf) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
        const Stored& s = m_entries[i];
        if (!s.box.meets(box)) continue;
        if (anyHidden && m_hidden.count(s.id) != 0) continue;
        visit(Entry{s.id, s.box.wide(), s.rank});
      }
    } else {
      for (std::uint32_t c = node.first; c < node.first + node.count; ++c) stack[top++] = c;
    }
  }
}

}  // namespace standin::internal
