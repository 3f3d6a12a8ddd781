// The spatial index of a space: what a query returns after a build and
// after entities change, are removed or become unbounded.
#include "cad/ed/internal/spatial_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cad/support/drawing_builder.h"

namespace {

using standin::internal::SpatialIndex;
using standin::internal::ViewBox;

class SpatialIndexTest : public ::testing::Test {
 protected:
  // A 100 x 100 grid of unit boxes, one at each integer corner (i, j), on
  // ids of real entities (the index only compares them).
  void SetUp() override {
    std::vector<SpatialIndex::Entry> boxes;
    for (int i = 0; i < 100; ++i) {
      for (int j = 0; j < 100; ++j) {
        const AcDbObjectId id = m_builder.point({double(i), double(j), 0});
        m_ids.push_back(id);
        boxes.push_back({id, {i + 0.0, j + 0.0, i + 0.5, j + 0.5}, static_cast<std::uint32_t>(m_ids.size() - 1)});
      }
    }
    m_index.build(std::move(boxes), {});
  }

  AcDbObjectId At(int i, int j) const { return m_ids[static_cast<std::size_t>(i * 100 + j)]; }

  std::vector<AcDbObjectId> Query(double x, double y, double margin) const {
    std::vector<AcDbObjectId> found;
    m_index.query(x, y, margin, [&](const SpatialIndex::Candidate& c) { found.push_back(c.id); });
    std::sort(found.begin(), found.end());
    return found;
  }

  standin::DrawingBuilder m_builder;
  std::vector<AcDbObjectId> m_ids;
  SpatialIndex m_index;
};

TEST_F(SpatialIndexTest, QueryReturnsTheBoxesWithinTheMarginEachOnce) {
  struct Row {
    const char* name;
    double x, y, margin;
    std::vector<std::pair<int, int>> expected;
  };
  const Row rows[] = {
      {"inside a box", 10.25, 20.25, 0.0, {{10, 20}}},
      {"in a gap, no margin", 10.75, 20.75, 0.0, {}},
      {"in a gap, the margin reaching four boxes", 10.75, 20.75, 0.3, {{10, 20}, {10, 21}, {11, 20}, {11, 21}}},
      {"just beyond a box's edge", 10.51, 20.25, 0.0, {}},
      {"the margin just reaching it", 10.51, 20.25, 0.01, {{10, 20}}},
      {"outside the whole grid", -5, -5, 1.0, {}},
      {"a corner of the grid", 99.5, 99.5, 0.0, {{99, 99}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<AcDbObjectId> expected;
    for (auto [i, j] : row.expected) expected.push_back(At(i, j));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Query(row.x, row.y, row.margin), expected);
  }
}

TEST_F(SpatialIndexTest, CandidatesCarryTheirRankAndALowerBound) {
  std::vector<SpatialIndex::Candidate> found;
  m_index.query(10.75, 20.25, 0.3, [&](const SpatialIndex::Candidate& c) { found.push_back(c); });
  ASSERT_EQ(found.size(), 2u);
  for (const SpatialIndex::Candidate& c : found) {
    const bool left = c.id == At(10, 20);
    EXPECT_EQ(c.rank, left ? 10u * 100 + 20 : 11u * 100 + 20);
    EXPECT_NEAR(c.lowerBound, 0.25, 1e-6);
    EXPECT_LE(c.lowerBound, 0.25) << "never more than the true distance";
  }
}

TEST_F(SpatialIndexTest, ChangesReplaceWhatWasHeld) {
  const AcDbObjectId moved = At(10, 20);
  m_index.update(moved, {500, 500, 501, 501}, SpatialIndex::kUnknownRank);
  EXPECT_TRUE(Query(10.25, 20.25, 0).empty()) << "where it was";
  EXPECT_EQ(Query(500.5, 500.5, 0), std::vector<AcDbObjectId>{moved});
  m_index.update(moved, {600, 600, 601, 601}, SpatialIndex::kUnknownRank);
  EXPECT_TRUE(Query(500.5, 500.5, 0).empty()) << "moved twice";
  EXPECT_EQ(Query(600.5, 600.5, 0), std::vector<AcDbObjectId>{moved});

  const AcDbObjectId line = At(30, 30);
  m_index.updateUnbounded(line, 7);
  EXPECT_EQ(Query(-1000, 1000, 0), std::vector<AcDbObjectId>{line}) << "unbounded: everywhere";
  EXPECT_EQ(Query(30.25, 30.25, 0), std::vector<AcDbObjectId>{line}) << "once, not twice";

  m_index.remove(moved);
  m_index.remove(line);
  m_index.remove(At(40, 40));
  EXPECT_TRUE(Query(600.5, 600.5, 0).empty());
  EXPECT_TRUE(Query(-1000, 1000, 0).empty());
  EXPECT_TRUE(Query(40.25, 40.25, 0).empty());
  EXPECT_EQ(Query(41.25, 40.25, 0), std::vector<AcDbObjectId>{At(41, 40)});
  EXPECT_EQ(m_index.changeCount(), 3u);

  m_index.build({}, {});
  EXPECT_EQ(m_index.changeCount(), 0u);
  EXPECT_TRUE(Query(41.25, 40.25, 0).empty());
}

TEST(SpatialIndexBounds, FarCoordinatesStillFindTheirBox) {
  // Floats hold the boxes: rounding must widen them, never narrow them.
  standin::DrawingBuilder builder;
  const AcDbObjectId id = builder.point({0, 0, 0});
  SpatialIndex index;
  index.build({{id, {1234567.1, 7654321.3, 1234567.1, 7654321.3}, 0}}, {});
  std::size_t found = 0;
  index.query(1234567.1, 7654321.3, 0.0, [&](const SpatialIndex::Candidate&) { ++found; });
  EXPECT_EQ(found, 1u);
}

}  // namespace
