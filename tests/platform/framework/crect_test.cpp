// CRect and CPoint: the edges a point test includes and excludes, the
// measures of inverted rectangles, and their use where Win32 takes a RECT.
#include "framework/crect.h"

#include <gtest/gtest.h>

#include "win32/user32.h"
#include "win32/window_system.h"

namespace {

TEST(CRect, ContainsTheTopLeftEdgesButNotTheBottomRightOnes) {
  const CRect rect(10, 20, 30, 40);
  struct Row {
    const char* name;
    CPoint point;
    bool inside;
  };
  const Row kRows[] = {
      {"top left corner", {10, 20}, true},
      {"last pixel inside", {29, 39}, true},
      {"right edge", {30, 25}, false},
      {"bottom edge", {15, 40}, false},
      {"left of the left edge", {9, 25}, false},
      {"above the top edge", {15, 19}, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(rect.PtInRect(row.point), row.inside);
  }
  // An inverted rectangle contains nothing until it is normalised.
  CRect inverted(30, 40, 10, 20);
  EXPECT_TRUE(inverted.IsRectEmpty());
  EXPECT_EQ(inverted.Width(), -20);
  EXPECT_FALSE(inverted.PtInRect(CPoint(15, 25)));
  inverted.NormalizeRect();
  EXPECT_EQ(inverted, rect);
  EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1));
}

TEST(CRect, PassesWhereWin32TakesARect) {
  standin::ResetWindowSystem();
  CRect screen;
  ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), screen));
  EXPECT_EQ(screen, CRect(0, 0, standin::kDefaultScreenWidth, standin::kDefaultScreenHeight));
  EXPECT_EQ(screen.Size(), CSize(standin::kDefaultScreenWidth, standin::kDefaultScreenHeight));
  CPoint corner = screen.BottomRight();
  corner -= CSize(1, 1);
  EXPECT_TRUE(screen.PtInRect(corner));
  EXPECT_EQ(corner - screen.TopLeft(), CSize(standin::kDefaultScreenWidth - 1, standin::kDefaultScreenHeight - 1));
}

}  // namespace
