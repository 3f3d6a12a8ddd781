// AcDbXline and AcDbRay: the refused zero direction, the curve queries of a
// line without ends, no extents, and their transformation.
#include "cad/db/entities/xline.h"

#include <gtest/gtest.h>

#include <numbers>

#include "cad/db/entities/ray.h"

namespace {

void expect_point(const AcGePoint3d& actual, const AcGePoint3d& expected) {
  EXPECT_TRUE(actual.isEqualTo(expected)) << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// Through (1, 1, 0) along +X.
template <class T>
void aim_along_x(T& line) {
  EXPECT_EQ(line.setBasePoint({1, 1, 0}), Acad::eOk);
  EXPECT_EQ(line.setUnitDir({5, 0, 0}), Acad::eOk);
}

template <class T>
class DbInfiniteLine : public ::testing::Test {};
using InfiniteLineClasses = ::testing::Types<AcDbXline, AcDbRay>;
TYPED_TEST_SUITE(DbInfiniteLine, InfiniteLineClasses);

TYPED_TEST(DbInfiniteLine, RefusesAZeroDirection) {
  TypeParam line;
  aim_along_x(line);
  EXPECT_EQ(line.unitDir(), AcGeVector3d::kXAxis);
  EXPECT_EQ(line.setUnitDir(AcGeVector3d()), Acad::eInvalidInput);
  EXPECT_EQ(line.setSecondPoint({1, 1, 0}), Acad::eInvalidInput);
  EXPECT_EQ(line.unitDir(), AcGeVector3d::kXAxis);
  ASSERT_EQ(line.setSecondPoint({1, 4, 0}), Acad::eOk);
  EXPECT_TRUE(line.unitDir().isEqualTo(AcGeVector3d::kYAxis));
  expect_point(line.secondPoint(), {1, 2, 0});
}

TYPED_TEST(DbInfiniteLine, HasNoExtentsAndNoEnd) {
  TypeParam line;
  aim_along_x(line);
  AcDbExtents extents({7, 7, 7}, {8, 8, 8});
  EXPECT_EQ(line.getGeomExtents(extents), Acad::eInvalidExtents);
  EXPECT_EQ(extents.minPoint(), AcGePoint3d(7, 7, 7));
  EXPECT_FALSE(line.isClosed());
  AcGePoint3d point(9, 9, 9);
  EXPECT_EQ(line.getEndPoint(point), Acad::eNotApplicable);
  EXPECT_EQ(point, AcGePoint3d(9, 9, 9));
  ASSERT_EQ(line.getStartPoint(point), Acad::eOk);
  expect_point(point, {1, 1, 0});
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  ASSERT_EQ(line.getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kLinear);
  EXPECT_TRUE(plane.isOn({-40, 1, 0}));
}

// The xline runs both ways; the ray stops at its base point.
TEST(DbInfiniteLine, BehindTheBasePointOnlyTheXlineGoesOn) {
  AcDbXline xline;
  aim_along_x(xline);
  AcDbRay ray;
  aim_along_x(ray);
  struct Row {
    const char* name;
    const AcDbCurve& curve;
    Acad::ErrorStatus behind;
    AcGePoint3d closestToBehind;
  };
  const Row rows[] = {
      {"xline", xline, Acad::eOk, {-3, 1, 0}},
      {"ray", ray, Acad::eInvalidInput, {1, 1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AcGePoint3d point(9, 9, 9);
    EXPECT_EQ(row.curve.getPointAtParam(-4.0, point), row.behind);
    if (row.behind == Acad::eOk) expect_point(point, {-3, 1, 0});
    ASSERT_EQ(row.curve.getPointAtParam(2.5, point), Acad::eOk);
    expect_point(point, {3.5, 1, 0});
    ASSERT_EQ(row.curve.getClosestPointTo({-3, 5, 0}, point), Acad::eOk);
    expect_point(point, row.closestToBehind);
    double param = -1.0;
    ASSERT_EQ(row.curve.getParamAtPoint({11, 1, 0}, param), Acad::eOk);
    EXPECT_DOUBLE_EQ(param, 10.0);
    EXPECT_EQ(row.curve.getParamAtPoint({11, 1.1, 0}, param), Acad::eInvalidInput);
    AcGeVector3d deriv;
    ASSERT_EQ(row.curve.getFirstDeriv(100.0, deriv), Acad::eOk);
    EXPECT_EQ(deriv, AcGeVector3d::kXAxis);
  }
  double dist = -1.0;
  ASSERT_EQ(ray.getDistAtParam(6.0, dist), Acad::eOk);
  EXPECT_DOUBLE_EQ(dist, 6.0);
  double param = -1.0;
  ASSERT_EQ(ray.getStartParam(param), Acad::eOk);
  EXPECT_EQ(param, 0.0);
}

TYPED_TEST(DbInfiniteLine, TransformMovesTheBaseAndKeepsTheDirectionUnit) {
  TypeParam line;
  aim_along_x(line);
  const AcGeMatrix3d xform = AcGeMatrix3d::translation({0, 0, 2}) *
                             AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis) *
                             AcGeMatrix3d::scaling(3.0);
  ASSERT_EQ(line.transformBy(xform), Acad::eOk);
  expect_point(line.basePoint(), {-3, 3, 2});
  EXPECT_TRUE(line.unitDir().isEqualTo(AcGeVector3d::kYAxis));

  // A projection along the direction would leave none: refused.
  AcGeMatrix3d flatten;
  flatten.entry[1][1] = 0.0;
  EXPECT_EQ(line.transformBy(flatten), Acad::eInvalidInput);
  expect_point(line.basePoint(), {-3, 3, 2});
  EXPECT_TRUE(line.unitDir().isEqualTo(AcGeVector3d::kYAxis));
}

}  // namespace
