// FreeSpanList and FindPosition: occupied stretches taken out of the free
// spans, and where a button goes among them, on both sides of each limit.
#include "ui/free_span_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace vistamere {
namespace {

TEST(FreeSpanList, SubtractingKeepsWhatLiesOutsideTheStretch) {
  struct Row {
    const char* name;
    std::vector<Span> before;
    std::int32_t from;
    std::int32_t extent;
    std::vector<Span> after;
  };
  const Row rows[] = {
      {"inside: split in two", {{0, 100}}, 20, 10, {{0, 20}, {30, 70}}},
      {"over the start", {{0, 100}}, -5, 15, {{10, 90}}},
      {"over the end", {{0, 100}}, 90, 20, {{0, 90}}},
      {"over everything", {{0, 100}}, -1, 200, {}},
      {"touching the end", {{0, 100}}, 100, 10, {{0, 100}}},
      {"touching the start", {{0, 100}}, -10, 10, {{0, 100}}},
      {"empty", {{0, 100}}, 50, 0, {{0, 100}}},
      {"across a gap", {{0, 20}, {30, 70}}, 10, 30, {{0, 10}, {40, 60}}},
      {"a whole span between others", {{0, 20}, {30, 10}, {50, 50}}, 25, 20, {{0, 20}, {50, 50}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Built as the layout builds it: the whole bar, minus what is taken.
    FreeSpanList whole(Span{-1000, 3000});
    std::int32_t at = -1000;
    for (const Span& span : row.before) {
      whole.Subtract(at, span.start - at);
      at = span.end();
    }
    whole.Subtract(at, 2000 - at);
    ASSERT_EQ(whole.Spans(), row.before);
    whole.Subtract(row.from, row.extent);
    EXPECT_EQ(whole.Spans(), row.after);
  }
}

// Width 18 and gap 3: a button needs a span of 24. The spans: (-3, 60),
// (70, 10) too narrow for any button, (100, 40), (200, 30), (300, 500).
FreeSpanList Spans() {
  FreeSpanList list(Span{-3, 803});
  list.Subtract(57, 13);
  list.Subtract(80, 20);
  list.Subtract(140, 60);
  list.Subtract(230, 70);
  return list;
}

TEST(FindPosition, ChoosesTheFirstFitTheFitOrTheNearerNeighbour) {
  struct Row {
    const char* name;
    bool automatic;
    std::int32_t preferred;
    std::int32_t expected;
  };
  const Row rows[] = {
      {"automatic: the first wide-enough span", true, 500, 0},
      {"preferred right of the first span", false, -10, 0},
      {"preferred at the first span's start", false, 0, 0},
      {"fits the first span exactly", false, 36, 36},
      {"one past the first span: back to its leftmost", false, 37, 36},
      {"nearer the next span's rightmost", false, 102, 103},
      {"at the next span's rightmost", false, 103, 103},
      {"fits the next span exactly", false, 119, 119},
      {"one past it", false, 120, 119},
      // Between 119 and 203, at 161 both are 42 away: the right one wins.
      {"a tie goes to the right", false, 161, 119},
      {"one past the middle", false, 162, 203},
      {"beyond every span: the last one's leftmost", false, 900, 779},
      {"fits the last span", false, 700, 700},
  };
  const FreeSpanList spans = Spans();
  ASSERT_EQ(spans.Spans(), (std::vector<Span>{{-3, 60}, {70, 10}, {100, 40}, {200, 30}, {300, 500}}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FindPosition(spans, {row.automatic, row.preferred, 18, 3}), row.expected);
  }
}

TEST(FindPosition, WithoutAWideEnoughSpanTheButtonGoesToTheRightEdge) {
  FreeSpanList narrow(Span{-3, 23});
  EXPECT_EQ(FindPosition(narrow, {true, 0, 18, 3}), 0);
  EXPECT_EQ(FindPosition(narrow, {false, 50, 18, 3}), 0);
  EXPECT_EQ(FindPosition(FreeSpanList(), {false, 50, 18, 3}), 0);
  // One pixel more and it fits.
  EXPECT_EQ(FindPosition(FreeSpanList(Span{40, 24}), {true, 0, 18, 3}), 43);
}

TEST(FindPosition, NarrowSpansArePassedOverOnTheWay) {
  // (70, 10) lies between the first two that fit: 80 is nearer the second
  // (103) than the first (36); the narrow span's leftmost (59) is no place.
  EXPECT_EQ(FindPosition(Spans(), {false, 80, 18, 3}), 103);
}

}  // namespace
}  // namespace vistamere
