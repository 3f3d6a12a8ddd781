// Block references: the block transform, scale factors and rotation from a
// transform, moves that carry attributes along, extents, and MINSERT grids
// read back from their data lists.
#include "cad/db/entities/block_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/support/drawing_builder.h"
#include "cad/db/ent_list.h"
#include "cad/db/entities/minsert_block.h"

namespace {

constexpr double kPi = std::numbers::pi;

bool near(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < 1e-9; }

TEST(DbBlockReference, BlockTransformMapsTheBlockOriginToThePosition) {
  standin::DrawingBuilder b;
  const AcDbObjectId door = b.block("DOOR", {1, 2, 0});
  b.in(door).line({1, 2, 0}, {2, 2, 0});
  b.in(AcDbObjectId::kNull);
  const AcDbObjectId id = b.insert(door, {10, 10, 0}, AcGeScale3d(2, 3, 1), kPi / 2);
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, id, AcDb::kForRead), Acad::eOk);
  const AcGeMatrix3d m = ref->blockTransform();
  struct Row {
    const char* name;
    AcGePoint3d block, world;
  };
  const Row rows[] = {
      {"block origin", {1, 2, 0}, {10, 10, 0}},
      {"one unit along X: scaled by 2, turned to +Y", {2, 2, 0}, {10, 12, 0}},
      {"one unit along Y: scaled by 3, turned to -X", {1, 3, 0}, {7, 10, 0}},
      {"one unit along Z", {1, 2, 1}, {10, 10, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(near(m * row.block, row.world));
  }
  AcDbExtents extents;
  ASSERT_EQ(ref->getGeomExtents(extents), Acad::eOk);
  EXPECT_TRUE(near(extents.minPoint(), AcGePoint3d(10, 10, 0)));
  EXPECT_TRUE(near(extents.maxPoint(), AcGePoint3d(10, 12, 0)));
  ref->close();
}

TEST(DbBlockReference, SetBlockTransformFindsScaleAndRotation) {
  struct Row {
    const char* name;
    AcGeMatrix3d xform;
    AcGeScale3d scale;
    double rotation;
  };
  AcGeMatrix3d stretch;
  stretch.entry[0][0] = 2.0;
  stretch.entry[1][1] = 0.5;
  AcGeMatrix3d mirror;
  mirror.entry[1][1] = -1.0;
  const Row rows[] = {
      {"turned a quarter and moved", AcGeMatrix3d::translation({5, 0, 0}) * AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis),
       AcGeScale3d(1, 1, 1), kPi / 2},
      {"scaled along the axes", stretch, AcGeScale3d(2, 0.5, 1), 0.0},
      {"mirrored in Y", mirror, AcGeScale3d(1, -1, 1), 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AcDbBlockReference ref;
    ASSERT_EQ(ref.setBlockTransform(row.xform), Acad::eOk);
    EXPECT_TRUE(ref.scaleFactors().isEqualTo(row.scale))
        << ref.scaleFactors().sx << "," << ref.scaleFactors().sy << "," << ref.scaleFactors().sz;
    EXPECT_NEAR(ref.rotation(), row.rotation, 1e-12);
    EXPECT_TRUE(ref.blockTransform().isEqualTo(row.xform));
  }
  AcGeMatrix3d shear;
  shear.entry[0][1] = 1.0;
  AcDbBlockReference ref(AcGePoint3d(1, 1, 1), AcDbObjectId::kNull);
  EXPECT_EQ(ref.setBlockTransform(shear), Acad::eInvalidInput);
  EXPECT_TRUE(near(ref.position(), AcGePoint3d(1, 1, 1))) << "unchanged";
}

TEST(DbBlockReference, TransformByCarriesTheAttributes) {
  standin::DrawingBuilder b;
  const AcDbObjectId block = b.block("TAG");
  const AcDbObjectId id = b.insert(block, {1, 0, 0});
  const AcDbObjectId attribute = b.attribute(id, "NAME", "Bob");
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, id, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(ref->transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(2.0)),
            Acad::eOk);
  EXPECT_TRUE(near(ref->position(), AcGePoint3d(0, 2, 0)));
  EXPECT_NEAR(ref->rotation(), kPi / 2, 1e-12);
  EXPECT_TRUE(ref->scaleFactors().isEqualTo(AcGeScale3d(2)));
  AcDbObjectIterator* it = ref->attributeIterator();
  ASSERT_NE(it, nullptr);
  EXPECT_FALSE(it->done());
  EXPECT_EQ(it->objectId(), attribute);
  delete it;
  ref->close();
  AcDbAttribute* att = nullptr;
  ASSERT_EQ(acdbOpenObject(att, attribute, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(near(att->position(), AcGePoint3d(0, 2, 0)));
  EXPECT_NEAR(att->rotation(), kPi / 2, 1e-12);
  att->close();
}

TEST(DbMInsertBlock, GridCoversItsCellsAndReadsBackFromItsDataList) {
  standin::DrawingBuilder b;
  const AcDbObjectId tile = b.block("TILE");
  b.in(tile).polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
  b.in(AcDbObjectId::kNull);
  const AcDbObjectId id = b.minsert(tile, {0, 0, 0}, 3, 2, 5.0, 4.0);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
  AcDbExtents extents;
  ASSERT_EQ(entity->getGeomExtents(extents), Acad::eOk);
  EXPECT_TRUE(near(extents.maxPoint(), AcGePoint3d(11, 5, 0)));
  entity->close();

  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
  const double origin[3] = {0, 0, 0};
  struct Row {
    const char* name;
    resbuf* list;
  };
  const Row rows[] = {
      {"the host's data list", acdbEntGet(name)},
      {"a program's list without markers",
       acutBuildList(RTDXF0, "INSERT", 2, "TILE", 10, origin, 70, 3, 71, 2, 44, 5.0, 45, 4.0, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.list, nullptr);
    EXPECT_EQ(acdbEntMake(row.list), RTNORM);
    acutRelRb(row.list);
    ads_name last;
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    AcDbObjectId copyId;
    ASSERT_EQ(acdbGetObjectId(copyId, last), Acad::eOk);
    ASSERT_NE(copyId, id);
    AcDbMInsertBlock* copy = nullptr;
    ASSERT_EQ(acdbOpenObject(copy, copyId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(copy->columns(), 3);
    EXPECT_EQ(copy->rows(), 2);
    EXPECT_EQ(copy->columnSpacing(), 5.0);
    EXPECT_EQ(copy->rowSpacing(), 4.0);
    EXPECT_EQ(copy->blockTableRecord(), tile);
    copy->close();
  }
}

}  // namespace
