// The packed R-tree of a space's entity boxes and the changes beside it.
#include "cad/ed/internal/spatial_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace standin::internal {

namespace {

constexpr std::size_t kLeafSize = 16;
constexpr std::size_t kFanOut = 16;

// The float at or below (above) the double, so that the float box holds
// the double one.
float down(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) > v) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}
float up(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

// Orders [begin, end) so that every run of `group` elements from begin
// holds the smallest keys of the rest (each run unordered inside).
template <class It, class Key>
void cut_into_groups(It begin, It end, std::size_t group, Key key) {
  const auto n = static_cast<std::size_t>(end - begin);
  if (n <= group) return;
  const std::size_t groups = (n + group - 1) / group;
  const std::size_t half = groups / 2 * group;
  const It mid = begin + static_cast<std::ptrdiff_t>(half);
  std::nth_element(begin, mid, end, [&](const auto& a, const auto& b) { return key(a) < key(b); });
  cut_into_groups(begin, mid, group, key);
  cut_into_groups(mid, end, group, key);
}

}  // namespace

SpatialIndex::CompactBox SpatialIndex::compact(const ViewBox& box) {
  return {down(box.minX), down(box.minY), up(box.maxX), up(box.maxY)};
}

void SpatialIndex::build(std::vector<Entry> bounded, std::vector<Entry> unbounded) {
  m_entries.clear();
  m_nodes.clear();
  m_hidden.clear();
  m_changed.clear();
  m_changedAt.clear();
  m_unbounded = std::move(unbounded);
  m_entries.reserve(bounded.size());
  for (const Entry& e : bounded) m_entries.push_back({e.id, compact(e.box), e.rank});
  bounded = {};
  if (m_entries.empty()) return;
  m_nodes.push_back({});
  buildNode(0, 0, m_entries.size());
}

void SpatialIndex::buildNode(std::uint32_t node, std::size_t begin, std::size_t end) {
  CompactBox box = m_entries[begin].box;
  for (std::size_t i = begin + 1; i < end; ++i) {
    const CompactBox& b = m_entries[i].box;
    box = {std::min(box.minX, b.minX), std::min(box.minY, b.minY), std::max(box.maxX, b.maxX),
           std::max(box.maxY, b.maxY)};
  }
  const std::size_t n = end - begin;
  if (n <= kLeafSize) {
    m_nodes[node] = {box, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(n), true};
    return;
  }
  // Top-down tiling: each child holds up to `capacity` entries; the range
  // is cut into vertical slices by the boxes' centres in X, each slice into
  // children by their centres in Y.
  std::size_t capacity = kLeafSize;
  while (capacity * kFanOut < n) capacity *= kFanOut;
  const std::size_t children = (n + capacity - 1) / capacity;
  const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(children))));
  const std::size_t sliceSize = (children + slices - 1) / slices * capacity;
  const auto first = m_entries.begin() + static_cast<std::ptrdiff_t>(begin);
  const auto last = m_entries.begin() + static_cast<std::ptrdiff_t>(end);
  cut_into_groups(first, last, sliceSize, [](const Stored& s) { return s.box.minX + s.box.maxX; });
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (std::size_t s = begin; s < end; s += sliceSize) {
    const std::size_t sliceEnd = std::min(end, s + sliceSize);
    cut_into_groups(m_entries.begin() + static_cast<std::ptrdiff_t>(s),
                    m_entries.begin() + static_cast<std::ptrdiff_t>(sliceEnd), capacity,
                    [](const Stored& e) { return e.box.minY + e.box.maxY; });
    for (std::size_t c = s; c < sliceEnd; c += capacity) ranges.emplace_back(c, std::min(sliceEnd, c + capacity));
  }
  const auto firstChild = static_cast<std::uint32_t>(m_nodes.size());
  m_nodes.resize(m_nodes.size() + ranges.size());
  m_nodes[node] = {box, firstChild, static_cast<std::uint32_t>(ranges.size()), false};
  for (std::size_t c = 0; c < ranges.size(); ++c)
    buildNode(firstChild + static_cast<std::uint32_t>(c), ranges[c].first, ranges[c].second);
}

void SpatialIndex::update(AcDbObjectId id, const ViewBox& box, std::uint32_t rank) {
  remove(id);
  m_changedAt.emplace(id, m_changed.size());
  m_changed.push_back({id, box, rank});
}

void SpatialIndex::updateUnbounded(AcDbObjectId id, std::uint32_t rank) {
  remove(id);
  m_unbounded.push_back({id, {}, rank});
}

void SpatialIndex::remove(AcDbObjectId id) {
  m_hidden.insert(id);
  if (auto it = m_changedAt.find(id); it != m_changedAt.end()) {
    // The last change takes the freed place.
    const std::size_t at = it->second;
    m_changedAt.erase(it);
    if (at + 1 != m_changed.size()) {
      m_changed[at] = m_changed.back();
      m_changedAt[m_changed[at].id] = at;
    }
    m_changed.pop_back();
  }
  m_unbounded.erase(std::remove_if(m_unbounded.begin(), m_unbounded.end(), [&](const Entry& e) { return e.id == id; }),
                    m_unbounded.end());
}

}  // namespace standin::internal
