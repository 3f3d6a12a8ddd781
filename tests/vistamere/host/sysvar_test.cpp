// Reading integer and real system variables through the host.
#include "host/sysvar.h"

#include <gtest/gtest.h>

#include "support/current_drawing.h"

namespace vistamere {
namespace {

TEST(Sysvar, IntegerVariablesAndEverythingElse) {
  test::CurrentDrawing drawing;
  ASSERT_TRUE(drawing.SetInt("LUPREC", 3));
  EXPECT_EQ(GetIntSysvar("LUPREC"), 3);
  EXPECT_EQ(GetIntSysvar("luprec"), 3);
  EXPECT_EQ(GetIntSysvar("NOSUCHVARIABLE"), -1);
  // Variables that are not integers have no integer value.
  EXPECT_EQ(GetIntSysvar("ANGBASE"), -1);
  EXPECT_EQ(GetIntSysvar("EXTMIN"), -1);
  EXPECT_EQ(GetIntSysvar("PRODUCT"), -1);
  ASSERT_TRUE(drawing.SetReal("ANGBASE", 0.5));
  EXPECT_DOUBLE_EQ(GetRealSysvar("ANGBASE", 9.0), 0.5);
  EXPECT_DOUBLE_EQ(GetRealSysvar("LUPREC", 9.0), 9.0);
}

TEST(Sysvar, NoDrawingMeansNoDrawingVariables) {
  standin::setCurrentDatabase(nullptr);
  EXPECT_EQ(GetIntSysvar("LUNITS"), -1);
  EXPECT_DOUBLE_EQ(GetRealSysvar("ANGBASE", 0.0), 0.0);
}

}  // namespace
}  // namespace vistamere
