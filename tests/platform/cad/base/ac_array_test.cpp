// AcArray: the host's growable value array.
#include "cad/base/ac_array.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<int> Contents(const AcArray<int>& array) { return std::vector<int>(array.begin(), array.end()); }

TEST(AcArray, AppendInsertAndRemoveKeepOrder) {
  AcArray<int> array;
  EXPECT_TRUE(array.isEmpty());
  EXPECT_EQ(array.append(10), 0);
  EXPECT_EQ(array.append(30), 1);
  array.insertAt(1, 20).insertAt(3, 40).insertAt(0, 0);
  EXPECT_EQ(Contents(array), (std::vector<int>{0, 10, 20, 30, 40}));
  array.removeAt(2).removeFirst().removeLast();
  EXPECT_EQ(Contents(array), (std::vector<int>{10, 30}));
  EXPECT_EQ(array.length(), 2);
  EXPECT_EQ(array.logicalLength(), 2);
  EXPECT_EQ(array.first(), 10);
  EXPECT_EQ(array.last(), 30);
  array.reverse();
  EXPECT_EQ(Contents(array), (std::vector<int>{30, 10}));
}

TEST(AcArray, FindReportsIndexOnlyWhenFound) {
  AcArray<int> array;
  for (int v : {5, 7, 5, 9}) array.append(v);
  int at = -7;
  EXPECT_TRUE(array.find(5, at));
  EXPECT_EQ(at, 0);
  EXPECT_TRUE(array.find(5, at, 1));
  EXPECT_EQ(at, 2);
  at = -7;
  EXPECT_FALSE(array.find(8, at));
  EXPECT_EQ(at, -7);
  EXPECT_EQ(array.find(9), 3);
  EXPECT_EQ(array.find(8), -1);
  EXPECT_TRUE(array.contains(7));
  EXPECT_FALSE(array.contains(7, 2));
  EXPECT_TRUE(array.remove(5, 1));
  EXPECT_EQ(Contents(array), (std::vector<int>{5, 7, 9}));
}

TEST(AcArray, LogicalLengthGrowsWithZeroedElementsAndShrinks) {
  AcArray<double> array;
  array.append(1.5);
  array.setLogicalLength(3);
  ASSERT_EQ(array.length(), 3);
  EXPECT_EQ(array[1], 0.0);
  EXPECT_EQ(array[2], 0.0);
  array.setLogicalLength(1);
  EXPECT_EQ(array.length(), 1);
  EXPECT_EQ(array[0], 1.5);
  array.setPhysicalLength(100);
  EXPECT_GE(array.physicalLength(), 100);
  EXPECT_EQ(array.length(), 1);
}

TEST(AcArray, AppendingItsOwnElementsSurvivesGrowth) {
  AcArray<int> array(1, 1);
  array.append(42);
  // The reference points into the array, which must grow to take the copy.
  for (int i = 0; i < 50; ++i) array.append(array[0]);
  array.insertAt(0, array.last());
  array.append(array);
  EXPECT_EQ(array.length(), 104);
  for (int v : array) EXPECT_EQ(v, 42);
}

TEST(AcArrayDeathTest, IndexOutsideTheArrayStopsTheProcess) {
  AcArray<int> array;
  array.append(1);
  EXPECT_DEATH(array[1], "AcArray index 1 outside \\[0, 1\\)");
  EXPECT_DEATH(array.at(-1), "AcArray index -1");
  EXPECT_DEATH(array.insertAt(3, 0), "AcArray index 3");
  AcArray<int> empty;
  EXPECT_DEATH(empty.first(), "AcArray index 0 outside \\[0, 0\\)");
}

}  // namespace
