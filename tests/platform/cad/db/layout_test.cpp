// AcDbLayout: a name is required; a new layout has the host's defaults.
#include "cad/db/objects/layout.h"

#include <gtest/gtest.h>

namespace {

TEST(DbLayout, RefusesAMissingOrEmptyNameAndKeepsTheOldOne) {
  AcDbLayout layout;
  ASSERT_EQ(layout.setLayoutName("Plan"), Acad::eOk);
  EXPECT_EQ(layout.setLayoutName(""), Acad::eInvalidInput);
  EXPECT_EQ(layout.setLayoutName(nullptr), Acad::eInvalidInput);
  const ACHAR* name = nullptr;
  ASSERT_EQ(layout.getLayoutName(name), Acad::eOk);
  EXPECT_STREQ(name, "Plan");
}

TEST(DbLayout, NewLayoutHasEmptyExtentsAndTheHostsLimits) {
  AcDbLayout layout;
  AcGePoint3d extMin, extMax;
  layout.getExtents(extMin, extMax);
  EXPECT_GT(extMin.x, extMax.x);
  AcGePoint2d limMin, limMax;
  layout.getLimits(limMin, limMax);
  EXPECT_EQ(limMax, AcGePoint2d(12, 9));
}

}  // namespace
