// AcDbSolid and AcDbTrace: corners by index (three given: the fourth is the
// third), the outline a pick sees, extents with thickness, the data list in
// the normal's OCS, and their transformation.
#include "cad/db/entities/solid.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "cad/support/drawing_builder.h"
#include "cad/db/ent_list.h"
#include "cad/db/entities/trace.h"

namespace {

void expect_point(const AcGePoint3d& actual, const AcGePoint3d& expected) {
  EXPECT_TRUE(actual.isEqualTo(expected)) << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

template <class T>
class DbFilledQuad : public ::testing::Test {};
using FilledQuadClasses = ::testing::Types<AcDbSolid, AcDbTrace>;
TYPED_TEST_SUITE(DbFilledQuad, FilledQuadClasses);

TYPED_TEST(DbFilledQuad, ThreeCornersRepeatTheThirdAndOutlineRunsZeroOneThreeTwo) {
  struct Row {
    const char* name;
    TypeParam quad;
    std::vector<AcGePoint3d> outline;
  };
  const Row rows[] = {
      // DXF's corner order makes this "bow tie" order a plain square.
      {"four corners", TypeParam({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}),
       {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
      {"three corners", TypeParam({0, 0, 0}, {2, 0, 0}, {1, 2, 0}), {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    standin::EntityOutline outline;
    row.quad.standinOutline(outline);
    ASSERT_EQ(outline.paths.size(), 1u);
    EXPECT_TRUE(outline.paths[0].closed);
    EXPECT_TRUE(outline.paths[0].filled);
    ASSERT_EQ(outline.paths[0].points.size(), row.outline.size());
    for (std::size_t i = 0; i < row.outline.size(); ++i) expect_point(outline.paths[0].points[i], row.outline[i]);
  }
  AcGePoint3d fourth;
  ASSERT_EQ(rows[1].quad.getPointAt(3, fourth), Acad::eOk);
  expect_point(fourth, {1, 2, 0});
  // Out of range: the output is left alone.
  AcGePoint3d corner(9, 9, 9);
  EXPECT_EQ(rows[0].quad.getPointAt(4, corner), Acad::eInvalidIndex);
  EXPECT_EQ(corner, AcGePoint3d(9, 9, 9));
}

TYPED_TEST(DbFilledQuad, ExtentsReachAlongTheThickness) {
  TypeParam quad({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0});
  AcDbExtents extents;
  ASSERT_EQ(quad.getGeomExtents(extents), Acad::eOk);
  expect_point(extents.maxPoint(), {2, 2, 0});
  ASSERT_EQ(quad.setThickness(-3.0), Acad::eOk);
  ASSERT_EQ(quad.getGeomExtents(extents), Acad::eOk);
  expect_point(extents.minPoint(), {0, 0, -3});
  expect_point(extents.maxPoint(), {2, 2, 0});
  EXPECT_EQ(quad.setNormal(AcGeVector3d()), Acad::eInvalidInput);
  EXPECT_EQ(quad.normal(), AcGeVector3d::kZAxis);
}

TYPED_TEST(DbFilledQuad, TransformMovesCornersNormalAndThickness) {
  struct Row {
    const char* name;
    AcGeMatrix3d xform;
    AcGePoint3d corner1;
    AcGeVector3d normal;
    double thickness;
  };
  AcGeMatrix3d stretchZ;
  stretchZ.entry[2][2] = 3.0;
  AcGeMatrix3d mirrorZ;
  mirrorZ.entry[2][2] = -1.0;
  const Row rows[] = {
      {"quarter turn about X, then up 5",
       AcGeMatrix3d::translation({0, 0, 5}) * AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kXAxis),
       {2, 0, 5}, {0, -1, 0}, 1.0},
      {"stretched along the normal", stretchZ, {2, 0, 0}, {0, 0, 1}, 3.0},
      // The extrusion turns with the mirror; the thickness stays positive.
      {"mirrored through its plane", mirrorZ, {2, 0, 0}, {0, 0, -1}, 1.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TypeParam quad({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0});
    ASSERT_EQ(quad.setThickness(1.0), Acad::eOk);
    ASSERT_EQ(quad.transformBy(row.xform), Acad::eOk);
    AcGePoint3d corner;
    ASSERT_EQ(quad.getPointAt(1, corner), Acad::eOk);
    expect_point(corner, row.corner1);
    EXPECT_TRUE(quad.normal().isEqualTo(row.normal));
    EXPECT_DOUBLE_EQ(quad.thickness(), row.thickness);
  }
  TypeParam quad({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0});
  AcGeMatrix3d flatten;
  flatten.entry[2][2] = 0.0;
  EXPECT_EQ(quad.transformBy(flatten), Acad::eInvalidInput);
  AcGePoint3d corner;
  ASSERT_EQ(quad.getPointAt(3, corner), Acad::eOk);
  expect_point(corner, {2, 2, 0});
}

// Upside down (normal -Z), the OCS X axis is world -X: the data list holds
// the corners so, and acdbEntMake brings back the world corners.
TYPED_TEST(DbFilledQuad, DataListHoldsCornersInTheOcs) {
  standin::DrawingBuilder b;
  auto* made = new TypeParam({1, 0, 4}, {3, 0, 4}, {1, 2, 4}, {3, 2, 4});
  ASSERT_EQ(made->setNormal({0, 0, -1}), Acad::eOk);
  const AcDbObjectId id = b.add(made);
  ads_name name{};
  ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
  standin::UniqueResbuf list(acdbEntGet(name));
  ASSERT_NE(list, nullptr);
  bool sawMarker = false;
  AcGePoint3d first;
  for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
    if (rb->restype == 100 && std::string(rb->resval.rstring) == "AcDbTrace") sawMarker = true;
    if (rb->restype == 10) first.set(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
  }
  EXPECT_TRUE(sawMarker);
  expect_point(first, {-1, 0, -4});

  ASSERT_EQ(acdbEntMake(list.get()), RTNORM);
  ads_name last{};
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  AcDbObjectId copyId;
  ASSERT_EQ(acdbGetObjectId(copyId, last), Acad::eOk);
  TypeParam* copy = nullptr;
  ASSERT_EQ(acdbOpenObject(copy, copyId, AcDb::kForRead), Acad::eOk);
  AcGePoint3d corner;
  ASSERT_EQ(copy->getPointAt(3, corner), Acad::eOk);
  expect_point(corner, {3, 2, 4});
  EXPECT_TRUE(copy->normal().isEqualTo({0, 0, -1}));
  copy->close();
}

}  // namespace
