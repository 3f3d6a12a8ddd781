// AcDbFace: corners and hidden edges by index, the edges a pick sees, its
// data list through acdbEntGet and acdbEntMake, and its transformation.
#include "cad/db/entities/face.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "cad/support/drawing_builder.h"
#include "cad/db/ent_list.h"

namespace {

AcDbFace square() {
  return AcDbFace({0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, Adesk::kTrue, Adesk::kFalse);
}

TEST(DbFace, EdgesHideAndShowByIndex) {
  AcDbFace face = square();
  struct Step {
    const char* name;
    Acad::ErrorStatus (AcDbFace::*change)(Adesk::UInt16);
    Adesk::UInt16 index;
    Acad::ErrorStatus status;
    bool visible[4];
  };
  const Step steps[] = {
      {"as made: edge 1 hidden", nullptr, 0, Acad::eOk, {true, false, true, true}},
      {"hide the last edge", &AcDbFace::makeEdgeInvisibleAt, 3, Acad::eOk, {true, false, true, false}},
      {"hide it again: no change", &AcDbFace::makeEdgeInvisibleAt, 3, Acad::eOk, {true, false, true, false}},
      {"show edge 1", &AcDbFace::makeEdgeVisibleAt, 1, Acad::eOk, {true, true, true, false}},
      {"no edge 4", &AcDbFace::makeEdgeInvisibleAt, 4, Acad::eInvalidIndex, {true, true, true, false}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.change != nullptr) {
      EXPECT_EQ((face.*step.change)(step.index), step.status);
    }
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
      Adesk::Boolean visible = !step.visible[i];
      ASSERT_EQ(face.isEdgeVisibleAt(i, visible), Acad::eOk);
      EXPECT_EQ(visible, step.visible[i]) << "edge " << i;
    }
  }
  // Out of range: the outputs are left alone.
  Adesk::Boolean visible = false;
  EXPECT_EQ(face.isEdgeVisibleAt(4, visible), Acad::eInvalidIndex);
  EXPECT_FALSE(visible);
  AcGePoint3d corner(9, 9, 9);
  EXPECT_EQ(face.getVertexAt(4, corner), Acad::eInvalidIndex);
  EXPECT_EQ(corner, AcGePoint3d(9, 9, 9));
  EXPECT_EQ(face.setVertexAt(4, AcGePoint3d::kOrigin), Acad::eInvalidIndex);
}

TEST(DbFace, ThreeCornerFaceRepeatsItsThird) {
  const AcDbFace face({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  AcGePoint3d fourth;
  ASSERT_EQ(face.getVertexAt(3, fourth), Acad::eOk);
  EXPECT_EQ(fourth, AcGePoint3d(0, 1, 0));
}

TEST(DbFace, PickSeesOnlyTheVisibleEdges) {
  const AcDbFace face = square();
  standin::EntityOutline outline;
  face.standinOutline(outline);
  ASSERT_EQ(outline.paths.size(), 3u);
  // Edge 1, from (2,0) to (2,2), is hidden.
  for (const auto& path : outline.paths) {
    ASSERT_EQ(path.points.size(), 2u);
    EXPECT_FALSE(path.points[0].isEqualTo({2, 0, 0}) && path.points[1].isEqualTo({2, 2, 0}));
  }
  // The extents still reach every corner.
  AcDbExtents extents;
  ASSERT_EQ(face.getGeomExtents(extents), Acad::eOk);
  EXPECT_EQ(extents.maxPoint(), AcGePoint3d(2, 2, 0));
}

TEST(DbFace, DataListKeepsCornersAndHiddenEdges) {
  standin::DrawingBuilder b;
  const AcDbObjectId id = b.add(new AcDbFace({0, 0, 0}, {3, 0, 0}, {3, 4, 1}, {0, 4, 1}, Adesk::kFalse,
                                             Adesk::kTrue, Adesk::kFalse, Adesk::kTrue));
  ads_name name{};
  ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
  standin::UniqueResbuf list(acdbEntGet(name));
  ASSERT_NE(list, nullptr);
  bool sawMarker = false;
  int flags = -1;
  for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
    if (rb->restype == 100 && std::string(rb->resval.rstring) == "AcDbFace") sawMarker = true;
    if (rb->restype == 70) flags = rb->resval.rint;
  }
  EXPECT_TRUE(sawMarker);
  EXPECT_EQ(flags, 5);

  ASSERT_EQ(acdbEntMake(list.get()), RTNORM);
  ads_name last{};
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  AcDbObjectId copyId;
  ASSERT_EQ(acdbGetObjectId(copyId, last), Acad::eOk);
  AcDbFace* copy = nullptr;
  ASSERT_EQ(acdbOpenObject(copy, copyId, AcDb::kForRead), Acad::eOk);
  AcGePoint3d corner;
  ASSERT_EQ(copy->getVertexAt(2, corner), Acad::eOk);
  EXPECT_EQ(corner, AcGePoint3d(3, 4, 1));
  Adesk::Boolean visible = true;
  ASSERT_EQ(copy->isEdgeVisibleAt(2, visible), Acad::eOk);
  EXPECT_FALSE(visible);
  copy->close();
}

TEST(DbFace, TransformMovesEveryCornerAndRefusesASingularMatrix) {
  AcDbFace face = square();
  const AcGeMatrix3d turn =
      AcGeMatrix3d::translation({0, 0, 5}) * AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis);
  ASSERT_EQ(face.transformBy(turn), Acad::eOk);
  AcGePoint3d corner;
  ASSERT_EQ(face.getVertexAt(1, corner), Acad::eOk);
  EXPECT_TRUE(corner.isEqualTo({0, 2, 5}));

  AcGeMatrix3d flatten;
  flatten.entry[2][2] = 0.0;
  EXPECT_EQ(face.transformBy(flatten), Acad::eInvalidInput);
  ASSERT_EQ(face.getVertexAt(1, corner), Acad::eOk);
  EXPECT_TRUE(corner.isEqualTo({0, 2, 5}));
  // The hidden edge stays hidden.
  Adesk::Boolean visible = true;
  ASSERT_EQ(face.isEdgeVisibleAt(1, visible), Acad::eOk);
  EXPECT_FALSE(visible);
}

}  // namespace
